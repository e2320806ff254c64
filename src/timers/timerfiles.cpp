#include "timerfiles.h"

#include "timers/timerfields.h"
#include "timers/timertable.h"

#include <QCoreApplication>
#include <QFile>

namespace TimerFiles {

namespace {

const QString kNames = QStringLiteral("tmr1.trb");
const QString kTimes = QStringLiteral("tmr2.trb");
const QString kFlags = QStringLiteral("tmr3.trb");
// Put in place once all three are written: they count from then on.
const QString kMarker = QStringLiteral("tmrset.trb");
// Real timer files are a few hundred bytes; anything far bigger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

FileSet fileSet(const TimerTable &table, FileOperations &operations = FileOperations::real())
{
    return FileSet(table.programFolder(), {kNames, kTimes, kFlags}, kMarker, operations);
}

QStringList fieldsOf(const QString &path)
{
    QFile file(path);
    if (file.size() > kLargestFile || !file.open(QIODevice::ReadOnly))
        return {};
    return TimerFields::parse(file.readAll());
}

QString timerName(int index)
{
    return index == TimerTable::Loop ? QCoreApplication::translate("TimerFiles", "the Loop Timer")
                                     : QCoreApplication::translate("TimerFiles", "Timer %1").arg(index + 1);
}

// A flag character that is not a digit leaves its box as it is.
void applyFlag(QChar flag, const std::function<void(bool)> &set)
{
    if (flag.isDigit())
        set(flag != u'0');
}

} // namespace

void load(TimerTable &table)
{
    FileSet files = fileSet(table);
    // Errors are left to the next save, which tells them; the set reads whole regardless.
    files.recover();
    const QStringList names = fieldsOf(files.pathOf(kNames));
    const QStringList times = fieldsOf(files.pathOf(kTimes));
    const QStringList flags = fieldsOf(files.pathOf(kFlags));
    // Names, then times, then flags: each On box meets its entry's name and time.
    for (int i = 0; i < TimerTable::Count && i < names.size(); ++i)
        table.setMacroName(i, names.at(i));
    for (int i = 0; i < TimerTable::Count && i < times.size(); ++i)
        table.setStartTime(i, times.at(i));
    for (int i = 0; i < TimerTable::Count; ++i) {
        if (i < flags.size() && !flags.at(i).isEmpty()) {
            const QString digits = flags.at(i);
            applyFlag(digits.front(), [&](bool on) { table.setEnabled(i, on); });
            applyFlag(digits.size() > 1 ? digits.at(1) : QChar(), [&](bool on) { table.setWeekdaysOnly(i, on); });
            applyFlag(digits.back(), [&](bool on) { table.setWeekendsOnly(i, on); });
        }
    }
    if (flags.size() > TimerTable::Count && !flags.at(TimerTable::Count).isEmpty())
        applyFlag(flags.at(TimerTable::Count).front(), [&](bool on) { table.setFlashMainWindow(on); });
    table.setTimersChanged(false);
}

bool save(TimerTable &table, QString *error, FileOperations &operations)
{
    QByteArray names;
    QByteArray times;
    QByteArray flags;
    for (int i = 0; i < TimerTable::Count; ++i) {
        const TimerEntry &entry = table.entry(i);
        const std::optional<QByteArray> name = TimerFields::quoted(entry.macroName);
        const std::optional<QByteArray> time = TimerFields::quoted(entry.startTime);
        if (!name || !time) {
            if (error) {
                *error = QCoreApplication::translate("TimerFiles", "The macro name or start time of %1 holds a line "
                                                                   "break, which the timer files cannot keep.")
                             .arg(timerName(i));
            }
            return false;
        }
        names += *name;
        times += *time;
        flags += *TimerFields::quoted(QString::number(entry.enabled) + QString::number(entry.weekdaysOnly)
                                      + QString::number(entry.weekendsOnly));
    }
    flags += QByteArray::number(table.flashMainWindow()) + "\r\n";

    if (!fileSet(table, operations).commit({names, times, flags}, error))
        return false;
    table.setTimersChanged(false);
    return true;
}

} // namespace TimerFiles
