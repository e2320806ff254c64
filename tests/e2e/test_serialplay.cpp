// `trb --play` on the machine's real serial port: every state of the control
// lines is held at least the hold time, and the port is left in standby
// (both lines up). The line changes are recorded by a preloaded library that
// sees each of the program's calls to the port. Skipped where no serial port
// can be opened.
#include "fixturefiles.h"
#include "testenvironment.h"
#include "x10/x10codes.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTest>

#include <sys/ioctl.h>

class TestSerialPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playLeavesThePortInStandby();
};

void TestSerialPlay::playLeavesThePortInStandby()
{
    const QString device = qEnvironmentVariable("TORLUND_TEST_SERIAL", QStringLiteral("/dev/ttyS0"));
    {
        QSerialPort probe(device);
        if (!probe.open(QIODevice::ReadWrite))
            QSKIP(qPrintable(QStringLiteral("%1 cannot be opened: %2").arg(device, probe.errorString())));
    }
    TestEnvironment env;
    const QString macro = env.filePath(QStringLiteral("three.cro"));
    QByteArray lines;
    for (int unit = 1; unit <= 3; ++unit)
        lines += "\"" + X10::commandDataBits(1, false, X10::Command::UnitOn, unit).toLatin1() + "00.3\"\r\n";
    QVERIFY(writeFile(macro, lines));
    const QString log = env.filePath(QStringLiteral("lines.log"));

    QProcess trb;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LINE_LOG_LIBRARY));
    environment.insert(QStringLiteral("TORLUND_LINE_LOG"), log);
    trb.setProcessEnvironment(environment);
    trb.start(QStringLiteral(TRB_BINARY), {QStringLiteral("--play"), macro, QStringLiteral("--port"), device});
    QVERIFY(trb.waitForFinished(60000));
    QCOMPARE(trb.exitCode(), 0);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    int state = 0;
    qint64 stateBegan = -1;
    bool inStandbyOnce = false;
    qint64 shortest = std::numeric_limits<qint64>::max();
    int changes = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        QCOMPARE(fields.size(), 4);
        const qint64 before = fields[0].toLongLong();
        const qint64 after = fields[1].toLongLong();
        const int bits = fields[3].toInt() & (TIOCM_RTS | TIOCM_DTR);
        const int next = fields[2] == "set" ? state | bits : fields[2] == "clear" ? state & ~bits : bits;
        if (next == state)
            continue;
        // Raising the lines at open passes through one line up; the device
        // takes bits only from its first standby on.
        if (inStandbyOnce)
            shortest = std::min(shortest, before - stateBegan);
        state = next;
        stateBegan = after;
        inStandbyOnce = inStandbyOnce || state == (TIOCM_RTS | TIOCM_DTR);
        ++changes;
    }
    // Wake, three frames and the closing patterns: hundreds of line changes.
    QVERIFY2(changes > 3 * 40, qPrintable(QString::number(changes)));
    QVERIFY2(shortest >= 500'000, qPrintable(QStringLiteral("shortest state %1 ns").arg(shortest)));
    QCOMPARE(state, TIOCM_RTS | TIOCM_DTR);
}

QTEST_GUILESS_MAIN(TestSerialPlay)
#include "test_serialplay.moc"
