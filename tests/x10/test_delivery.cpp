/*
 * Tests how Delivery settings (copies of a command and a gap between frames) are read and how
 * FireCrackerPort applies them. Commands go out as repeated copies separated by the transmission
 * time, while wake and return patterns go out once. The gap is kept between any two frames and
 * counts time already passed, and a send started from a decode slot goes out after the one under
 * way. Waiters that log or record the sleeps they are asked for stand in for time, except in the
 * gap test, which stamps real line changes on the monotonic clock.
 */
#include "linerecorder.h"
#include "loggingwaiter.h"
#include "memorysettingsstore.h"
#include "recordingwaiter.h"
#include "x10/delivery.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Data bits for house 2, unit 5, On and Off, shared by the tests below.
const QString kLampOn = X10::commandDataBits(2, false, X10::Command::UnitOn, 5);
const QString kLampOff = X10::commandDataBits(2, false, X10::Command::UnitOff, 5);
// Frames of 40 bits, each bit four line changes.
constexpr size_t kChangesPerFrame = 40 * 4;

// Stamps every line change on the monotonic clock.
class StampingLines final : public ControlLines
{
public:
    explicit StampingLines(std::vector<Clock::time_point> &stamps)
        : m_stamps(stamps)
    {
    }
    void setRts(bool) override { m_stamps.push_back(Clock::now()); }
    void setDtr(bool) override { m_stamps.push_back(Clock::now()); }

private:
    // Held by reference, so the vector must outlive the lines object, which the port owns once
    // attached.
    std::vector<Clock::time_point> &m_stamps;
};

// Holds no state at all, so the only waiting between line changes is what the gap itself asks for.
class NoPacer final : public LinePacer
{
public:
    void holdState() override {}
};

Delivery delivery(int repeat, std::chrono::milliseconds gap = 0ms)
{
    Delivery result;
    result.repeat = repeat;
    result.gap = gap;
    return result;
}

QString decodedText(const DecodedCommand &command)
{
    return QStringLiteral("decoded ") + command.dataBits;
}

} // namespace

class TestDelivery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromSettings_data();
    void fromSettings();
    void commandCopiesTheTransmissionTimeApart_data();
    void commandCopiesTheTransmissionTimeApart();
    void patternsGoOutOnce();
    void closedPortNeitherSendsNorSleeps();
    void gapHoldsBetweenAnyTwoFrames();
    void gapWaitsOnlyWhatIsLeft();
    void sendFromASlotFollowsTheSendUnderWay_data();
    void sendFromASlotFollowsTheSendUnderWay();
};

// Each key is checked on its own: a repeat outside 1 to 5 or a gap outside 0 to 10000 ms, or one
// that is not a whole number, falls back to 1 copy or 0 ms. A bad value in one key does not reset
// the other.
void TestDelivery::fromSettings_data()
{
    QTest::addColumn<QString>("repeatText");
    QTest::addColumn<QString>("gapText");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("gapMs");

    // A null text leaves the key out of the file.
    QTest::newRow("neither set: one copy, no gap") << QString() << QString() << 1 << 0;
    QTest::newRow("least values") << "1" << "0" << 1 << 0;
    QTest::newRow("greatest values") << "5" << "10000" << 5 << 10000;
    QTest::newRow("values between") << "3" << "200" << 3 << 200;
    QTest::newRow("spaces around the number") << " 2 " << " 150 " << 2 << 150;
    QTest::newRow("no copy at all") << "0" << "0" << 1 << 0;
    QTest::newRow("more copies than the device's bursts") << "6" << "0" << 1 << 0;
    QTest::newRow("negative values") << "-2" << "-1" << 1 << 0;
    QTest::newRow("gap over ten seconds") << "1" << "10001" << 1 << 0;
    QTest::newRow("words") << "three" << "long" << 1 << 0;
    QTest::newRow("fractions") << "2.5" << "100.5" << 1 << 0;
    QTest::newRow("empty texts") << "" << "" << 1 << 0;
    QTest::newRow("a bad gap keeps a good repeat") << "4" << "x" << 4 << 0;
    QTest::newRow("a bad repeat keeps a good gap") << "x" << "300" << 1 << 300;
}

