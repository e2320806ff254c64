#include "timerfiles.h"

#include "macrofile.h"
#include "timertable.h"

#include <QDir>
#include <QSaveFile>

namespace TimerFiles {

namespace {

const QString kNames = QStringLiteral("tmr1.trb");
const QString kTimes = QStringLiteral("tmr2.trb");
const QString kFlags = QStringLiteral("tmr3.trb");
// Real timer files are a few hundred bytes; anything far bigger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

QStringList fieldsOf(const QString &path)
{
    if (QFileInfo(path).size() > kLargestFile)
        return {};
    return MacroFile::readFields(path).value_or(QStringList());
}

QByteArray quoted(const QString &text)
{
    return '"' + text.toLatin1() + "\"\r\n";
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error && error->isEmpty())
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
    return false;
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
    const QDir folder(table.programFolder());
    const QStringList names = fieldsOf(folder.filePath(kNames));
    const QStringList times = fieldsOf(folder.filePath(kTimes));
    const QStringList flags = fieldsOf(folder.filePath(kFlags));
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

bool save(TimerTable &table, QString *error)
{
    QByteArray names;
    QByteArray times;
    QByteArray flags;
    for (int i = 0; i < TimerTable::Count; ++i) {
        const TimerEntry &entry = table.entry(i);
        names += quoted(entry.macroName);
        times += quoted(entry.startTime);
        flags += quoted(QString::number(entry.enabled) + QString::number(entry.weekdaysOnly)
                        + QString::number(entry.weekendsOnly));
    }
    flags += QByteArray::number(table.flashMainWindow()) + "\r\n";

    const QDir folder(table.programFolder());
    bool saved = writeFile(folder.filePath(kNames), names, error);
    saved = writeFile(folder.filePath(kTimes), times, error) && saved;
    saved = writeFile(folder.filePath(kFlags), flags, error) && saved;
    if (saved)
        table.setTimersChanged(false);
    return saved;
}

} // namespace TimerFiles
