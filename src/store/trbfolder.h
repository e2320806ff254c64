#pragma once

#include <QString>

// The program folder as TRB and Quillmark find it at start: seeded with the
// shipped files, and with a fresh trb.tbz on first start, whose port is
// initialPort when one is given (else "not set up"). A folder in use that
// lacks trb.tbz lost it; start-up asks about that instead. False when the
// folder cannot be made.
namespace TrbFolder {

bool seed(const QString &folder, const QString &initialPort = QString());

} // namespace TrbFolder