void TestDelivery::fromSettings()
{
    QFETCH(QString, repeatText);
    QFETCH(QString, gapText);
    QFETCH(int, repeat);
    QFETCH(int, gapMs);

    MemorySettingsStore store;
    // A null text writes nothing, while an empty text writes an empty value. Both must read as the
    // defaults.
    if (!repeatText.isNull())
        Delivery::RepeatKey.write(store, repeatText);
    if (!gapText.isNull())
        Delivery::GapKey.write(store, gapText);
    const Delivery read = Delivery::fromSettings(store);
    QCOMPARE(read.repeat, repeat);
    QCOMPARE(read.gap, std::chrono::milliseconds(gapMs));
}

void TestDelivery::commandCopiesTheTransmissionTimeApart_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QStringList>("events");

    const QString frame = QStringLiteral("decoded ") + kLampOn;
    // 550 is the transmission time in milliseconds, which the test function checks against the
    // constant.
    const QString pause = QStringLiteral("sleep 550");
    QTest::newRow("one copy, no pause") << 1 << QStringList{frame};
    // Three copies give two pauses; no pause follows the last copy.
    QTest::newRow("three copies") << 3 << QStringList{frame, pause, frame, pause, frame};
    QTest::newRow("five copies") << 5 << QStringList{frame, pause, frame, pause, frame, pause, frame, pause, frame};
}

void TestDelivery::commandCopiesTheTransmissionTimeApart()
{
    QFETCH(int, repeat);
    QFETCH(QStringList, events);

    QStringList log;
    LoggingWaiter waiter(log);
    LineRecorder pacer;
    FireCrackerPort port(pacer, waiter);
    port.setDelivery(delivery(repeat));
    // The simulated device decodes each copy, so decodes and sleeps land in the one log in the
    // order they happen.
    QVERIFY(port.open(FireCrackerPort::SimulatedName));
    connect(port.simulated(), &SimulatedFireCracker::commandDecoded, this,
            [&log](const DecodedCommand &command) { log << decodedText(command); });

    port.sendDataBits(kLampOn);
    QCOMPARE(log, events);
    QCOMPARE(Delivery::TransmissionTime, 550ms);
}

void TestDelivery::patternsGoOutOnce()
{
    // The same patterns through a port that repeats commands and one that does not.
    const auto patternLog = [](const Delivery &delivery, QList<int> &sleeps) {
        RecordingWaiter waiter;
        auto recorder = std::make_unique<LineRecorder>();
        LineRecorder &lines = *recorder;
        FireCrackerPort port(lines, waiter);
        port.setDelivery(delivery);
        port.attach(std::move(recorder));
        port.sendWake();
        port.sendReturnPattern();
        port.frmReturn();
        sleeps = waiter.sleeps();
        return lines.log();
    };
    QList<int> onceSleeps;
    QList<int> repeatedSleeps;
    const std::string once = patternLog(Delivery{}, onceSleeps);
    QCOMPARE(patternLog(delivery(Delivery::MaxRepeat), repeatedSleeps), once);
    QCOMPARE(repeatedSleeps, onceSleeps);
    // The only sleep is the one 150 ms pause, the same with one copy or the most copies, so
    // patterns are never repeated.
    QCOMPARE(repeatedSleeps, QList<int>{150});
}

void TestDelivery::closedPortNeitherSendsNorSleeps()
{
    RecordingWaiter waiter;
    LineRecorder pacer;
    FireCrackerPort port(pacer, waiter);
    // Even with three copies and a 500 ms gap set, a port that was never opened neither sleeps nor
    // holds a state.
    port.setDelivery(delivery(3, 500ms));
    port.sendDataBits(kLampOn);
    port.sendDataBits(kLampOff);
    QVERIFY(waiter.sleeps().isEmpty());
    QVERIFY(pacer.log().empty());
}

