#pragma once

#include <QString>
#include <QStringList>

// The text formats of freedesktop desktop entries and mimeapps.list files,
// as far as the macro file association writes and reads them.
namespace DesktopFiles {

// One argument of an Exec key as it is stored in the file: quoted when it
// holds a reserved character, with percent signs doubled and the escapes of
// a string value applied, so launchers get back exactly `argument`.
QString execArgument(const QString &argument);

// The arguments of an Exec value as stored in the file, with the escapes and
// quoting undone and "%%" read as "%"; field codes stay as they are ("%f").
// Empty when the value is malformed (an unclosed quote).
QStringList execArguments(const QString &storedValue);

// The stored value of `key` in the [Desktop Entry] group of a desktop file's
// text; empty when it is missing.
QString entryValue(const QString &fileText, const QString &key);

// The text of a mimeapps.list without `desktopId` among the handlers of
// `mimeType` in its [Default Applications] and [Added Associations] groups;
// a line left with no handler goes, every other line stays as it was.
QString withoutHandler(const QString &listText, const QString &mimeType, const QString &desktopId);

} // namespace DesktopFiles
