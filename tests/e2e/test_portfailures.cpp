// The built trb on ports that fail as users meet them: lines that stop
// following (a preloaded library fails the line changes, or a pseudo-terminal
// has no modem lines at all), a port another trb holds, and a device the
// system refuses. The machine's serial port is used where it opens.
#include "fixturefiles.h"
#include "pseudoterminal.h"
#include "testenvironment.h"
#include "x10/portholder.h"
#include "x10/x10codes.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSerialPort>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

struct Finished
{
    int exitCode = -1;
    QString out;
    QString err;
};

QString serialDevice()
{
    // TORLUND_TEST_SERIAL names another device; otherwise /dev/ttyS0.
    return qEnvironmentVariable("TORLUND_TEST_SERIAL", QStringLiteral("/dev/ttyS0"));
}

bool serialPortOpens()
{
    // The probe closes the port again when it goes out of scope, so trb can open it afterwards.
    QSerialPort probe(serialDevice());
    return probe.open(QIODevice::ReadWrite);
}

QString systemText(int error)
{
    // The system's text for an errno value, which trb's message is expected to contain.
    return QString::fromLocal8Bit(std::strerror(error));
}

QProcess *startTrb(QProcess &trb, const QStringList &arguments, const QStringList &faults)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The fault library is preloaded only when a fault is asked for.
    if (!faults.isEmpty())
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PORT_FAULTS_LIBRARY));
    // Each fault is "NAME=VALUE", split at the first '=': "TORLUND_REFUSE_OPEN=/dev/pts/3" sets
    // TORLUND_REFUSE_OPEN to "/dev/pts/3", and any later '=' stays in the value.
    for (const QString &fault : faults)
        environment.insert(fault.section(QLatin1Char('='), 0, 0), fault.section(QLatin1Char('='), 1));
    trb.setProcessEnvironment(environment);
    trb.start(QStringLiteral(TRB_BINARY), arguments);
    return &trb;
}

Finished runTrb(const QStringList &arguments, const QStringList &faults = {})
{
    QProcess trb;
    startTrb(trb, arguments, faults);
    Finished result;
    if (!trb.waitForFinished(60000))
        return result;
    result.exitCode = trb.exitStatus() == QProcess::NormalExit ? trb.exitCode() : -1;
    result.out = QString::fromLocal8Bit(trb.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(trb.readAllStandardError());
    return result;
}

// Three commands, two seconds apart.
QByteArray threeCommands()
{
    QByteArray lines;
    for (int unit = 1; unit <= 3; ++unit)
        lines += "\"" + X10::commandDataBits(1, false, X10::Command::UnitOn, unit).toLatin1() + "02.0\"\r\n";
    return lines;
}

// A killed holder leaves its lock file behind; it goes with the test, and
// only when the holder was the test's own.
class LockCleanup
{
public:
    // Holds a reference to the pid so it sees the value set after construction, once the holder
    // has started.
    LockCleanup(const QString &device, const qint64 &holderPid)
        : m_path(PortHolder::lockFilePath(device))
        , m_holderPid(holderPid)
    {
    }
    ~LockCleanup()
    {
        qint64 pid = 0;
        QString host;
        QString application;
        // With no holder (pid 0), or a lock naming another process, the file is left as it is.
        if (m_holderPid > 0 && QLockFile(m_path).getLockInfo(&pid, &host, &application) && pid == m_holderPid)
            QFile::remove(m_path);
    }
    Q_DISABLE_COPY_MOVE(LockCleanup)

private:
    QString m_path;
    // The referenced variable must outlive this object; in the test it is declared before it and
    // so is destroyed after it.
    const qint64 &m_holderPid;
};

} // namespace

class TestPortFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesThatFailEndWithThePortCode_data();
    void linesThatFailEndWithThePortCode();
    void portInUseIsToldApartFromARefusal_data();
    void portInUseIsToldApartFromARefusal();
};

void TestPortFailures::linesThatFailEndWithThePortCode_data()
{
    QTest::addColumn<bool>("onSerialPort");
    QTest::addColumn<bool>("play");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("reason");

    // N = 0: every change of RTS and DTR fails with EIO from the very first.
    const QStringList allFail{QStringLiteral("TORLUND_LINES_FAIL=0")};
    QTest::newRow("send: every line change fails on the serial port") << true << false << allFail << systemText(EIO);
    QTest::newRow("play: every line change fails on the serial port") << true << true << allFail << systemText(EIO);
    // No fault is preloaded: the pseudo-terminal's own ioctl refuses the modem lines with ENOTTY.
    QTest::newRow("send: a pseudo-terminal has no modem lines") << false << false << QStringList() << systemText(ENOTTY);
    QTest::newRow("play: a pseudo-terminal has no modem lines") << false << true << QStringList() << systemText(ENOTTY);
    // Standby and the wake pattern go out; the first frame fails halfway.
    QTest::newRow("play: the adapter is pulled out while the macro plays")
        << false << true << QStringList{QStringLiteral("TORLUND_LINES_PRETEND=1"), QStringLiteral("TORLUND_LINES_FAIL=200")}
        << QStringLiteral("sending stopped: %1: the control lines RTS and DTR cannot be set (") + systemText(EIO);
}

