/*
 * Reads a macro file line by line into editor items, noting which lines were skipped, cut or given
 * the default pause. Writing encodes every item before anything is saved.
 */
#include "macroitems.h"

#include "editor/editorcodes.h"
#include "editor/editorentry.h"
#include "macros/macrofile.h"
#include "macros/macrofilereader.h"

namespace MacroItems {

namespace {

// Whether the line holds more than its field, which a save would not write back.
bool holdsMoreThanItsField(const MacroFileLine &line)
{
    // Text after a quoted field, or any non-blank text after the first comma of an unquoted line:
    // "A,B" holds more, "A, " does not.
    if (line.fault == MacroFileLine::Fault::TextAfterField)
        return true;
    return !line.text.startsWith(QLatin1Char('"'))
           && !line.text.section(QLatin1Char(','), 1).trimmed().isEmpty();
}

} // namespace

std::optional<LoadedMacro> read(const QString &path)
{
    MacroFileReader reader(path);
    if (!reader.open())
        return std::nullopt;
    LoadedMacro macro;
    MacroFileLine line;
    for (;;) {
        switch (reader.next(line)) {
        case MacroFileReader::Status::Line:
            break;
        case MacroFileReader::Status::End:
            return macro;
        case MacroFileReader::Status::ReadError:
            // A read error drops everything read so far.
            return std::nullopt;
        }
        const int lineNumber = int(line.number);
        std::optional<EditorItem> item = EditorCodes::decodeLine(line.field);
        if (!item) {
            macro.skippedLines << lineNumber;
            continue;
        }
        // The item is still kept; only its extra text is lost on a save.
        if (holdsMoreThanItsField(line))
            macro.cutLines << lineNumber;
        // A pause that MacroLine cannot read is replaced, so every loaded item carries a readable
        // pause.
        if (!MacroLine{QString(), item->pause}.pause()) {
            item->pause = EditorEntry::DefaultPause;
            macro.defaultPauseLines << lineNumber;
        }
        macro.items << *item;
    }
}

bool write(const QString &path, const QList<EditorItem> &items, QString *error)
{
    QList<MacroLine> lines;
    lines.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<QString> field = EditorCodes::encodeItem(items.at(i));
        // Every item is encoded before MacroFile::write is called, so this failure leaves the file
        // untouched; the message counts items from 1.
        if (!field) {
            if (error)
                *error = QStringLiteral("item %1 is no command that can be saved").arg(i + 1);
            return false;
        }
        lines << MacroFile::splitField(*field);
    }
    return MacroFile::write(path, lines, error);
}

} // namespace MacroItems
