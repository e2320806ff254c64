/*
 * Tests the order of RTS and DTR changes that send bits and patterns, using a recorder that writes
 * each change and each hold into one log string. A 1 drops DTR and a 0 drops RTS, and each bit
 * returns to standby, so both lines are never low together. The tests also check the wake and
 * return patterns around sequences, that a closed port sends nothing, and that a frame goes out
 * without letting queued events run.
 */
#include "linerecorder.h"
#include "recordingwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/linesignaller.h"
#include "x10/x10codes.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// One bit as the lines show it: the data state, a hold, standby, a hold.
std::string bitSteps(char bit)
{
    // Each bit is ten characters: R1D0 for a 1 or R0D1 for a 0, then standby R1D1, each followed
    // by a hold.
    return bit == '1' ? "R1D0.R1D1." : "R0D1.R1D1.";
}

} // namespace

class TestLineSignaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orderOfLineChanges_data();
    void orderOfLineChanges();
    void linesNeverGoDownTogether();
    void patternsAroundSequences();
    void closedPortSendsNothing();
    void noEventRunsInTheMiddleOfAFrame();
};

void TestLineSignaller::orderOfLineChanges_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("sentAs");

    QTest::newRow("one then zero") << "10" << "10";
    QTest::newRow("empty sends nothing") << "" << "";
    // Every character but 1 counts as a 0, the space included, so "1x2 0" is sent as 10000.
    QTest::newRow("anything but 1 is a 0") << "1x2 0" << "10000";
}

void TestLineSignaller::orderOfLineChanges()
{
    QFETCH(QString, bits);
    QFETCH(QString, sentAs);

    LineRecorder lines;
    // The recorder serves as both lines and pacer, so each hold shows as a dot between the line
    // changes in the same log.
    sendBits(bits, lines, lines);
    std::string expected;
    for (const QChar bit : sentAs)
        expected += bitSteps(char(bit.unicode()));
    QCOMPARE(lines.log(), expected);
}

void TestLineSignaller::linesNeverGoDownTogether()
{
    LineRecorder lines;
    enterStandby(lines);
    // Runs every house from 1 to 16 with a unit command and a command without a unit, covering the
    // house and function codes.
    for (int house = 1; house <= 16; ++house) {
        sendBits(X10::commandFrame(house, true, X10::Command::UnitOff, 8), lines, lines);
        sendBits(X10::commandFrame(house, false, X10::Command::AllUnitsOff), lines, lines);
    }
    QVERIFY(!lines.bothLinesWereDown());
    QVERIFY(lines.rts() && lines.dtr());
}

void TestLineSignaller::patternsAroundSequences()
{
    RecordingWaiter waiter;
    auto recorder = std::make_unique<LineRecorder>();
    LineRecorder &lines = *recorder;
    FireCrackerPort port(lines, waiter);
    port.attach(std::move(recorder));
    // Standby, held a whole state before anything is sent.
    QCOMPARE(lines.log(), std::string("R1D1."));

    lines.clear();
    port.sendWake();
    // Wake is 25 bits at ten log characters each, 250 in all.
    QCOMPARE(lines.log().size(), size_t(25 * 10));

    lines.clear();
    port.frmReturn();
    std::string once;
    // The return pattern is 32 bits, a 1, thirty 0s and a 1. It goes out twice with one 150 ms
    // sleep between the copies.
    for (const char bit : std::string("10000000000000000000000000000001"))
        once += bitSteps(bit);
    QCOMPARE(lines.log(), once + once);
    QCOMPARE(waiter.sleeps(), QList<int>{150});
    // No waits were recorded; the pause between the copies is the single sleep.
    QVERIFY(waiter.waits().isEmpty());
    QVERIFY(lines.rts() && lines.dtr());
}

void TestLineSignaller::closedPortSendsNothing()
{
    RecordingWaiter waiter;
    LineRecorder pacer;
    FireCrackerPort port(pacer, waiter);
    QVERIFY(!port.isOpen());
    port.sendDataBits(u"0110000000000000");
    port.frmReturn();
    QVERIFY(pacer.log().empty());
}

void TestLineSignaller::noEventRunsInTheMiddleOfAFrame()
{
    bool ran = false;
    // A zero timer is queued before the frame. Since sendBits does not process events, it cannot
    // run until QTRY_VERIFY spins the event loop.
    QTimer::singleShot(0, this, [&] { ran = true; });
    LineRecorder lines;
    sendBits(X10::commandFrame(1, false, X10::Command::UnitOn, 1), lines, lines);
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
}

QTEST_GUILESS_MAIN(TestLineSignaller)
#include "test_linesignaller.moc"
