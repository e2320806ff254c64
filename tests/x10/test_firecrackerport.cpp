/*
 * Tests how FireCrackerPort opens a port. It covers turning port text into a device path, the
 * failure messages for bad, missing, locked or busy ports, and line failures during sending that
 * close the port and stop further output. It also covers a device that opens but has no modem
 * lines, the simulated device, and a real serial port that must end in standby. Every test builds
 * its own port on the shared recording pacer and waiter.
 */
#include "failinglines.h"
#include "linerecorder.h"
#include "pseudoterminal.h"
#include "recordingwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/portholder.h"
#include "x10/serialcontrollines.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Every open failure message other than the not-set-up one starts with this text. The %1 is filled
// with the port text as given, not the device path.
const QString kUnableStart = QStringLiteral("Unable to initialize Com %1.  It may by in use by another application.\n"
                                            "Use the 'Setup -> Communication Port' menu option to try again.\n");

} // namespace

class TestFireCrackerPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void devicePaths_data();
    void devicePaths();
    void openFailures_data();
    void openFailures();
    void permissionErrorNamesTheGroup();
    void portInUseIsNoRefusal_data();
    void portInUseIsNoRefusal();
    void failedLinesStopTheSending_data();
    void failedLinesStopTheSending();
    void deviceWithoutModemLinesDoesNotOpen();
    void simulatedDeviceReceivesFrames();
    void realPortEndsInStandby();

private:
    // Shared by all tests in this class, since each port only borrows them.
    LineRecorder m_pacer;
    RecordingWaiter m_waiter;
};

// A port number n gives /dev/ttyS(n-1), so 4 gives /dev/ttyS3. Empty text counts as port 1, and a
// device path is used unchanged. The rows for 99, zero, negative and non-numeric text give an
// empty path.
void TestFireCrackerPort::devicePaths_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("device");

    QTest::newRow("empty is port 1") << "" << "/dev/ttyS0";
    QTest::newRow("COM 1") << "1" << "/dev/ttyS0";
    QTest::newRow("COM 4") << "4" << "/dev/ttyS3";
    QTest::newRow("device path as it stands") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
    QTest::newRow("not set up") << "99" << "";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("negative") << "-2" << "";
    QTest::newRow("not a number") << "abc" << "";
}

void TestFireCrackerPort::devicePaths()
{
    QFETCH(QString, portText);
    QFETCH(QString, device);
    QCOMPARE(FireCrackerPort::devicePathFor(portText), device);
}

void TestFireCrackerPort::openFailures_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<QString>("reasonContains");

    // "Not set up" stands alone with no reason. The others add a reason after the common start.
    QTest::newRow("not set up") << "99" << "Communication Port is not set up!" << "";
    QTest::newRow("not a port") << "abc" << kUnableStart.arg(u"abc") << "neither a port number nor a device path";
    // For a missing device the reason starts with the device path and a colon.
    QTest::newRow("no such device") << "/dev/torlund-no-such-port" << kUnableStart.arg(u"/dev/torlund-no-such-port")
                                    << "/dev/torlund-no-such-port: ";
}

void TestFireCrackerPort::openFailures()
{
    QFETCH(QString, portText);
    QFETCH(QString, messageStart);
    QFETCH(QString, reasonContains);

    FireCrackerPort port(m_pacer, m_waiter);
    // Opens the simulated device first, so the test shows that a failed open also closes a port
    // that was open.
    QVERIFY(port.open(QStringLiteral("sim")));
    QVERIFY(!port.open(portText));
    QVERIFY2(!port.isOpen(), "a failed open leaves the port closed");
    QVERIFY2(port.failureMessage().startsWith(messageStart), qPrintable(port.failureMessage()));
    QVERIFY2(port.failureMessage().contains(reasonContains), qPrintable(port.failureMessage()));
    port.sendDataBits(u"0110000000000000");
}

void TestFireCrackerPort::permissionErrorNamesTheGroup()
{
    // A static call, so the message can be built without any device.
    const QString message = FireCrackerPort::openFailureMessage(QStringLiteral("1"), QStringLiteral("/dev/ttyS0"),
                                                                QSerialPort::PermissionError,
                                                                QStringLiteral("Permission denied"));
    QVERIFY(message.startsWith(kUnableStart.arg(u"1")));
    QVERIFY(message.contains(QStringLiteral("/dev/ttyS0: Permission denied\n")));
    QVERIFY(message.contains(QStringLiteral("must be a member of the group")));
    QVERIFY(message.contains(QStringLiteral("dialout")));
}

