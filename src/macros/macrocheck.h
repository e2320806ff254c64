#pragma once

#include <QString>

#include <optional>

// Finds and checks a macro file before anything is sent, so a script learns
// of a missing file or a bad line without half the macro having played.
namespace MacroCheck {

// The file to play: the path as given when it exists (relative to the
// current folder), else a relative name found in the program folder. Nothing,
// with the reason, when the file cannot be read or a line is not 16 binary
// digits followed by a pause in seconds; the message names that line's number.
std::optional<QString> playablePath(const QString &given, const QString &programFolder, QString *error);

} // namespace MacroCheck
