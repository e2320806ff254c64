// Quillmark's loading and saving of a macro: whatever it loads it saves as
// lines every player plays, and those load back as the same items.
#include "editor/editorcodes.h"
#include "editor/editorentry.h"
#include "editor/macroitems.h"
#include "fuzzsupport.h"
#include "macros/macrofile.h"

#include <QFile>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString describe(const EditorItem &item)
{
    return QStringList{item.house, item.unit, item.action, item.pause}.join(QLatin1Char('|'));
}

// A field of 16 binary digits comes back from its item as it was, but for a
// unitless command (PRE, ALL) with the bank bit, which loses that bit as the
// recorder writes it; either way it decodes to the same item.
void checkFieldRoundTrip(const QString &field, const EditorItem &item)
{
    const std::optional<QString> encoded = EditorCodes::encodeItem(item);
    if (!MacroLine{QString(), item.pause}.pause()) {
        FUZZ_CHECK(!encoded, field);
        return;
    }
    FUZZ_CHECK(encoded, field + QLatin1String(" as ") + describe(item));
    if (*encoded != field) {
        const bool unitless = item.unit == QLatin1String("PRE") || item.unit == QLatin1String("ALL");
        FUZZ_CHECK(unitless && field.mid(5, 3) == QLatin1String("100")
                       && *encoded == field.left(5) + QLatin1String("000") + field.mid(8),
                   field + QLatin1String(" -> ") + *encoded);
    }
    FUZZ_CHECK(EditorCodes::decodeLine(*encoded) == item, field + QLatin1String(" -> ") + *encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString in = scratchPath(QStringLiteral("in.cro"));
    static const QString saved = scratchPath(QStringLiteral("saved.cro"));
    static const QString again = scratchPath(QStringLiteral("again.cro"));
    writeScratch(in, inputBytes(data, size));

    const std::optional<QStringList> fields = MacroFile::readFields(in);
    const std::optional<MacroItems::LoadedMacro> loaded = MacroItems::read(in);
    FUZZ_CHECK(fields && loaded, QStringLiteral("an existing file is unreadable"));

    // Each line is an item, or left out when it has no 16 binary digits; a
    // pause no player reads becomes the default.
    MacroItems::LoadedMacro expected;
    for (qsizetype i = 0; i < fields->size(); ++i) {
        const QString &field = fields->at(i);
        const int lineNumber = int(i + 1);
        std::optional<EditorItem> item = EditorCodes::decodeLine(field);
        FUZZ_CHECK(item.has_value() == isSixteenBits(field.left(16)), field);
        if (!item) {
            expected.skippedLines << lineNumber;
            continue;
        }
        FUZZ_CHECK(item->pause == field.mid(16), field + QLatin1String(" as ") + describe(*item));
        checkFieldRoundTrip(field, *item);
        if (!MacroLine{QString(), item->pause}.pause()) {
            item->pause = EditorEntry::DefaultPause;
            expected.defaultPauseLines << lineNumber;
        }
        expected.items << *item;
    }
    FUZZ_CHECK(loaded->items == expected.items && loaded->skippedLines == expected.skippedLines
                   && loaded->defaultPauseLines == expected.defaultPauseLines,
               QStringLiteral("%1 items loaded, %2 expected").arg(loaded->items.size()).arg(expected.items.size()));

    QString error;
    FUZZ_CHECK(MacroItems::write(saved, loaded->items, &error), error);
    const std::optional<QList<MacroLine>> lines = MacroFile::read(saved);
    FUZZ_CHECK(lines && lines->size() == loaded->items.size(), QStringLiteral("saved lines missing"));
    for (const MacroLine &line : *lines)
        FUZZ_CHECK(line.hasValidDataBits() && line.pause(), line.field());

    const std::optional<MacroItems::LoadedMacro> reloaded = MacroItems::read(saved);
    FUZZ_CHECK(reloaded && reloaded->skippedLines.isEmpty() && reloaded->defaultPauseLines.isEmpty()
                   && reloaded->cutLines.isEmpty(),
               QStringLiteral("the saved file loads with lines left out, defaulted or cut"));
    for (qsizetype i = 0; i < loaded->items.size(); ++i)
        FUZZ_CHECK(reloaded->items.value(i) == loaded->items.at(i),
                   describe(loaded->items.at(i)) + QLatin1String(" reloads as ") + describe(reloaded->items.value(i)));
    FUZZ_CHECK(reloaded->items.size() == loaded->items.size(), QString());
    FUZZ_CHECK(MacroItems::write(again, reloaded->items, &error) && contents(again) == contents(saved),
               QStringLiteral("saving the reloaded items gives other bytes"));
    return 0;
}
