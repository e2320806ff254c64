#pragma once

#include "editor/editoritem.h"

#include <QList>
#include <QString>

#include <optional>

// A macro file read as editor items and written back from them.
namespace MacroItems {

struct LoadedMacro
{
    QList<EditorItem> items;
    // Lines (counted from 1) left out: they hold no 16 binary digits, so no command.
    QList<int> skippedLines;
    // Lines whose pause no player could read; their items wait "0001" instead.
    QList<int> defaultPauseLines;
    // Lines that hold more than their command; only the command is kept.
    QList<int> cutLines;
};

// What can be loaded of a file, or nothing when it cannot be read. Every
// item loaded is written back as the player would read its line.
std::optional<LoadedMacro> read(const QString &path);

// Every item as one macro line, through a temporary file renamed into place.
// An item that cannot be encoded fails the whole save, and the file stays as it was.
bool write(const QString &path, const QList<EditorItem> &items, QString *error = nullptr);

} // namespace MacroItems
