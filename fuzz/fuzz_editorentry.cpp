// Quillmark's four entry boxes: what each makes of any text typed, and the
// check before an item is added. An item the check accepts can always be
// saved, and its saved line loads back as the same item.
//
// The input holds the house, unit, action and pause texts, one a line, as UTF-8.
#include "editor/editorcodes.h"
#include "editor/editorentry.h"
#include "fuzzsupport.h"
#include "macros/macrofile.h"

namespace {

// Every unit text the unit box may leave: ALL, PRE and the numbers 1 to 16.
const QStringList kUnits{QStringLiteral("ALL"), QStringLiteral("PRE"), QStringLiteral("1"), QStringLiteral("2"),
                         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                         QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                         QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
                         QStringLiteral("15"), QStringLiteral("16")};
const QStringList kOnOff{QStringLiteral("ON"), QStringLiteral("OFF")};
const QStringList kPreset{QStringLiteral("BRI"), QStringLiteral("DIM")};
// Actions that only go with the unit ALL.
const QStringList kAllUnits{QStringLiteral("ALN"), QStringLiteral("ALF"), QStringLiteral("AUF")};

// Joins the four texts with '|' for failure messages, as in "A|3|ON|0.75".
QString describe(const EditorItem &item)
{
    return QStringList{item.house, item.unit, item.action, item.pause}.join(QLatin1Char('|'));
}

void checkHouse(const QString &text)
{
    const EditorEntry::Normalised house = EditorEntry::normaliseHouse(text);
    // The house box either beeps and leaves no text, or leaves a text that has a code byte and
    // stays the same when normalised again.
    FUZZ_CHECK(house.beep == house.text.isEmpty(), text);
    if (house.beep)
        return;
    FUZZ_CHECK(!EditorCodes::houseByte(house.text).isEmpty(), text + QLatin1String(" -> ") + house.text);
    const EditorEntry::Normalised again = EditorEntry::normaliseHouse(house.text);
    FUZZ_CHECK(again.text == house.text && !again.beep, house.text);
}

void checkUnit(const QString &text)
{
    const EditorEntry::Normalised unit = EditorEntry::normaliseUnit(text);
    FUZZ_CHECK(unit.beep == unit.text.isEmpty(), text);
    if (unit.beep)
        return;
    // A unit the box keeps must be one of kUnits and must come back unchanged.
    FUZZ_CHECK(kUnits.contains(unit.text), text + QLatin1String(" -> ") + unit.text);
    const EditorEntry::Normalised again = EditorEntry::normaliseUnit(unit.text);
    FUZZ_CHECK(again.text == unit.text && !again.beep, unit.text);
}

void checkAction(const QString &text, const QString &unit)
{
    const EditorEntry::NormalisedAction action = EditorEntry::normaliseAction(text, unit);
    const QString detail = text + QLatin1Char('|') + unit + QLatin1String(" -> ") + action.action + QLatin1Char('|')
                           + action.unit;
    if (action.beep) {
        // A refused action leaves the action empty and the unit as it was given.
        FUZZ_CHECK(action.action.isEmpty() && action.unit == unit, detail);
        return;
    }
    if (kOnOff.contains(action.action)) {
        // ON or OFF with ALL or PRE clears the unit; with a number it keeps it, so "3" stays "3".
        const bool unitless = unit == QLatin1String("ALL") || unit == QLatin1String("PRE");
        FUZZ_CHECK(action.unit == (unitless ? QString() : unit), detail);
    } else if (kPreset.contains(action.action)) {
        // BRI and DIM move the unit to PRE, whatever unit was given.
        FUZZ_CHECK(action.unit == QLatin1String("PRE"), detail);
    } else {
        FUZZ_CHECK(kAllUnits.contains(action.action) && action.unit == QLatin1String("ALL"), detail);
    }
}

// Empty, or a number of at least 0.3 s in at least four characters that
// stays as it is when normalised again.
void checkPause(const QString &text)
{
    const QString pause = EditorEntry::normalisePause(text);
    if (pause.isEmpty())
        return;
    // Only the pause matters here, so the line is built with empty data bits.
    const std::optional<double> seconds = MacroLine{QString(), pause}.pause();
    FUZZ_CHECK(seconds && *seconds >= 0.3 && pause.size() >= MacroFile::PausePadding,
               text + QLatin1String(" -> ") + pause);
    FUZZ_CHECK(EditorEntry::normalisePause(pause) == pause, pause);
}

void checkItem(const EditorItem &item)
{
    const EditorEntry::Check check = EditorEntry::checkItem(item);
    // An item is accepted exactly when the check gives no message.
    FUZZ_CHECK(check.accepted() == check.message().isEmpty(), describe(item));
    if (!check.accepted())
        return;
    // An accepted item, as the check leaves it, must encode to a field that decodes back to the
    // same item and splits into valid data bits and a readable pause.
    FUZZ_CHECK(!check.item.pause.isEmpty(), describe(item));
    const std::optional<QString> field = EditorCodes::encodeItem(check.item);
    FUZZ_CHECK(field, describe(item) + QLatin1String(" accepted as ") + describe(check.item));
    FUZZ_CHECK(EditorCodes::decodeLine(*field) == check.item, describe(check.item) + QLatin1String(" -> ") + *field);
    const MacroLine line = MacroFile::splitField(*field);
    FUZZ_CHECK(line.hasValidDataBits() && line.pause(), *field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList texts = QString::fromUtf8(inputBytes(data, size)).split(QLatin1Char('\n'));
    // Missing lines become empty texts, so all four at() calls are valid; lines after the fourth
    // are ignored. The input "A\n3" gives house A, unit 3 and an empty action and pause.
    while (texts.size() < 4)
        texts << QString();
    const QString &house = texts.at(0);
    const QString &unit = texts.at(1);
    const QString &action = texts.at(2);
    const QString &pause = texts.at(3);

    checkHouse(house);
    checkUnit(unit);
    // The action is checked first against the unit as typed, then against the unit the unit box
    // leaves.
    checkAction(action, unit);
    checkPause(pause);

    // The texts as typed, and as the boxes leave them when the focus moves on.
    checkItem({house, unit, action, pause});
    // A unit the box refuses leaves an empty text, which the action box then sees.
    const QString normalisedUnit = EditorEntry::normaliseUnit(unit).text;
    checkAction(action, normalisedUnit);
    const EditorEntry::NormalisedAction normalisedAction = EditorEntry::normaliseAction(action, normalisedUnit);
    // The unit comes from the action's result, because the action box may change it, for example
    // to PRE for BRI.
    checkItem({EditorEntry::normaliseHouse(house).text, normalisedAction.unit, normalisedAction.action,
               EditorEntry::normalisePause(pause)});
    return 0;
}
