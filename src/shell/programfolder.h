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
// "not set up"). Every start copies each shipped file (sounds, texts, help
// pages) whose name is missing, never over a file that is there. False when
// the folder cannot be made.
bool seed(const QString &folder, const QString &initialPort = QString());

// Makes the folder the working folder, so bare file names resolve there.
bool enter(const QString &folder);

} // namespace ProgramFolder
