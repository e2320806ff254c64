/*
 * Stores each group as a macro file of entries without pauses. A group is sent by reading its
 * file, keeping only entries of 16 binary digits and framing them between return patterns. For
 * Off, each entry is first turned into its Off form.
 */
#include "groupsender.h"

#include "macros/macrofile.h"
#include "x10/waiter.h"
#include "x10/x10sender.h"

#include <QDir>

namespace Groups {

namespace {

constexpr int kSettleMs = 250;
constexpr double kPauseSeconds = 0.75;

bool isEntry(const QString &entry)
{
    return MacroLine{entry, QString()}.hasValidDataBits();
}

} // namespace

QString filePath(const QString &programFolder, int index)
{
    // Index 0 gives "file0.grp" inside the program folder.
    return QDir(programFolder).filePath(QStringLiteral("file%1.grp").arg(index));
}

std::optional<QStringList> read(const QString &programFolder, int index)
{
    // Outside 0 to Count - 1 there is no group, so nothing is read.
    if (index < 0 || index >= Count)
        return std::nullopt;
    return MacroFile::readFields(filePath(programFolder, index));
}

bool write(const QString &programFolder, int index, const QStringList &entries, QString *error)
{
    QList<MacroLine> lines;
    // Each entry is written as a line with an empty pause.
    for (const QString &entry : entries)
        lines << MacroLine{entry, QString()};
    return MacroFile::write(filePath(programFolder, index), lines, error);
}

// The character at index 10 of the 16 becomes '1' and the rest is kept, so an entry that is
// already Off stays unchanged.
QString offEntry(const QString &onEntry)
{
    // Bit 5 of the function byte turns a unit's On code into its Off code.
    return onEntry.left(10) + QLatin1Char('1') + onEntry.right(5);
}

void send(const QStringList &entries, X10Sender &sender, Waiter &waiter)
{
    // The return pattern and the settle wait come first even when no entry is valid, and frmReturn
    // closes every send.
    sender.sendReturnPattern();
    waiter.sleepMs(kSettleMs);
    for (const QString &entry : entries) {
        if (!isEntry(entry))
            continue;
        sender.sendDataBits(entry);
        waiter.waitSeconds(kPauseSeconds);
    }
    sender.frmReturn();
}

bool switchOn(const QString &programFolder, int index, X10Sender &sender, Waiter &waiter)
{
    const std::optional<QStringList> entries = read(programFolder, index);
    if (!entries)
        return false;
    send(*entries, sender, waiter);
    return true;
}

bool switchOff(const QString &programFolder, int index, X10Sender &sender, Waiter &waiter)
{
    const std::optional<QStringList> entries = read(programFolder, index);
    if (!entries)
        return false;
    // Only what Group On sends: setting the Off bit could turn a malformed
    // entry, or a macro line with its pause, into 16 binary digits.
    QStringList offEntries;
    for (const QString &entry : *entries) {
        if (isEntry(entry))
            offEntries << offEntry(entry);
    }
    send(offEntries, sender, waiter);
    return true;
}

} // namespace Groups
