#include "firecrackerport.h"
#include "linerecorder.h"
#include "recordingwaiter.h"
#include "serialcontrollines.h"
#include "simulatedfirecracker.h"
#include "x10codes.h"

#include <QSignalSpy>
#include <QTest>

namespace {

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
    void simulatedDeviceReceivesFrames();
    void realPortEndsInStandby();

private:
    LineRecorder m_pacer;
    RecordingWaiter m_waiter;
};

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

    QTest::newRow("not set up") << "99" << "Communication Port is not set up!" << "";
    QTest::newRow("not a port") << "abc" << kUnableStart.arg(u"abc") << "neither a port number nor a device path";
    QTest::newRow("no such device") << "/dev/torlund-no-such-port" << kUnableStart.arg(u"/dev/torlund-no-such-port")
                                    << "/dev/torlund-no-such-port: ";
}

void TestFireCrackerPort::openFailures()
{
    QFETCH(QString, portText);
    QFETCH(QString, messageStart);
    QFETCH(QString, reasonContains);

    FireCrackerPort port(m_pacer, m_waiter);
    QVERIFY(port.open(QStringLiteral("sim")));
    QVERIFY(!port.open(portText));
    QVERIFY2(!port.isOpen(), "a failed open leaves the port closed");
    QVERIFY2(port.failureMessage().startsWith(messageStart), qPrintable(port.failureMessage()));
    QVERIFY2(port.failureMessage().contains(reasonContains), qPrintable(port.failureMessage()));
    port.sendDataBits(u"0110000000000000");
}

void TestFireCrackerPort::permissionErrorNamesTheGroup()
{
    const QString message = FireCrackerPort::openFailureMessage(QStringLiteral("1"), QStringLiteral("/dev/ttyS0"),
                                                                QSerialPort::PermissionError,
                                                                QStringLiteral("Permission denied"));
    QVERIFY(message.startsWith(kUnableStart.arg(u"1")));
    QVERIFY(message.contains(QStringLiteral("/dev/ttyS0: Permission denied\n")));
    QVERIFY(message.contains(QStringLiteral("must be a member of the group")));
    QVERIFY(message.contains(QStringLiteral("dialout")));
}

void TestFireCrackerPort::simulatedDeviceReceivesFrames()
{
    FireCrackerPort port(m_pacer, m_waiter);
    QVERIFY(port.open(QStringLiteral(" sim ")));
    QVERIFY(port.failureMessage().isEmpty());
    SimulatedFireCracker *device = port.simulated();
    QVERIFY(device);
    QVERIFY(device->rts() && device->dtr());
    QSignalSpy decoded(device, &SimulatedFireCracker::commandDecoded);

    port.sendWake();
    port.sendDataBits(X10::commandDataBits(2, false, X10::Command::UnitOn, 5));
    port.frmReturn();
    QCOMPARE(decoded.count(), 1);
    QVERIFY(device->isOn(2, 5));
    QVERIFY(device->rts() && device->dtr());

    port.close();
    QVERIFY(!port.simulated());
    QVERIFY(!port.open(QStringLiteral("99")));
    QVERIFY(port.open(QStringLiteral("sim")));
    QCOMPARE(port.simulated(), device);
    QVERIFY2(device->isOn(2, 5), "the modules keep their state when the port is reopened");
}

void TestFireCrackerPort::realPortEndsInStandby()
{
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
    const auto pins = probe->pinoutSignals();
    QVERIFY(pins.testFlag(QSerialPort::RequestToSendSignal));
    QVERIFY(pins.testFlag(QSerialPort::DataTerminalReadySignal));
}

QTEST_GUILESS_MAIN(TestFireCrackerPort)
#include "test_firecrackerport.moc"
