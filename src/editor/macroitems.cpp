#include "macroitems.h"

#include "editorcodes.h"
#include "editorentry.h"
#include "macrofile.h"

namespace MacroItems {

std::optional<LoadedMacro> read(const QString &path)
{
    const std::optional<QStringList> fields = MacroFile::readFields(path);
    if (!fields)
        return std::nullopt;
    LoadedMacro macro;
    for (qsizetype i = 0; i < fields->size(); ++i) {
        const int lineNumber = int(i + 1);
        std::optional<EditorItem> item = EditorCodes::decodeLine(fields->at(i));
        if (!item) {
            macro.skippedLines << lineNumber;
            continue;
        }
        if (!MacroLine{QString(), item->pause}.pause()) {
            item->pause = EditorEntry::DefaultPause;
            macro.defaultPauseLines << lineNumber;
        }
        macro.items << *item;
    }
    return macro;
}

bool write(const QString &path, const QList<EditorItem> &items, QString *error)
{
    QList<MacroLine> lines;
    lines.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<QString> field = EditorCodes::encodeItem(items.at(i));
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
