#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Waiter;
class X10Sender;

// The six groups of unit On commands, each kept as "file<index>.grp" in the
// program folder, and the sending of a group On or Off.
namespace Groups {

inline constexpr int Count = 6;

QString filePath(const QString &programFolder, int index);
// The stored entries of a group, or nothing when its file cannot be read.
std::optional<QStringList> read(const QString &programFolder, int index);
// The Off command of the same unit as a stored On entry.
QString offEntry(const QString &onEntry);

// The return pattern once, a quarter second, each entry's frame followed by
// 0.75 s, then the closing return pattern. An entry that is not 16 binary
// digits is skipped, so no malformed frame is ever sent.
void send(const QStringList &entries, X10Sender &sender, Waiter &waiter);

// Writes the entries as the group's file, through a temporary file renamed
// into place so a failed save leaves the old group whole.
bool write(const QString &programFolder, int index, const QStringList &entries, QString *error = nullptr);

// Group On and Off for index 0 to 5: false, and nothing sent, when the
// group's file cannot be read.
bool switchOn(const QString &programFolder, int index, X10Sender &sender, Waiter &waiter);
bool switchOff(const QString &programFolder, int index, X10Sender &sender, Waiter &waiter);

} // namespace Groups
