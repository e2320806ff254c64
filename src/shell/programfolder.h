#pragma once

#include <QString>

// The one writable folder that holds everything TRB and Quillmark keep "in
// the program folder": macros, groups, timer files, logs, trb.tbz, sounds,
// help pages.
namespace ProgramFolder {

// $TRB_HOME when set, else the user's data folder (~/.local/share/Torlund).
QString path();

// On first start (the folder does not exist yet) creates it, copies the
// shipped files into it and makes a fresh trb.tbz, whose port is
// initialPort when one is given (else "not set up"). Later starts leave the
// user's files alone and only put back a help page that is missing. False
// when the folder cannot be made.
bool seed(const QString &folder, const QString &initialPort = QString());

// Makes the folder the working folder, so bare file names resolve there.
bool enter(const QString &folder);

} // namespace ProgramFolder
