#pragma once

#include <QString>

class TimerTable;

// The table's three files in the program folder: tmr1.trb (macro names),
// tmr2.trb (start times), tmr3.trb (On/M-F/S-S digits and the flash option).
namespace TimerFiles {

// Fills the table through its setters; a missing or short file leaves the
// fields it would fill as they are. Ends with timersChanged false.
void load(TimerTable &table);
// Writes all three files, each through a temporary file renamed into place.
// On success timersChanged becomes false; on failure it stays true and the
// error says which file could not be written.
bool save(TimerTable &table, QString *error = nullptr);

} // namespace TimerFiles
