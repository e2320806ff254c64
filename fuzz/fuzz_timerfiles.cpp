// The timer files: tmr1.trb to tmr4.trb loaded into the timer table.
//
// The input holds the four files one after the other, separated by a form
// feed; a file the input does not reach is missing. The last file takes the
// rest of the input, form feeds included.
#include "fuzzsupport.h"
#include "timers/timerfields.h"
#include "timers/timerfiles.h"
#include "timers/timertable.h"

#include <QDir>
#include <QFile>

namespace {

const QStringList kFiles{QStringLiteral("tmr1.trb"), QStringLiteral("tmr2.trb"), QStringLiteral("tmr3.trb"),
                         QStringLiteral("tmr4.trb")};

const QString &programFolder()
{
    static const QString folder = [] {
        const QString path = scratchPath(QStringLiteral("home"));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

QString describe(const TimerTable &table, int i)
{
    const TimerEntry &entry = table.entry(i);
    // In one pass, so a "%1" in a name is not taken for a place marker.
    return QStringLiteral("timer %1: [%2] [%3] [%7] on %4 M-F %5 S-S %6")
        .arg(QString::number(i), entry.macroName, entry.startTime, QString::number(entry.enabled),
             QString::number(entry.weekdaysOnly), QString::number(entry.weekendsOnly), entry.sun.fileText());
}

// The table's own rules hold whatever the files say.
void checkRules(const TimerTable &table)
{
    FUZZ_CHECK(!table.timersChanged(), QStringLiteral("loading leaves the table changed"));
    for (int i = 0; i < TimerTable::Count; ++i) {
        const TimerEntry &entry = table.entry(i);
        FUZZ_CHECK(!(entry.weekdaysOnly && entry.weekendsOnly), describe(table, i));
        FUZZ_CHECK(!entry.enabled
                       || (!entry.macroName.isEmpty()
                           && (i == TimerTable::Loop || !entry.startTime.isEmpty() || !entry.sun.isClock())),
                   describe(table, i));
        FUZZ_CHECK(i != TimerTable::Loop || entry.sun.isClock(), describe(table, i));
        FUZZ_CHECK(entry.macroPath == TimerTable::pathFor(entry.macroName, table.programFolder()), describe(table, i));
    }
}

// The fields of a file as read on their own, none when it is missing.
QStringList fieldsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? TimerFields::parse(file.readAll()) : QStringList();
}

// The field of a file as the table should hold it: empty when the file is
// short or missing.
QString fieldAt(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i) : QString();
}

bool digitOn(const QString &flags, qsizetype at)
{
    return at >= 0 && at < flags.size() && flags.at(at).isDigit() && flags.at(at) != u'0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &folder = programFolder();
    const QByteArray bytes = inputBytes(data, size);
    qsizetype start = 0;
    for (int file = 0; file < kFiles.size(); ++file) {
        const QString path = QDir(folder).filePath(kFiles.at(file));
        if (start > bytes.size()) {
            QFile::remove(path);
            continue;
        }
        const qsizetype separator = file + 1 < kFiles.size() ? bytes.indexOf('\f', start) : -1;
        const qsizetype end = separator < 0 ? bytes.size() : separator;
        writeScratch(path, bytes.mid(start, end - start));
        start = separator < 0 ? bytes.size() + 1 : separator + 1;
    }

    TimerTable table(folder);
    TimerFiles::load(table);
    checkRules(table);

    const QStringList names = fieldsOf(QDir(folder).filePath(kFiles.at(0)));
    const QStringList times = fieldsOf(QDir(folder).filePath(kFiles.at(1)));
    const QStringList flags = fieldsOf(QDir(folder).filePath(kFiles.at(2)));
    const QStringList sunRules = fieldsOf(QDir(folder).filePath(kFiles.at(3)));
    for (int i = 0; i < TimerTable::Count; ++i) {
        const TimerEntry &entry = table.entry(i);
        FUZZ_CHECK(entry.macroName == fieldAt(names, i) && entry.startTime == fieldAt(times, i), describe(table, i));
        // A rule that cannot be read is a clock time; the loop never has one.
        const SunRule sun = i == TimerTable::Loop ? SunRule{}
                                                  : SunRule::parse(fieldAt(sunRules, i)).value_or(SunRule{});
        FUZZ_CHECK(entry.sun == sun, describe(table, i) + QStringLiteral(" from [%1]").arg(fieldAt(sunRules, i)));
        FUZZ_CHECK(sun.isClock() || SunRule::parse(sun.fileText()) == sun, describe(table, i));
        // On needs its digit and a macro (and, but for the loop, a time or a sun rule); S-S wins over M-F.
        const QString digits = fieldAt(flags, i);
        const bool on = digitOn(digits, 0) && !entry.macroName.isEmpty()
                        && (i == TimerTable::Loop || !entry.startTime.isEmpty() || !sun.isClock());
        const bool weekends = digitOn(digits, digits.size() - 1);
        const bool weekdays = digitOn(digits, 1) && !weekends;
        FUZZ_CHECK(entry.enabled == on && entry.weekendsOnly == weekends && entry.weekdaysOnly == weekdays,
                   describe(table, i) + QStringLiteral(" from flags [%1]").arg(digits));
    }
    FUZZ_CHECK(table.flashMainWindow() == digitOn(fieldAt(flags, TimerTable::Count), 0), QString());

    // Loading the same files again changes nothing.
    QList<TimerEntry> loaded;
    for (int i = 0; i < TimerTable::Count; ++i)
        loaded << table.entry(i);
    TimerFiles::load(table);
    checkRules(table);
    for (int i = 0; i < TimerTable::Count; ++i)
        FUZZ_CHECK(table.entry(i) == loaded.at(i), describe(table, i));

    // What is saved loads back as the same table, quotes and all.
    QString error;
    FUZZ_CHECK(TimerFiles::save(table, &error), error);
    TimerTable reloaded(folder);
    TimerFiles::load(reloaded);
    for (int i = 0; i < TimerTable::Count; ++i)
        FUZZ_CHECK(reloaded.entry(i) == table.entry(i), describe(table, i) + QLatin1String(" / ") + describe(reloaded, i));
    FUZZ_CHECK(reloaded.flashMainWindow() == table.flashMainWindow(), QString());
    return 0;
}
