#pragma once

#include <QString>

// Who holds a serial device. The serial port library takes a lock file for
// every device it opens and refuses a device whose lock another process holds
// with the same error as a device the user may not open; the lock file tells
// the two apart and names the holder.
namespace PortHolder {

// Where the lock file of a device lives: "LCK.." and the device's name below
// /dev (a slash as '_') in the first lock folder that has it or may take it;
// empty when no lock folder may.
QString lockFilePath(const QString &devicePath);
// "trb (process 1234)" while a running process on this machine holds the
// device's lock; empty when none does.
QString holderOf(const QString &devicePath);

} // namespace PortHolder
