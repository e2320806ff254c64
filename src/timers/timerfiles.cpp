#include "timerfiles.h"

#include "timers/timerfields.h"
#include "timers/timertable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace TimerFiles {

namespace {

const QString kNames = QStringLiteral("tmr1.trb");
const QString kTimes = QStringLiteral("tmr2.trb");
const QString kFlags = QStringLiteral("tmr3.trb");
// Sun rules, beside the three older files so those stay as they were.
const QString kSunRules = QStringLiteral("tmr4.trb");
// Put in place once all four are written: they count from then on.
const QString kMarker = QStringLiteral("tmrset.trb");
// Real timer files are a few hundred bytes; anything far bigger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

FileSet fileSet(const TimerTable &table, FileOperations &operations = FileOperations::real(),
              const QStringList &names = {kNames, kTimes, kFlags, kSunRules})
{
    return FileSet(table.programFolder(), names, kMarker, operations);
}

// A folder whose timers all keep clock times keeps the three files it always had.
bool needsSunRules(const TimerTable &table)
{
    for (int i = 0; i < TimerTable::Count; ++i) {
        if (!table.entry(i).sun.isClock())
            return true;
    }
    return QFileInfo::exists(fileSet(table).pathOf(kSunRules));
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

QString tr(const char *text)
{
    return QCoreApplication::translate("TimerFiles", text);
}

// The fields of one file; a missing file has none. Nothing, with the reason,
// when it is there but cannot be read.
std::optional<QStringList> readFields(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringList();
    QFile file(path);
    if (!info.isFile() || info.size() > kLargestFile) {
        *error = tr("%1 is no timer file").arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return TimerFields::parse(file.readAll());
}

struct Fields
{
    QStringList names;
    QStringList times;
    QStringList flags;
    QStringList sunRules;
};

// All the files after a save that was cut short is finished; nothing when one cannot be read.
std::optional<Fields> readSet(const TimerTable &table, QString *error)
{
    FileSet files = fileSet(table);
    // Errors are left to the next save, which tells them; the set reads whole regardless.
    files.recover();
    Fields fields;
    for (const auto &[name, list] : {std::pair{kNames, &fields.names}, std::pair{kTimes, &fields.times},
                                     std::pair{kFlags, &fields.flags}, std::pair{kSunRules, &fields.sunRules}}) {
        const std::optional<QStringList> read = readFields(files.pathOf(name), error);
        if (!read)
            return std::nullopt;
        *list = *read;
    }
    return fields;
}

void apply(TimerTable &table, const Fields &fields)
{
    const QStringList &names = fields.names;
    const QStringList &times = fields.times;
    const QStringList &flags = fields.flags;
    // Names, then times, then flags: each On box meets its entry's name and time.
    for (int i = 0; i < TimerTable::Count && i < names.size(); ++i)
        table.setMacroName(i, names.at(i));
    for (int i = 0; i < TimerTable::Count && i < times.size(); ++i)
        table.setStartTime(i, times.at(i));
    // A rule that cannot be read leaves the clock time, as a folder without the file does.
    for (int i = 0; i < TimerTable::Count && i < fields.sunRules.size(); ++i)
        table.setSunRule(i, SunRule::parse(fields.sunRules.at(i)).value_or(SunRule{}));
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

// Makes `to` hold what `from` holds, through the setters, which signal only what changes.
void assign(TimerTable &to, const TimerTable &from)
{
    for (int i = 0; i < TimerTable::Count; ++i) {
        const TimerEntry &entry = from.entry(i);
        to.setMacroName(i, entry.macroName);
        to.setStartTime(i, entry.startTime);
        to.setSunRule(i, entry.sun);
        to.setWeekdaysOnly(i, entry.weekdaysOnly);
        to.setWeekendsOnly(i, entry.weekendsOnly);
        to.setEnabled(i, entry.enabled);
    }
    to.setFlashMainWindow(from.flashMainWindow());
    to.setTimersChanged(false);
}

} // namespace

void load(TimerTable &table)
{
    // An unreadable file counts as a missing one here; the next save tells what is wrong with it.
    QString ignored;
    FileSet files = fileSet(table);
    files.recover();
    Fields fields;
    fields.names = readFields(files.pathOf(kNames), &ignored).value_or(QStringList());
    fields.times = readFields(files.pathOf(kTimes), &ignored).value_or(QStringList());
    fields.flags = readFields(files.pathOf(kFlags), &ignored).value_or(QStringList());
    fields.sunRules = readFields(files.pathOf(kSunRules), &ignored).value_or(QStringList());
    apply(table, fields);
}

bool reload(TimerTable &table, QString *error)
{
    QString ignored;
    const std::optional<Fields> fields = readSet(table, error ? error : &ignored);
    if (!fields)
        return false;
    // Read as a fresh start reads them, then carried over.
    TimerTable fresh(table.programFolder());
    apply(fresh, *fields);
    assign(table, fresh);
    return true;
}

bool save(TimerTable &table, QString *error, FileOperations &operations)
{
    QByteArray names;
    QByteArray times;
    QByteArray flags;
    QByteArray sunRules;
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
        sunRules += *TimerFields::quoted(entry.sun.fileText());
    }
    flags += QByteArray::number(table.flashMainWindow()) + "\r\n";

    const bool withSunRules = needsSunRules(table);
    FileSet files = withSunRules ? fileSet(table, operations) : fileSet(table, operations, {kNames, kTimes, kFlags});
    QList<QByteArray> contents{names, times, flags};
    if (withSunRules)
        contents.append(sunRules);
    if (!files.commit(contents, error))
        return false;
    table.setTimersChanged(false);
    return true;
}

} // namespace TimerFiles
