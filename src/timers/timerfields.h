#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// The text of the timer files: one field a line, each line ending in CR LF.
// A text is written in double quotes as UTF-8, a double quote inside it
// doubled, so an ASCII text without quotes keeps the bytes files always had.
// Files written before were one byte a character: a file that is not valid
// UTF-8 is read as Latin-1.
namespace TimerFields {

// The fields of a whole file in order. A field in double quotes loses its
// quotes (two in a row stand for one); one without runs to the first comma.
// Blanks around a field are dropped, and a blank last line is no field.
QStringList parse(const QByteArray &bytes);

// One quoted line for a text, or nothing when the text holds a line feed,
// which would end the line.
std::optional<QByteArray> quoted(const QString &text);

} // namespace TimerFields
