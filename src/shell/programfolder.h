#pragma once

#include <QString>

// The one writable folder that holds everything TRB and Quillmark keep "in
// the program folder": macros, groups, timer files, logs, trb.tbz, sounds,
// help pages.
namespace ProgramFolder {

// $TRB_HOME when set, else the user's data folder (~/.local/share/Torlund).
QString path();

// On first start (the folder does not exist yet, or is empty) creates it and
// makes a fresh trb.tbz, whose port is initialPort when one is given (else
// "not set up"). Every start copies each shipped sound and text whose name is
// missing, never over a file that is there, and installs the help pages.
// False when the folder cannot be made.
bool seed(const QString &folder, const QString &initialPort = QString());

// Copies each page of the folder `pages` into folder where its name is
// missing, or over a page an earlier version put there that nobody changed
// since: after an upgrade the manual is the new one, while a page the user
// edited stays. What was copied is remembered in the folder's ".shipped-pages".
void installPages(const QString &pages, const QString &folder);

// Makes the folder the working folder, so bare file names resolve there.
bool enter(const QString &folder);

} // namespace ProgramFolder
