/*
 * Tests EventLoopWaiter, HoldTimePacer and secondsFromText. Waits process events until they end,
 * can nest inside each other, and end early on stop() or when the application exits. The pacer
 * holds each line state for at least its hold time, which is read from a settings store with a
 * fallback for missing or bad values. The order of the private slots matters, because the exit
 * test must run last.
 */
#include "memorysettingsstore.h"
#include "x10/eventloopwaiter.h"
#include "x10/holdtimepacer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace std::chrono;

class TestWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingOrLessReturnsAtOnce_data();
    void nothingOrLessReturnsAtOnce();
    void waitProcessesEventsUntilItsEnd();
    void sequenceStartedDuringAWaitRunsToItsEndInside();
    void pauseTexts_data();
    void pauseTexts();
    void holdTimeSetting_data();
    void holdTimeSetting();
    void everyStateIsHeldAtLeastTheHoldTime();
    void stopEndsTheWaitsOfTheRun();
    // Last: once the application has quit, no later event loop runs.
    void waitEndsWhenTheApplicationQuitsItsLoops();
};

void TestWaits::nothingOrLessReturnsAtOnce_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -3.0;
    QTest::newRow("not a number") << qQNaN();
}

void TestWaits::nothingOrLessReturnsAtOnce()
{
    QFETCH(double, seconds);
    bool ran = false;
    // Queued before the wait: if a zero, negative or NaN wait processed events, ran would already
    // be true; QTRY_VERIFY then runs the event loop until the timer fires.
    QTimer::singleShot(0, this, [&] { ran = true; });
    EventLoopWaiter().waitSeconds(seconds);
    QVERIFY2(!ran, "no events are processed");
    QTRY_VERIFY(ran);
}

void TestWaits::waitProcessesEventsUntilItsEnd()
{
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(5);
    QElapsedTimer clock;
    clock.start();
    EventLoopWaiter().waitSeconds(0.05);
    // 50,000,000 ns is the 0.05 s asked for.
    QVERIFY(clock.nsecsElapsed() >= 50'000'000);
    QVERIFY(ticks >= 1);
}

void TestWaits::sequenceStartedDuringAWaitRunsToItsEndInside()
{
    EventLoopWaiter waiter;
    QStringList order;
    // The inner wait starts 10 ms into the 30 ms outer wait and lasts 80 ms; the outer wait
    // returns only after it, so elapsed time is about 90 ms, checked against 85.
    QTimer::singleShot(10, this, [&] {
        order << QStringLiteral("inner start");
        waiter.waitSeconds(0.08);
        order << QStringLiteral("inner end");
    });
    QElapsedTimer clock;
    clock.start();
    waiter.waitSeconds(0.03);
    order << QStringLiteral("outer end");
    QCOMPARE(order, QStringList({"inner start", "inner end", "outer end"}));
    QVERIFY(clock.elapsed() >= 85);
}

void TestWaits::waitEndsWhenTheApplicationQuitsItsLoops()
{
    // Quitting TRB in the middle of a long pause must not leave it waiting.
    QTimer::singleShot(10, this, [] { QCoreApplication::exit(0); });
    QElapsedTimer clock;
    clock.start();
    // A 30 s wait that must end soon after the exit call 10 ms in.
    EventLoopWaiter().waitSeconds(30);
    QVERIFY(clock.elapsed() < 5000);
}

void TestWaits::stopEndsTheWaitsOfTheRun()
{
    EventLoopWaiter waiter;
    QTimer::singleShot(100, this, [&waiter] { waiter.stop(); });
    QElapsedTimer clock;
    clock.start();
    // Too long for a deadline's nanoseconds: it must still wait, not return at once.
    waiter.waitSeconds(1e300);
    QVERIFY2(clock.elapsed() >= 90, "a wait beyond the deadline's range returned early");
    QVERIFY(clock.elapsed() < 5000);
    clock.restart();
    // The stop also ends waits started after it: a 10 s wait returns within 100 ms.
    waiter.waitSeconds(10);
    QVERIFY(clock.elapsed() < 100);
}

void TestWaits::pauseTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");
    QTest::newRow("padded") << "02.5" << 2.5;
    QTest::newRow("fraction only") << ".2" << 0.2;
    // Leading zeros, a bare fraction and blanks around the number are accepted; text that is not a
    // finite number, or is empty, gives 0.
    QTest::newRow("long pause") << "100.5" << 100.5;
    QTest::newRow("blank around") << " 3 " << 3.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("infinite") << "inf" << 0.0;
}

void TestWaits::pauseTexts()
{
    QFETCH(QString, text);
    QFETCH(double, seconds);
    QCOMPARE(secondsFromText(text), seconds);
}

void TestWaits::holdTimeSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("nanoseconds");
    // The stored value is in milliseconds ("2" gives 2,000,000 ns); missing, non-numeric and
    // negative values give the 0.5 ms default.
    QTest::newRow("missing is 0.5 ms") << QString() << qint64(500'000);
    QTest::newRow("two milliseconds") << "2" << qint64(2'000'000);
    QTest::newRow("zero only yields") << "0" << qint64(0);
    QTest::newRow("garbage falls back") << "fast" << qint64(500'000);
    QTest::newRow("negative falls back") << "-1" << qint64(500'000);
}

void TestWaits::holdTimeSetting()
{
    QFETCH(QString, stored);
    QFETCH(qint64, nanoseconds);
    MemorySettingsStore store;
    // A null stored value means nothing is written, which is the missing row.
    if (!stored.isNull())
        HoldTimePacer::HoldTimeKey.write(store, stored);
    QCOMPARE(HoldTimePacer::holdTimeFrom(store).count(), nanoseconds);
}

void TestWaits::everyStateIsHeldAtLeastTheHoldTime()
{
    HoldTimePacer pacer(microseconds(500));
    // Twenty holds, each timed on the steady clock.
    for (int i = 0; i < 20; ++i) {
        const auto start = steady_clock::now();
        pacer.holdState();
        QVERIFY(steady_clock::now() - start >= microseconds(500));
    }
}

QTEST_GUILESS_MAIN(TestWaits)
#include "test_waits.moc"