void TestPortFailures::linesThatFailEndWithThePortCode()
{
    QFETCH(bool, onSerialPort);
    QFETCH(bool, play);
    QFETCH(QStringList, faults);
    QFETCH(QString, reason);

    if (onSerialPort && !serialPortOpens())
        QSKIP(qPrintable(serialDevice() + QStringLiteral(" does not open on this machine")));
    // Made for every row, but used only when the row is not on the serial port.
    PseudoTerminal terminal;
    if (!onSerialPort && !terminal.isValid())
        QSKIP("No pseudo-terminal can be made on this machine");
    const QString device = onSerialPort ? serialDevice() : terminal.slavePath();
    TestEnvironment env;
    const QString macro = env.filePath(QStringLiteral("three.cro"));
    QVERIFY(writeFile(macro, threeCommands()));

    const QStringList command = play ? QStringList{QStringLiteral("--play"), macro}
                                     : QStringList{QStringLiteral("--send"), QStringLiteral("A"),
                                                   QStringLiteral("1"), QStringLiteral("on")};
    QElapsedTimer elapsed;
    elapsed.start();
    const Finished trb = runTrb(command + QStringList{QStringLiteral("--port"), device}, faults);

    QCOMPARE(trb.exitCode, 3);
    QCOMPARE(trb.out, QString());
    QVERIFY2(trb.err.contains(device), qPrintable(trb.err));
    // Only the reason with a placeholder gets the device path filled in.
    QVERIFY2(trb.err.contains(reason.contains(u'%') ? reason.arg(device) : reason), qPrintable(trb.err));
    // Nothing reaches the device any more: the macro's pauses are not sat through.
    QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
}

void TestPortFailures::portInUseIsToldApartFromARefusal_data()
{
    QTest::addColumn<bool>("onSerialPort");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("notSaid");

    // %1 is filled with the holder's pid at the check; the refused row's texts are used unchanged.
    const QStringList inUse{QStringLiteral("is in use by trb (process %1)")};
    const QString advice = QStringLiteral("must be a member of the group");
    QTest::newRow("held by a running trb: a pseudo-terminal") << false << true << inUse << advice;
    QTest::newRow("held by a running trb: the serial port") << true << true << inUse << advice;
    QTest::newRow("refused by the system") << false << false << QStringList{systemText(EACCES), advice}
                                           << QStringLiteral("is in use by");
}

void TestPortFailures::portInUseIsToldApartFromARefusal()
{
    QFETCH(bool, onSerialPort);
    QFETCH(bool, held);
    QFETCH(QStringList, said);
    QFETCH(QString, notSaid);

    if (onSerialPort && !serialPortOpens())
        QSKIP(qPrintable(serialDevice() + QStringLiteral(" does not open on this machine")));
    PseudoTerminal terminal;
    if (!onSerialPort && !terminal.isValid())
        QSKIP("No pseudo-terminal can be made on this machine");
    const QString device = onSerialPort ? serialDevice() : terminal.slavePath();
    TestEnvironment env;
    const QString macro = env.filePath(QStringLiteral("long.cro"));
    // One command with a 60-second pause keeps the holder on the port for the whole test.
    QVERIFY(writeFile(macro, "\"" + X10::commandDataBits(1, false, X10::Command::UnitOn, 1).toLatin1() + "60.0\"\r\n"));

    qint64 holderPid = 0;
    // Declared before holder, so it is destroyed after it: the lock file is checked only once the
    // holder process is gone.
    const LockCleanup cleanup(device, holderPid);
    QProcess holder;
    QStringList faults;
    if (held) {
        // A pseudo-terminal has no modem lines; the holder is made to believe it has.
        startTrb(holder, {QStringLiteral("--play"), macro, QStringLiteral("--port"), device},
                 onSerialPort ? QStringList() : QStringList{QStringLiteral("TORLUND_LINES_PRETEND=1")});
        QVERIFY(holder.waitForStarted());
        holderPid = holder.processId();
        // The lock file appears once the holder has the port; only then is the second trb started,
        // for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(PortHolder::lockFilePath(device)), 10000);
    } else {
        faults << QStringLiteral("TORLUND_REFUSE_OPEN=") + device;
    }

    const Finished trb = runTrb({QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"),
                                 QStringLiteral("on"), QStringLiteral("--port"), device},
                                faults);
    if (held) {
        // The holder is still running, so the second trb did not take the port from it; killing it
        // leaves the lock file for the cleanup.
        QCOMPARE(holder.state(), QProcess::Running);
        holder.kill();
        holder.waitForFinished();
    }

    QCOMPARE(trb.exitCode, 3);
    QVERIFY2(trb.err.contains(device), qPrintable(trb.err));
    for (const QString &text : std::as_const(said))
        QVERIFY2(trb.err.contains(held ? text.arg(holderPid) : text), qPrintable(trb.err));
    // A port in use gives no group advice, and a refusal does not claim the port is in use.
    QVERIFY2(!trb.err.contains(notSaid), qPrintable(trb.err));
}

QTEST_GUILESS_MAIN(TestPortFailures)
#include "test_portfailures.moc"
