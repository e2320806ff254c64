/*
 * Turns the text typed in the House, Unit, Action and Pause boxes into the forms the code tables
 * know, and decides whether a finished item can be added. Each normaliser trims and upper-cases
 * the text, then returns either a canonical text or empty text with a beep flag. checkItem tests a
 * whole item in box order, house, unit, action and then the command word, so the first box that
 * fails is the one reported. Only an accepted item has its pause normalised.
 */
#include "editorentry.h"

#include "editor/editorcodes.h"
#include "macros/macrofile.h"
#include "x10/x10codes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace EditorEntry {

namespace {

const QString kAll = QStringLiteral("ALL");
const QString kPre = QStringLiteral("PRE");
const QStringList kUnitActions{QStringLiteral("ON"), QStringLiteral("OFF")};
const QStringList kPresetActions{QStringLiteral("BRI"), QStringLiteral("DIM")};
const QStringList kAllUnitActions{QStringLiteral("ALN"), QStringLiteral("ALF"), QStringLiteral("AUF")};
const QString kShortestPause = QStringLiteral("0.3");
constexpr double kMinimumPause = 0.3;
constexpr int kHighestUnit = 2 * X10::BankSize;

bool isActionWord(const QString &text)
{
    // Any of the seven action words passes here; whether it fits the unit is left to the command
    // word lookup.
    return kUnitActions.contains(text) || kPresetActions.contains(text) || kAllUnitActions.contains(text);
}

} // namespace

Normalised normaliseHouse(const QString &text)
{
    const QString house = text.trimmed().toUpper();
    // Validity comes from the house table itself, so "a " becomes "A" and passes, while "Q"
    // returns empty text with a beep.
    if (EditorCodes::houseByte(house).isEmpty())
        return {QString(), true};
    return {house};
}

Normalised normaliseUnit(const QString &text)
{
    const QString unit = text.trimmed().toUpper();
    if (unit == kPre || unit == kAll)
        return {unit};
    bool ok = false;
    const double value = unit.toDouble(&ok);
    // Only whole numbers have a command word, so 1E1 is written 10 and 2.5 is refused.
    if (!ok || !(value >= 1 && value <= kHighestUnit) || value != std::floor(value))
        return {QString(), true};
    return {QString::number(int(value))};
}

NormalisedAction normaliseAction(const QString &action, const QString &unit)
{
    static const QHash<QString, QString> shortForms{{QStringLiteral("D"), QStringLiteral("DIM")},
                                                    {QStringLiteral("B"), QStringLiteral("BRI")},
                                                    {QStringLiteral("N"), QStringLiteral("ON")},
                                                    {QStringLiteral("F"), QStringLiteral("OFF")}};
    QString word = action.trimmed().toUpper();
    // Short forms are looked up after upper-casing, so "d" becomes "DIM"; any other word passes on
    // unchanged to be tested.
    word = shortForms.value(word, word);
    if (kUnitActions.contains(word))
        return {word, unit == kAll || unit == kPre ? QString() : unit};
    if (kPresetActions.contains(word))
        return {word, kPre};
    if (kAllUnitActions.contains(word))
        return {word, kAll};
    // A refused action empties the action box and leaves the unit as it was.
    return {QString(), unit, true};
}

QString normalisePause(const QString &text)
{
    // Plain decimals only: a sign or an exponent, once padded, is no longer a
    // number the players can read ("+5" would become "00+5").
    static const QRegularExpression plainDecimal(QStringLiteral(R"(^\s*([+-]?)([0-9]+\.?[0-9]*|\.[0-9]+)\s*$)"));
    const QRegularExpressionMatch match = plainDecimal.match(text);
    if (!match.hasMatch())
        return QString();
    // The sign counts only for the value: "-5" is below the minimum and becomes the shortest
    // pause, while "+5" is padded from its digits "5".
    const double value = (match.captured(1) + match.captured(2)).toDouble();
    // More digits than a double holds are no number the players can read.
    if (!std::isfinite(value))
        return QString();
    // The typed digits are kept rather than the converted value, so "2.50" keeps its trailing
    // zero; "0.1" becomes "0.3".
    return MacroFile::paddedPause(value < kMinimumPause ? kShortestPause : match.captured(2));
}

QString Check::message() const
{
    if (!refused)
        return QString();
    // Action breaks to the shared message after the switch, which also covers any value outside
    // the three enumerators.
    switch (*refused) {
    case Box::House:
        return QStringLiteral("Incorrect or missing HouseCode");
    case Box::Unit:
        return QStringLiteral("Incorrect or missing Unit Code");
    case Box::Action:
        break;
    }
    return QStringLiteral("Incorrect or missing Action");
}

Check checkItem(const EditorItem &item)
{
    // The check starts from the item unchanged and with no refusal.
    Check check{item, std::nullopt};
    if (EditorCodes::houseByte(item.house).isEmpty())
        check.refused = Box::House;
    else if (item.unit.isEmpty())
        check.refused = Box::Unit;
    else if (!isActionWord(item.action))
        check.refused = Box::Action;
    // A unit that does not go with the action, or a number not in its plain form.
    else if (EditorCodes::functionByte(item.commandWord()).isEmpty())
        check.refused = Box::Unit;
    else {
        // Only the pause is rewritten; a pause that is no number gets the default rather than a
        // refusal.
        check.item.pause = normalisePause(item.pause);
        if (check.item.pause.isEmpty())
            check.item.pause = DefaultPause;
    }
    return check;
}

} // namespace EditorEntry