void TestDelivery::gapHoldsBetweenAnyTwoFrames()
{
    // Real time: the gap is measured on the monotonic clock.
    EventLoopWaiter waiter;
    NoPacer pacer;
    std::vector<Clock::time_point> stamps;
    FireCrackerPort port(pacer, waiter);
    port.setDelivery(delivery(1, 200ms));
    port.attach(std::make_unique<StampingLines>(stamps));
    // Clears the stamps left by attaching, which puts the lines in standby, so that index 0 is the
    // first change of the wake pattern.
    stamps.clear();

    port.sendWake();
    port.sendDataBits(kLampOn);
    port.sendDataBits(kLampOff);
    port.frmReturn();

    // Wake 25 bits, two command frames, two return patterns of 32 bits.
    const std::vector<size_t> frameChanges{25 * 4, kChangesPerFrame, kChangesPerFrame, 32 * 4, 32 * 4};
    size_t start = 0;
    // 676 changes in all: 100 for wake, 160 for each command frame, 128 for each return pattern.
    QCOMPARE(stamps.size(), size_t(100 + 160 + 160 + 128 + 128));
    for (size_t frame = 1; frame < frameChanges.size(); ++frame) {
        // For frame 1, previousEnd is 99 and start becomes 100. The quiet time is from the last
        // change of one frame to the first change of the next.
        const size_t previousEnd = start + frameChanges[frame - 1] - 1;
        start += frameChanges[frame - 1];
        const auto quiet = stamps[start] - stamps[previousEnd];
        QVERIFY2(quiet >= 200ms, qPrintable(QStringLiteral("frame %1 began %2 ms after the one before")
                                                .arg(frame)
                                                .arg(std::chrono::duration<double, std::milli>(quiet).count())));
    }
}

// Shows that the gap counts down from the end of the last frame instead of always sleeping its
// full length.
void TestDelivery::gapWaitsOnlyWhatIsLeft()
{
    RecordingWaiter waiter;
    LineRecorder pacer;
    FireCrackerPort port(pacer, waiter);
    port.setDelivery(delivery(1, 200ms));
    QVERIFY(port.open(FireCrackerPort::SimulatedName));

    port.sendDataBits(kLampOn);
    QVERIFY2(waiter.sleeps().isEmpty(), "the first frame has nothing to keep a gap from");
    port.sendDataBits(kLampOff);
    QCOMPARE(waiter.sleeps().size(), 1);
    // The second frame sleeps no more than the 200 ms gap, less the time already spent since the
    // first frame, and more than 100 ms remains in this run.
    QVERIFY2(waiter.sleeps().constFirst() <= 200 && waiter.sleeps().constFirst() > 100,
             qPrintable(QString::number(waiter.sleeps().constFirst())));

    // Time that passed since the last frame counts towards the gap.
    QThread::msleep(150);
    port.sendDataBits(kLampOn);
    // Drops the sleep made before the second frame, leaving only what the third frame asked for.
    const QList<int> sleeps = waiter.sleeps().mid(1);
    QVERIFY2(sleeps.size() <= 1, "at most one sleep for one frame");
    for (const int sleep : sleeps)
        QVERIFY2(sleep <= 50, qPrintable(QString::number(sleep)));
}

void TestDelivery::sendFromASlotFollowsTheSendUnderWay_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QStringList>("decoded");

    const QString on = QStringLiteral("decoded ") + kLampOn;
    const QString off = QStringLiteral("decoded ") + kLampOff;
    QTest::newRow("after the frame") << 1 << QStringList{on, off};
    // With two copies, Off is sent only after both copies of On have gone out.
    QTest::newRow("after every copy of the command") << 2 << QStringList{on, on, off, off};
}

void TestDelivery::sendFromASlotFollowsTheSendUnderWay()
{
    QFETCH(int, repeat);
    QFETCH(QStringList, decoded);

    RecordingWaiter waiter;
    LineRecorder pacer;
    FireCrackerPort port(pacer, waiter);
    port.setDelivery(delivery(repeat));
    QVERIFY(port.open(FireCrackerPort::SimulatedName));
    SimulatedFireCracker *device = port.simulated();
    QSignalSpy malformed(device, &SimulatedFireCracker::malformedFrame);
    QStringList log;
    // The device decodes a frame on its last bit, while the lines still hold it.
    connect(device, &SimulatedFireCracker::commandDecoded, this, [&](const DecodedCommand &command) {
        log << decodedText(command);
        // Only the first decode triggers a send, so the second copy of On does not queue Off
        // again.
        if (command.dataBits == kLampOn && log.size() == 1)
            port.sendDataBits(kLampOff);
    });

    port.sendDataBits(kLampOn);
    QCOMPARE(log, decoded);
    // No malformed frame shows that the nested send did not cut into the frame that was going out.
    QCOMPARE(malformed.count(), 0);
    QVERIFY(!device->isOn(2, 5));
    // After everything is sent, the lines are back in standby with both high.
    QVERIFY(device->rts() && device->dtr());
}

QTEST_GUILESS_MAIN(TestDelivery)
#include "test_delivery.moc"
