// trb-service with all seven timer entries on, on the simulated port, for a
// while, against bench_minimal_core for the same time: processor use
// (time on a processor over wall time, goal below 1 %) and peak memory (VmHWM,
// goal at most 1.5 times the minimal program's).
//
//   bench_service_idle [SECONDS]   (default 30)
//
// Each program gets a scratch program folder, settings and runtime folder;
// the user's own TRB and files are never touched.
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "timers/timerfiles.h"
#include "timers/timertable.h"

#include "benchfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <unistd.h>

namespace {

// One reading of a process: its processor seconds and its peak resident memory, both taken at the
// same moment.
struct Sample
{
    double cpuSeconds = 0;
    qint64 peakKiB = 0;
};

// Reads peak memory from the VmHWM line of /proc/<pid>/status. If the file cannot be opened or has
// no such line, peakKiB stays 0.
Sample sample(qint64 pid)
{
    Sample result;
    result.cpuSeconds = processorSeconds(pid);
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // A line such as "VmHWM:   5120 kB" becomes 5120: mid(6) drops the label, trimmed()
            // strips the blanks, and the first space-separated word is the number.
            if (line.startsWith("VmHWM:"))
                result.peakKiB = line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return result;
}

// Every timer on, none due during the run; the loop sends its command once
// and then waits out its pause: idle is what is measured.
void setUpTimers(const QString &folder)
{
    // Seeds the scratch home with the simulated port, so the service runs without real hardware.
    TrbFolder::seed(folder, QStringLiteral("sim"));
    QFile macro(QDir(folder).filePath(QStringLiteral("bench.cro")));
    macro.open(QIODevice::WriteOnly);
    macro.write("\"0110000000000000600\"\r\n");
    macro.close();
    TimerTable table(folder);
    for (int i = 0; i < TimerTable::Count; ++i) {
        table.setMacroName(i, QStringLiteral("bench.cro"));
        // The loop timer takes no start time; the others get 3:10:00 AM through 3:15:00 AM (i + 10
        // minutes past three).
        if (i != TimerTable::Loop)
            table.setStartTime(i, QStringLiteral("3:%1:00 AM").arg(i + 10));
        table.setEnabled(i, true);
    }
    TimerFiles::save(table);
    TrbDatabase database(QDir(folder).filePath(QStringLiteral("trb.tbz")));
    // Dereferences the loaded row without a check, so this relies on the seeded database holding
    // one.
    SettingsRow row = *database.loadSettingsRow();
    row.check1 = SettingsRow::flagText(true);
    database.writeSettingsRow(row);
}

struct Run
{
    Sample afterStart;
    Sample atEnd;
    double wallSeconds = 0;
};

Run measure(const QString &program, int seconds, const QString &scratch)
{
    // Each XDG variable points to a folder named after itself under the scratch folder, for
    // example scratch/XDG_RUNTIME_DIR. TRB_HOME points to scratch/home, where setUpTimers wrote.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = scratch + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(name), path);
    }
    environment.insert(QStringLiteral("TRB_HOME"), scratch + QStringLiteral("/home"));
    // Owner-only permissions, as the XDG base directory rules require of the runtime folder.
    QFile::setPermissions(scratch + QStringLiteral("/XDG_RUNTIME_DIR"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer wall;
    wall.start();
    process.start(program, {});
    process.waitForStarted();
    Run run;
    // The first reading waits 2 s, so steadyPercent can subtract the start-up's processor time.
    QThread::sleep(2);
    run.afterStart = sample(process.processId());
    // Sleeps out the rest of the run. With 30 s asked and 2.01 s already gone, it sleeps 27,990
    // ms. qMax stops a negative sleep if start-up took longer than the whole run.
    QThread::msleep(qMax(0, seconds * 1000 - int(wall.elapsed())));
    run.atEnd = sample(process.processId());
    run.wallSeconds = double(wall.elapsed()) / 1000;
    process.terminate();
    process.waitForFinished(10000);
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 from atoi and is raised to 5, which keeps the divisor in
    // steadyPercent (wall time less 2 s) positive.
    const int seconds = argc > 1 ? qMax(5, atoi(argv[1])) : 30;
    QTemporaryDir scratch;
    const QString serviceScratch = scratch.filePath(QStringLiteral("service"));
    // Only the service's scratch folder is seeded; the minimal program's folder gets just the
    // empty folders that measure makes.
    setUpTimers(serviceScratch + QStringLiteral("/home"));

    QTextStream out(stdout);
    out << "Running each program for " << seconds << " s ..." << Qt::endl;
    const Run service = measure(QStringLiteral(TRB_SERVICE_BINARY), seconds, serviceScratch);
    const Run minimal = measure(QStringLiteral(MINIMAL_CORE_BINARY), seconds, scratch.filePath(QStringLiteral("minimal")));

    const auto percent = [](const Run &run) { return 100 * run.atEnd.cpuSeconds / run.wallSeconds; };
    // For example, 0.30 s at the end, 0.20 s after start-up and 30 s of wall time give 100 × 0.10
    // / 28 ≈ 0.357 %.
    const auto steadyPercent = [](const Run &run) {
        return 100 * (run.atEnd.cpuSeconds - run.afterStart.cpuSeconds) / (run.wallSeconds - 2);
    };
    out << Qt::fixed << qSetRealNumberPrecision(3);
    out << "                        trb-service   minimal core   ratio\n";
    out << "processor, whole run %  " << qSetFieldWidth(11) << percent(service) << qSetFieldWidth(0) << "   "
        << qSetFieldWidth(12) << percent(minimal) << qSetFieldWidth(0) << "   (goal < 1 %)\n";
    out << "processor, after 2 s %  " << qSetFieldWidth(11) << steadyPercent(service) << qSetFieldWidth(0) << "   "
        << qSetFieldWidth(12) << steadyPercent(minimal) << qSetFieldWidth(0) << "\n";
    // The divisor is at least 1 KiB, so an unread peak for the minimal program gives no division
    // by zero.
    out << "peak memory KiB         " << qSetFieldWidth(11) << service.atEnd.peakKiB << qSetFieldWidth(0) << "   "
        << qSetFieldWidth(12) << minimal.atEnd.peakKiB << qSetFieldWidth(0) << "   " << qSetRealNumberPrecision(2)
        << double(service.atEnd.peakKiB) / double(qMax<qint64>(1, minimal.atEnd.peakKiB)) << "  (goal <= 1.5)"
        << Qt::endl;
    // The goals are only printed; the exit status is 0 whether or not they are met.
    return 0;
}
