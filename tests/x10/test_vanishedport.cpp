#include "pseudoterminal.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"
#include "x10/serialcontrollines.h"
#include "x10/x10codes.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>

// A serial device that goes away under the running program (a USB adapter
// pulled out) must leave it running: sending goes nowhere, nothing hangs and
// nothing is thrown. The slave side of a pseudo-terminal stands in for the
// device; closing its master side hangs the line up. A pseudo-terminal has no
// modem lines, so setting RTS and DTR fails on it even before the hang-up;
// what the test exercises is every line change and wait on a dead descriptor.
// The port is given the opened device directly: opening it by name fails
// already, for the missing modem lines.
class TestVanishedPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendingAfterHangUpIsHarmless_data();
    void sendingAfterHangUpIsHarmless();
    void vanishedDeviceCannotBeReopened();

private:
    static constexpr qint64 kHarmlessWithinMs = 5000;
};

void TestVanishedPort::sendingAfterHangUpIsHarmless_data()
{
    QTest::addColumn<bool>("duringWait");

    QTest::newRow("hung up before the macro starts") << false;
    QTest::newRow("hung up while the macro waits between commands") << true;
}

void TestVanishedPort::sendingAfterHangUpIsHarmless()
{
    QFETCH(bool, duringWait);

    PseudoTerminal terminal;
    if (!terminal.isValid())
        QSKIP("No pseudo-terminal can be made on this machine");
    HoldTimePacer pacer(std::chrono::microseconds(500));
    EventLoopWaiter waiter;
    FireCrackerPort port(pacer, waiter);
    auto lines = std::make_unique<SerialControlLines>(terminal.slavePath());
    QVERIFY2(lines->open(), qPrintable(lines->errorString()));
    port.attach(std::move(lines), terminal.slavePath());

    if (duringWait)
        QTimer::singleShot(0, &port.simulator(), [&terminal] { terminal.hangUp(); });
    else
        terminal.hangUp();

    const auto sendMacro = [&] {
        port.sendWake();
        port.sendDataBits(X10::commandDataBits(1, false, X10::Command::UnitOn, 3));
        // The wait processes events, so a hang-up noticed by the port's reader runs here.
        waiter.waitSeconds(0.05);
        port.sendDataBits(X10::commandDataBits(1, true, X10::Command::UnitOff, 2));
        port.sendDataBits(X10::commandDataBits(1, false, X10::Command::AllUnitsOff));
        waiter.waitSeconds(0.05);
        port.frmReturn();
    };
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY_THROWS_NO_EXCEPTION(sendMacro());
    QVERIFY2(elapsed.elapsed() < kHarmlessWithinMs, "sending on a vanished port must not hang");
}

void TestVanishedPort::vanishedDeviceCannotBeReopened()
{
    PseudoTerminal terminal;
    if (!terminal.isValid())
        QSKIP("No pseudo-terminal can be made on this machine");
    HoldTimePacer pacer(std::chrono::nanoseconds(0));
    EventLoopWaiter waiter;
    FireCrackerPort port(pacer, waiter);
    const QString device = terminal.slavePath();
    auto lines = std::make_unique<SerialControlLines>(device);
    QVERIFY2(lines->open(), qPrintable(lines->errorString()));
    port.attach(std::move(lines), device);
    terminal.hangUp();
    port.sendDataBits(X10::commandDataBits(2, false, X10::Command::UnitOn, 1));

    QVERIFY2(!port.open(device), "the device is gone once its line is hung up");
    QVERIFY(!port.isOpen());
    QVERIFY2(port.failureMessage().contains(device), qPrintable(port.failureMessage()));
    port.frmReturn();
    QVERIFY2(port.open(QStringLiteral("sim")), "another port opens after a vanished one");
}

QTEST_GUILESS_MAIN(TestVanishedPort)
#include "test_vanishedport.moc"
