#pragma once

#include <QString>

// The one writable folder that holds everything TRB and Quillmark keep "in
// the program folder": macros, groups, timer files, logs, trb.tbz, sounds,
// help pages.
namespace ProgramFolder {

// $TRB_HOME when set, else the user's data folder (~/.local/share/Torlund).
QString path();

enum class Seeding { Failed, Fresh, InUse };

// Makes the folder when it is missing. Every start copies each shipped sound
// and text whose name is missing, never over a file that is there, and
// installs the help pages. Fresh when the folder did not exist or was empty
// (the user made it for TRB), Failed when it cannot be made.
Seeding seed(const QString &folder);

// Copies each page of the folder `pages` into folder where its name is
// missing, or over a page an earlier version put there that nobody changed
// since: after an upgrade the manual is the new one, while a page the user
// edited stays. What was copied is remembered in the folder's ".shipped-pages".
void installPages(const QString &pages, const QString &folder);

// Makes the folder the working folder, so bare file names resolve there.
bool enter(const QString &folder);

} // namespace ProgramFolder