void TestFireCrackerPort::portInUseIsNoRefusal_data()
{
    QTest::addColumn<bool>("lockHeld");
    QTest::addColumn<QString>("errorString");
    QTest::addColumn<QString>("said");

    // The serial port library's words for a lock it could not take.
    QTest::newRow("another process holds the lock") << true << "Permission error while locking the device"
                                                    << QStringLiteral("is in use by %1 (process %2).");
    QTest::newRow("another process holds the device exclusively")
        << false << QString::fromLocal8Bit(std::strerror(EBUSY)) << QStringLiteral("is in use by another program");
}

void TestFireCrackerPort::portInUseIsNoRefusal()
{
    QFETCH(bool, lockHeld);
    QFETCH(QString, errorString);
    QFETCH(QString, said);

    // A device of its own, so that no real port's lock is touched.
    const QString device = QStringLiteral("/dev/torlund-test-%1").arg(::getpid());
    // An empty path means no lock folder can be written, and the test cannot go on.
    const QString lockPath = PortHolder::lockFilePath(device);
    QVERIFY2(!lockPath.isEmpty(), "no lock folder may be written");
    QLockFile lock(lockPath);
    if (lockHeld)
        QVERIFY(lock.tryLock());
    QFile comm(QStringLiteral("/proc/self/comm"));
    QVERIFY(comm.open(QIODevice::ReadOnly));
    const QString self = QString::fromLocal8Bit(comm.readAll()).trimmed();

    const QString message =
        FireCrackerPort::openFailureMessage(QStringLiteral("/dev/x"), device, QSerialPort::PermissionError, errorString);
    const QString expected = lockHeld ? said.arg(self).arg(::getpid()) : said;
    QVERIFY2(message.contains(device + QLatin1Char(' ') + expected), qPrintable(message));
    // Although the error kind is PermissionError, a port in use must not be blamed on group
    // membership.
    QVERIFY2(!message.contains(QStringLiteral("member of the group")), qPrintable(message));
}

void TestFireCrackerPort::failedLinesStopTheSending_data()
{
    QTest::addColumn<int>("workingChanges");
    QTest::addColumn<bool>("opens");

    // Standby takes two changes, the wake pattern 100, a frame 160.
    QTest::newRow("lines that never work: nothing opens") << 0 << false;
    // 50 changes is less than the 2 for standby plus 100 for wake, so the lines fail partway
    // through the wake pattern.
    QTest::newRow("lines that stop in the wake pattern") << 50 << true;
    // 132 changes covers standby and wake and then 30 changes into the first command frame.
    QTest::newRow("lines that stop in the first frame") << 2 + 100 + 30 << true;
}

