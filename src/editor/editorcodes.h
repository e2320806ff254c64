#pragma once

#include "editor/editoritem.h"

#include <QString>
#include <QStringView>

#include <optional>

// The translation between editor items and the command fields of macro
// lines, through the editor's three lookup tables, which hold the values of
// the X10 code tables. Every lookup is exact: "05ON" and "a" have no entry.
namespace EditorCodes {

// House table: house byte of a letter "A" to "P" (bank bit clear); empty when none.
QString houseByte(QStringView letter);
// Either form of a house byte, bank bit clear or set, gives its letter; empty when none.
QString houseLetter(QStringView houseByte);
// Command word table: function byte of a command word; empty when none.
QString functionByte(QStringView commandWord);

struct UnitAction
{
    QString unit;
    QString action;
};
// Function decode table, units 1 to 8 only.
std::optional<UnitAction> decodeFunction(QStringView functionByte);

// The command field: house byte, function byte, pause text. Nothing when the
// item cannot be written as a line every player sends. An item decoded from
// a line with codes outside the tables carries them as eight digits in its
// house or action text; they are written back unchanged.
std::optional<QString> encodeItem(const EditorItem &item);

// The item of a command field: nothing when its first 16 characters are not
// binary digits. The pause text is everything after them, unchanged.
std::optional<EditorItem> decodeLine(const QString &field);

} // namespace EditorCodes
