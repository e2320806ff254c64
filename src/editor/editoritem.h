#pragma once

#include <QString>

// One command of the macro in the editor, in the texts the user reads and
// types: house letter, unit ("1" to "16", "ALL", "PRE"), action word and the
// pause after the command in seconds.
struct EditorItem
{
    QString house;
    QString unit;
    QString action;
    QString pause;

    // The key of the command word table, such as "9ON" or "PREBRI".
    QString commandWord() const { return unit + action; }

    friend bool operator==(const EditorItem &, const EditorItem &) = default;
};