void TestFireCrackerPort::failedLinesStopTheSending()
{
    QFETCH(int, workingChanges);
    QFETCH(bool, opens);

    const QString device = QStringLiteral("/dev/ttyUSB7");
    FireCrackerPort port(m_pacer, m_waiter);
    QSignalSpy failed(&port, &FireCrackerPort::lineChangeFailed);
    QSignalSpy changed(&port, &FireCrackerPort::stateChanged);
    int asked = 0;
    // The FailingLines object counts every change asked of it in asked. The device name given here
    // is what lineFailure() starts with.
    port.attach(std::make_unique<FailingLines>(workingChanges, asked), device);
    QCOMPARE(port.isOpen(), opens);

    port.sendWake();
    port.sendDataBits(X10::commandDataBits(1, false, X10::Command::UnitOn, 1));
    QVERIFY(!port.isOpen());
    QVERIFY(port.linesFailed());
    QVERIFY2(port.lineFailure().startsWith(device + QStringLiteral(": ")), qPrintable(port.lineFailure()));
    QVERIFY2(port.lineFailure().contains(QStringLiteral("Input/output error")), qPrintable(port.lineFailure()));
    // Told once when it happens while sending; an open that fails says so itself.
    QCOMPARE(failed.count(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(failed.first().first().toString(), port.lineFailure());
    QVERIFY(changed.count() > 0);

    // The players go on; the device is left alone and nothing more is told.
    const int askedWhenFailed = asked;
    port.sendDataBits(X10::commandDataBits(1, false, X10::Command::UnitOff, 1));
    port.frmReturn();
    QCOMPARE(asked, askedWhenFailed);
    QCOMPARE(failed.count(), opens ? 1 : 0);

    changed.clear();
    // Opening the simulated device afterwards must clear the failure and report a state change.
    QVERIFY(port.open(FireCrackerPort::SimulatedName));
    QVERIFY2(!port.linesFailed(), "opening again clears the failure");
    QVERIFY(port.lineFailure().isEmpty());
    QVERIFY(changed.count() > 0);
}

void TestFireCrackerPort::deviceWithoutModemLinesDoesNotOpen()
{
    // A pseudo-terminal opens like a serial device but has no modem lines, so setting RTS and DTR
    // fails with ENOTTY.
    PseudoTerminal terminal;
    if (!terminal.isValid())
        QSKIP("No pseudo-terminal can be made on this machine");
    const QString device = terminal.slavePath();
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOTTY));

    {
        SerialControlLines lines(device);
        QVERIFY2(lines.open(), "the device itself opens");
        // The device itself opens, yet failure() already holds the ENOTTY text, which is what
        // makes the port refuse it.
        QCOMPARE(lines.failure(), reason);
    }

    FireCrackerPort port(m_pacer, m_waiter);
    QVERIFY(!port.open(device));
    QVERIFY(!port.isOpen());
    QVERIFY(port.linesFailed());
    QVERIFY2(port.failureMessage().startsWith(kUnableStart.arg(device)), qPrintable(port.failureMessage()));
    // The message ends by naming the device, the two lines and the system's reason in parentheses.
    QVERIFY2(port.failureMessage().endsWith(device + QStringLiteral(": the control lines RTS and DTR cannot be set (")
                                            + reason + QLatin1Char(')')),
             qPrintable(port.failureMessage()));
}

void TestFireCrackerPort::simulatedDeviceReceivesFrames()
{
    FireCrackerPort port(m_pacer, m_waiter);
    // The surrounding spaces are trimmed before the text is matched against the simulated name.
    QVERIFY(port.open(QStringLiteral(" sim ")));
    QVERIFY(port.failureMessage().isEmpty());
    SimulatedFireCracker *device = port.simulated();
    QVERIFY(device);
    // Opening leaves the simulated device in standby, with both lines high.
    QVERIFY(device->rts() && device->dtr());
    QSignalSpy decoded(device, &SimulatedFireCracker::commandDecoded);

    port.sendWake();
    port.sendDataBits(X10::commandDataBits(2, false, X10::Command::UnitOn, 5));
    port.frmReturn();
    QCOMPARE(decoded.count(), 1);
    QVERIFY(device->isOn(2, 5));
    QVERIFY(device->rts() && device->dtr());

    // Closing drops the simulated pointer. A failed open on 99 then reopening sim gives back the
    // same device object, so its modules keep their states.
    port.close();
    QVERIFY(!port.simulated());
    QVERIFY(!port.open(QStringLiteral("99")));
    QVERIFY(port.open(QStringLiteral("sim")));
    QCOMPARE(port.simulated(), device);
    QVERIFY2(device->isOn(2, 5), "the modules keep their state when the port is reopened");
}

void TestFireCrackerPort::realPortEndsInStandby()
{
    // TORLUND_TEST_SERIAL gives the port text, and port 1 is used when it is not set.
    const QString portText = qEnvironmentVariable("TORLUND_TEST_SERIAL", QStringLiteral("1"));
    {
        FireCrackerPort port(m_pacer, m_waiter);
        if (!port.open(portText))
            QSKIP("No serial port can be opened on this machine");
    }
    // Opened again by hand, so the test can read the pins the port sets.
    auto serial = std::make_unique<SerialControlLines>(FireCrackerPort::devicePathFor(portText));
    QVERIFY(serial->open());
    SerialControlLines *probe = serial.get();
    FireCrackerPort port(m_pacer, m_waiter);
    port.attach(std::move(serial));
    port.sendWake();
    port.sendDataBits(X10::commandDataBits(2, false, X10::Command::UnitOn, 1));
    port.frmReturn();
    // Reads the real pins after the return pattern. Both set means the port ended in standby.
    const auto pins = probe->pinoutSignals();
    QVERIFY(pins.testFlag(QSerialPort::RequestToSendSignal));
    QVERIFY(pins.testFlag(QSerialPort::DataTerminalReadySignal));
}

QTEST_GUILESS_MAIN(TestFireCrackerPort)
#include "test_firecrackerport.moc"
