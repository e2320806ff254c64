#pragma once

#include "timers/fileset.h"

#include <QString>

class TimerTable;

// The table's files in the program folder: tmr1.trb (macro names),
// tmr2.trb (start times), tmr3.trb (On/M-F/S-S digits and the flash option),
// tmr4.trb (sun rules, empty for clock times; a folder without it holds
// clock timers). They are saved as one set, so they always read back from
// the same save.
namespace TimerFiles {

// Fills the table through its setters; a missing or short file leaves the
// fields it would fill as they are. A save that was cut short is finished
// first. Ends with timersChanged false.
void load(TimerTable &table);
// Reads the files again into a table in use: only what differs is set, so a
// loop that stays on keeps running. A file that is there but cannot be read
// leaves the table as it was, and the error names it and why.
bool reload(TimerTable &table, QString *error = nullptr);
// Writes all four files as a set. On success timersChanged becomes false; on
// failure it stays true, the files stay as they were, and the error names the
// file or the timer and why. A name or time with a line break is refused.
bool save(TimerTable &table, QString *error = nullptr, FileOperations &operations = FileOperations::real());

} // namespace TimerFiles
