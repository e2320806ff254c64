// Every control-lines implementation must hold the states it is given and end
// a frame in standby: the recording fake, the simulated device and a real
// serial port (skipped where the machine has none).
#include "linerecorder.h"
#include "x10/linesignaller.h"
#include "x10/serialcontrollines.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Pairs the lines under test with a way to read RTS and DTR back that does not go through the
// setters. A Subject whose lines are null stands for an implementation that cannot be made here,
// and the tests skip it.
struct Subject
{
    std::unique_ptr<ControlLines> lines;
    std::function<std::pair<bool, bool>()> readBack;
};

using SubjectFactory = std::function<Subject()>;

// The lambda keeps a raw pointer, so it is valid only while the Subject still owns the lines it
// points to.
Subject recordingFake()
{
    auto lines = std::make_unique<LineRecorder>();
    auto *raw = lines.get();
    return {std::move(lines), [raw] { return std::pair(raw->rts(), raw->dtr()); }};
}

Subject simulatedDevice()
{
    auto lines = std::make_unique<SimulatedFireCracker>();
    auto *raw = lines.get();
    return {std::move(lines), [raw] { return std::pair(raw->rts(), raw->dtr()); }};
}

// The device comes from TORLUND_TEST_SERIAL and falls back to /dev/ttyS0. A port that fails to
// open yields an empty Subject.
Subject realSerialPort()
{
    const QString device = qEnvironmentVariable("TORLUND_TEST_SERIAL", QStringLiteral("/dev/ttyS0"));
    auto lines = std::make_unique<SerialControlLines>(device);
    if (!lines->open())
        return {};
    auto *raw = lines.get();
    // Reads the pins back from the port itself rather than from any state the wrapper keeps.
    return {std::move(lines), [raw] {
                const auto pins = raw->pinoutSignals();
                return std::pair(pins.testFlag(QSerialPort::RequestToSendSignal),
                                 pins.testFlag(QSerialPort::DataTerminalReadySignal));
            }};
}

} // namespace

Q_DECLARE_METATYPE(SubjectFactory)

class TestControlLinesConformance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsEachState_data() { implementations(); }
    void holdsEachState();
    void endsAFrameInStandby_data() { implementations(); }
    void endsAFrameInStandby();

private:
    static void implementations();
    static Subject make();
};

// Both tests share these three rows through their _data slots.
void TestControlLinesConformance::implementations()
{
    QTest::addColumn<SubjectFactory>("factory");
    QTest::newRow("recording fake") << SubjectFactory(recordingFake);
    QTest::newRow("simulated FireCracker") << SubjectFactory(simulatedDevice);
    QTest::newRow("serial port") << SubjectFactory(realSerialPort);
}

// QFETCH works here because this is called from a test function while its current row is set.
Subject TestControlLinesConformance::make()
{
    QFETCH(SubjectFactory, factory);
    return factory();
}

void TestControlLinesConformance::holdsEachState()
{
    Subject subject = make();
    if (!subject.lines)
        QSKIP("No serial port can be opened on this machine");
    // Starts from standby and drops one line at a time, returning to both high in between, so both
    // lines are never asked to go low together.
    for (const auto &[rts, dtr] : {std::pair(true, true), std::pair(true, false), std::pair(true, true),
                                   std::pair(false, true), std::pair(true, true)}) {
        subject.lines->setRts(rts);
        subject.lines->setDtr(dtr);
        QCOMPARE(subject.readBack(), std::pair(rts, dtr));
    }
}

void TestControlLinesConformance::endsAFrameInStandby()
{
    Subject subject = make();
    if (!subject.lines)
        QSKIP("No serial port can be opened on this machine");
    LineRecorder pacer;
    enterStandby(*subject.lines);
    // A separate recorder does the pacing, so the holds between line changes never touch the
    // subject. The frame sent is house 2, unit 1, On.
    sendBits(X10::commandFrame(2, false, X10::Command::UnitOn, 1), *subject.lines, pacer);
    QCOMPARE(subject.readBack(), std::pair(true, true));
}

QTEST_GUILESS_MAIN(TestControlLinesConformance)
#include "test_controllines_conformance.moc"
