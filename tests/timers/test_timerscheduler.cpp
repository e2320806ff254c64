/*
 * Exercises TimerScheduler, which starts macro files at set times, in a loop or from a list. Each
 * test builds a Fixture in which the sender, waiter, sound player and the scheduler's signal
 * handlers all append to one shared events list. A test arranges the timer table, clock and
 * settings, then either calls a tick or play method directly or lets the scheduler's own QTimer
 * sources fire. It then compares the events list, the TimerLog text and panes, or which named
 * QTimer children are active. The waiter's onWait hook runs inside every pause of a run, so tests
 * use it to move the clock, change the table, stop the scheduler or deliver a nested tick in the
 * middle of a run.
 */
#include "loggingsoundplayer.h"
#include "loggingwaiter.h"
#include "memorysettingsstore.h"
#include "recordingsender.h"
#include "settableclock.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"
#include "timers/timerclock.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"
#include "timers/timerreload.h"
#include "timers/timerscheduler.h"
#include "timers/location.h"
#include "timers/timertable.h"
#include "x10/waiter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

// Four consecutive days from Friday to Monday, so weekday and weekend rules can be checked on both
// sides of a weekend. kSevenPm and kStart are the same start time, one as a QTime and one in the
// 12-hour text the table and log use.
const QDate kFriday(2024, 5, 31);
const QDate kSaturday(2024, 6, 1);
const QDate kSunday(2024, 6, 2);
const QDate kMonday(2024, 6, 3);
const QTime kSevenPm(19, 5, 0);
const QString kStart = QStringLiteral("7:05:00 PM");

// Two macro lines that differ in one digit. The tests expect the first sixteen digits of a line to
// be what is sent, so kSendA and kSendB are the entries the sender logs for them.
const QByteArray kLineA = "\"01100000000000000001\"\r\n";
const QByteArray kLineB = "\"01100000001000000001\"\r\n";
const QString kSendA = QStringLiteral("send 0110000000000000");
const QString kSendB = QStringLiteral("send 0110000000100000");

// Owns one scheduler and everything it talks to. Members are built in declaration order, so env
// comes before table, which takes its folder; events comes before every helper that appends to it;
// and scheduler comes last because it holds references to all the others.
struct Fixture
{
    Fixture()
    {
        // Creates the program folder with empty tmrstart.wav and tick.wav files in it. The player
        // turns plays of those two names into the "start sound" and "sound" events that the
        // expected lists look for.
        QDir().mkpath(env.programFolder());
        for (const char *sound : {"tmrstart.wav", "tick.wav"})
            QFile(QDir(env.programFolder()).filePath(QLatin1String(sound))).open(QIODevice::WriteOnly);
        // The scheduler itself is the context object, so these lambdas are dropped when it is
        // destroyed. They record the indicator as lit or idle, and the running flag as "timer
        // running" or "timer running off", in the same list and order as every other event.
        QObject::connect(&scheduler, &TimerScheduler::indicatorChanged, &scheduler,
                         [this](bool lit) { events << (lit ? QStringLiteral("lit") : QStringLiteral("idle")); });
        QObject::connect(&scheduler, &TimerScheduler::timerRunningChanged, &scheduler, [this](bool on) {
            events << (on ? QStringLiteral("timer running") : QStringLiteral("timer running off"));
        });
    }
    // "Sound on Timer start" and "Sound on each command in macro".
    void setStartSound(bool on)
    {
        SettingKeys::TimerTsound.write(settings, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void setEachSound(bool on)
    {
        SettingKeys::TimerMsound.write(settings, on ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A macro file in the program folder; returns its bare name.
    QString macro(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(env.programFolder()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return name;
    }
    // The time is set before the entry is switched on, because an entry without a start time
    // cannot be enabled.
    void setTimer(int index, const QString &name, const QString &startTime = kStart)
    {
        table.setMacroName(index, name);
        table.setStartTime(index, startTime);
        table.setEnabled(index, true);
    }
    // The loop entry needs only a macro name and its On box; it has no start time.
    void setLoop(const QString &name)
    {
        table.setMacroName(TimerTable::Loop, name);
        table.setEnabled(TimerTable::Loop, true);
    }
    // Ends the loop at the pause of its n-th pass, as a user unchecking its On would.
    void stopLoopInPass(int pass)
    {
        // "wait 1.05" is the pause a loop pass logs after its commands, as the loop rows of
        // runUsesItsPlayer show. Wakes count every run since the fixture was built, so in a test
        // that already ran, the pass number includes those earlier runs.
        waiter.onWait = [this, pass] {
            if (events.last() == u"wait 1.05" && events.count(QStringLiteral("wake")) >= pass)
                table.setEnabled(TimerTable::Loop, false);
        };
    }
    // Keeps only the events that match the pattern, in their order, so a test can check sends and
    // sounds while ignoring waits and indicator changes.
    QStringList only(const QString &pattern) const { return events.filter(QRegularExpression(pattern)); }
    // Every run, whether a timer, a list play or a loop pass, begins with a "wake" event, so this
    // counts runs.
    int runs() const { return int(events.count(QStringLiteral("wake"))); }
    // Looks up one of the scheduler's QTimer children by object name. The tests below expect
    // Timer1 to be active from construction, Tmr0 to Tmr5 to follow the master switch, and Tmr6 to
    // follow the loop's On box.
    bool sourceActive(const char *name) const { return scheduler.findChild<QTimer *>(QLatin1String(name))->isActive(); }

    TestEnvironment env;
    TimerTable table{env.programFolder()};
    TimerLog log;
    QStringList events;
    RecordingSender sender{events};
    LoggingWaiter waiter{events};
    // The clock starts on Monday at the start time, so a tick made without setting the clock is
    // exactly due.
    SettableClock clock{QDateTime(kMonday, kSevenPm)};
    MemorySettingsStore settings;
    LoggingSoundPlayer player{events, {{QStringLiteral("tmrstart.wav"), QStringLiteral("start sound")},
                                       {QStringLiteral("tick.wav"), QStringLiteral("sound")}}};
    EventSounds sounds{TrbSounds, settings, player, env.programFolder()};
    // Built last and holding references to every member above, which therefore outlive it, since
    // members are destroyed in reverse order.
    TimerScheduler scheduler{table, log, sender, waiter, clock, sounds, settings};
};

} // namespace

// Each slot with a _data partner runs once per row that partner adds. QTest calls the slots in
// declaration order, and each slot builds its own Fixture, so no state carries over between them.
class TestTimerScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockShowsTimeAndDay_data();
    void clockShowsTimeAndDay();
    void firesWhenDue_data();
    void firesWhenDue();
    void firesOncePerRun_data();
    void firesOncePerRun();
    void masterSwitchLogsAndDrivesTheSixSources();
    void sourcesDriveTheTicks();
    void masterOffLeavesTheLoopLooping();
    void runWritesItsTexts_data();
    void runWritesItsTexts();
    void runUsesItsPlayer_data();
    void runUsesItsPlayer();
    void soundsOfARun_data();
    void soundsOfARun();
    void nestedRunCompletesInsideTheFirst();
    void aTickIsNotHandledInsideItsOwnRun_data();
    void aTickIsNotHandledInsideItsOwnRun();
    void missingMacroIsLoggedOnceAndStaysOn_data();
    void missingMacroIsLoggedOnceAndStaysOn();
    void uncheckingTheLoopStopsBeforeTheNextCommand();
    void loopStopsForTheDayAndStartsAgainByItself_data();
    void loopStopsForTheDayAndStartsAgainByItself();
    void missingLoopMacroSwitchesTheLoopOff_data();
    void missingLoopMacroSwitchesTheLoopOff();
    void stopEndsTheLoopAndKeepsEverySourceStopped();
    void sunTimerFiresOnceAtItsStart_data();
    void sunTimerFiresOnceAtItsStart();
    void aDayWithoutTheSunEventIsLoggedOnce();
    void aLocationSetLaterCounts();
    void runCutShortSaysWhereItStopped_data();
    void runCutShortSaysWhereItStopped();
    void loopHaltsWhereItsMacroStops();
    void listPlayCutShortIsToldOnce();
    void reloadKeepsOncePerRunAndFollowsTheLoop_data();
    void reloadKeepsOncePerRunAndFollowsTheLoop();
};

// The day flag is "1" from Monday to Friday and "0" on the weekend. The rows also pin the 12-hour
// display at noon (12 PM) and at midnight (12 AM).
void TestTimerScheduler::clockShowsTimeAndDay_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("clockText");
    QTest::addColumn<QString>("dayFlag");
    QTest::newRow("Monday evening") << QDateTime(kMonday, QTime(19, 5, 9)) << "7:05:09 PM" << "1";
    QTest::newRow("Friday noon") << QDateTime(kFriday, QTime(12, 0, 0)) << "12:00:00 PM" << "1";
    QTest::newRow("Saturday midnight") << QDateTime(kSaturday, QTime(0, 0, 0)) << "12:00:00 AM" << "0";
    QTest::newRow("Sunday morning") << QDateTime(kSunday, QTime(9, 30, 0)) << "9:30:00 AM" << "0";
}

void TestTimerScheduler::clockShowsTimeAndDay()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, clockText);
    QFETCH(QString, dayFlag);
    Fixture f;
    // clockTick reads the settable clock, so the shown text follows the set time and not the real
    // one.
    f.clock.set(now.date(), now.time());
    f.scheduler.clockTick();
    QCOMPARE(f.scheduler.clockText(), clockText);
    QCOMPARE(f.scheduler.dayFlag(), dayFlag);
}

// A timer is due from its start second up to, but not including, five seconds later. So 4.9 s late
// fires, 5 s late does not, and 0.1 s early does not.
void TestTimerScheduler::firesWhenDue_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<bool>("weekdaysOnly");
    QTest::addColumn<bool>("weekendsOnly");
    QTest::addColumn<bool>("fires");

    const QDateTime monday(kMonday, kSevenPm);
    const QDateTime saturday(kSaturday, kSevenPm);
    QTest::newRow("12-hour start time, that second") << monday << kStart << false << false << true;
    QTest::newRow("24-hour start time fires too") << monday << "19:05:00" << false << false << true;
    QTest::newRow("a tick 3 s late still fires") << monday.addSecs(3) << kStart << false << false << true;
    QTest::newRow("4.9 s late still fires") << monday.addMSecs(4900) << kStart << false << false << true;
    QTest::newRow("5 s late is too late") << monday.addSecs(5) << kStart << false << false << false;
    QTest::newRow("a tenth early is not yet") << monday.addMSecs(-100) << kStart << false << false << false;
    QTest::newRow("AM is not PM") << monday.addSecs(-12 * 3600) << kStart << false << false << false;
    QTest::newRow("no time, never") << monday << "" << false << false << false;
    // With neither day box checked, the timer runs on every day.
    QTest::newRow("neither box, Saturday") << saturday << kStart << false << false << true;
    QTest::newRow("M-F on Monday") << monday << kStart << true << false << true;
    QTest::newRow("M-F not on Saturday") << saturday << kStart << true << false << false;
    QTest::newRow("S-S on Saturday") << saturday << kStart << false << true << true;
    QTest::newRow("S-S not on Monday") << monday << kStart << false << true << false;
    // The start is 11:59:58 PM Friday, and a tick at 12:00:01 AM Saturday is three seconds late,
    // inside the window. It fires although Saturday is not a weekday, so the day rule is checked
    // against the day the start time fell on.
    QTest::newRow("Friday 11:59:58 PM M-F, first tick after midnight")
        << QDateTime(kSaturday, QTime(0, 0, 1)) << "11:59:58 PM" << true << false << true;
}

void TestTimerScheduler::firesWhenDue()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, startTime);
    QFETCH(bool, weekdaysOnly);
    QFETCH(bool, weekendsOnly);
    QFETCH(bool, fires);
    Fixture f;
    f.setTimer(0, f.macro(QStringLiteral("a.cro"), kLineA), QStringLiteral("7:05:00 PM"));
    // Set after switching on: an entry without a time cannot be switched on.
    f.table.setStartTime(0, startTime);
    f.table.setWeekdaysOnly(0, weekdaysOnly);
    f.table.setWeekendsOnly(0, weekendsOnly);
    // The master switch must be on for a start-time timer to fire; masterOffLeavesTheLoopLooping
    // shows ticks are ignored while it is off.
    f.scheduler.setMasterOn(true);
    f.clock.set(now.date(), now.time());
    // One direct tick, so runs() is 1 exactly when the row expects a run.
    f.scheduler.timerTick(0);
    QCOMPARE(f.runs(), fires ? 1 : 0);
}

// Offsets are milliseconds from Monday 7:05:00 PM, and each row gives how many of its ticks may
// start a run.
void TestTimerScheduler::firesOncePerRun_data()
{
    QTest::addColumn<QList<int>>("ticksMs");
    QTest::addColumn<QString>("startTimeAfterFirstTick");
    QTest::addColumn<int>("runs");

    constexpr int day = 24 * 3600 * 1000;
    QTest::newRow("every tick of the tolerance after a short run")
        << QList<int>{0, 0, 250, 500, 1000, 3000, 4900} << QString() << 1;
    QTest::newRow("a late first tick, then more") << QList<int>{3000, 3250, 4750} << QString() << 1;
    // Ticks at 0, 2 s, -1 s, 0 and 0.5 s: moving the clock back into the window does not repeat a
    // run already made.
    QTest::newRow("the clock set back over the start time") << QList<int>{0, 2000, -1000, 0, 500} << QString() << 1;
    // The offsets day and day + 250 land on Tuesday's start time, which is a new day's run, so the
    // count is 2.
    QTest::newRow("the next day again") << QList<int>{0, 1000, day, day + 250} << QString() << 2;
    QTest::newRow("start time moved later, runs again") << QList<int>{0, 10000} << "7:05:10 PM" << 2;
    // After the run at 7:05:00, the start becomes 7:04:59. The tick at 7:05:00.5 is inside the new
    // window but in the second that already ran, so it is held back. In the next row, the tick at
    // 7:05:01 runs.
    QTest::newRow("start time moved back, never twice in one second")
        << QList<int>{0, 500} << "7:04:59 PM" << 1;
    QTest::newRow("start time moved back, the next second runs") << QList<int>{0, 500, 1000} << "7:04:59 PM" << 2;
}

void TestTimerScheduler::firesOncePerRun()
{
    QFETCH(QList<int>, ticksMs);
    QFETCH(QString, startTimeAfterFirstTick);
    QFETCH(int, runs);
    Fixture f;
    f.setTimer(0, f.macro(QStringLiteral("a.cro"), kLineA));
    f.scheduler.setMasterOn(true);
    const QDateTime start(kMonday, kSevenPm);
    for (qsizetype i = 0; i < ticksMs.size(); ++i) {
        const QDateTime now = start.addMSecs(ticksMs[i]);
        f.clock.set(now.date(), now.time());
        f.scheduler.timerTick(0);
        // The start time changes only after the first tick has already run at 7:05:00.
        if (i == 0 && !startTimeAfterFirstTick.isEmpty())
            f.table.setStartTime(0, startTimeAfterFirstTick);
    }
    QCOMPARE(f.runs(), runs);
}

void TestTimerScheduler::masterSwitchLogsAndDrivesTheSixSources()
{
    Fixture f;
    QSignalSpy changed(&f.scheduler, &TimerScheduler::masterChanged);
    const char *sources[] = {"Tmr0", "Tmr1", "Tmr2", "Tmr3", "Tmr4", "Tmr5"};
    // The clock source runs from construction, before any switch is touched.
    QVERIFY(f.sourceActive("Timer1"));

    // The second call is a repeat: the log gets one entry and masterChanged fires once for it.
    f.scheduler.setMasterOn(true);
    f.scheduler.setMasterOn(true);
    QCOMPARE(f.log.text(), QStringLiteral("\r\nMaster Timer Enabled \r\n\t7:05:00 PM\r\n"));
    for (const char *source : sources)
        QVERIFY2(f.sourceActive(source), source);
    QVERIFY2(!f.sourceActive("Tmr6"), "the master switch leaves the loop alone");

    f.log.clear();
    // Sixty-one seconds on from 7:05:00 is 7:06:01 PM, the time the disabled entry carries.
    f.clock.advanceMs(61 * 1000);
    f.scheduler.setMasterOn(false);
    QCOMPARE(f.log.text(), QStringLiteral("\r\nMaster Timer Disabled \r\n\t7:06:01 PM\r\n"));
    for (const char *source : sources)
        QVERIFY2(!f.sourceActive(source), source);
    QCOMPARE(QList<QList<QVariant>>(changed), (QList<QList<QVariant>>{{true}, {false}}));
}

void TestTimerScheduler::sourcesDriveTheTicks()
{
    Fixture f;
    // Timer 4 (index 3) and the loop both have work to do. Nothing below calls a tick, so any run
    // must come from the scheduler's own QTimer sources.
    f.setTimer(3, f.macro(QStringLiteral("a.cro"), kLineA));
    f.setLoop(f.macro(QStringLiteral("cams.cro"), kLineB));
    f.stopLoopInPass(1);
    f.scheduler.setMasterOn(true);
    // 7:05:01 is one second into Timer 4's window, so its first real tick is due.
    f.clock.set(kMonday, QTime(19, 5, 1));
    // A few real ticks of 250 ms; the time of day stays the settable clock's.
    QTRY_COMPARE_WITH_TIMEOUT(f.scheduler.clockText(), QStringLiteral("7:05:01 PM"), 2000);
    // Which of the two sources comes first is the event loop's choice.
    QTRY_COMPARE_WITH_TIMEOUT(f.runs(), 2, 2000);
    // One timer run sends kSendA once, and one loop pass sends its command twice, so two runs give
    // one kSendA and two kSendB.
    QCOMPARE(f.events.count(kSendA), 1);
    QCOMPARE(f.events.count(kSendB), 2);
}

void TestTimerScheduler::masterOffLeavesTheLoopLooping()
{
    Fixture f;
    f.setTimer(0, f.macro(QStringLiteral("a.cro"), kLineA));
    f.setLoop(f.macro(QStringLiteral("cams.cro"), kLineB));
    // Enabling the loop starts Tmr6 even with the master switch off.
    QVERIFY(f.sourceActive("Tmr6"));
    f.stopLoopInPass(2);

    f.scheduler.timerTick(0);
    QCOMPARE(f.runs(), 0);
    // A single loopTick keeps making passes until the loop is switched off, here at the pause of
    // the second pass, so this one call accounts for both runs.
    f.scheduler.loopTick();
    QCOMPARE(f.runs(), 2);
    // Neither the ignored timer tick nor the loop passes write anything to the log text.
    QVERIFY(f.log.text().isEmpty());
    QVERIFY(!f.sourceActive("Tmr6"));
}

// Each row checks two log lines and two pane states: "...running!" while the run goes on, then
// start and end times with the Ended colour. Indexes 0 and 5 are the first and last start-time
// timers.
void TestTimerScheduler::runWritesItsTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("logText");
    QTest::addColumn<QString>("runningPane");
    QTest::addColumn<QString>("endedPane");

    QTest::newRow("Timer 1") << 0
                             << "\r\nTimer 1 : (hall.cro)\r\n\t: T1 Started at 7:05:00 PM\r\n"
                                "\r\n\t: T1 Ended at 7:05:03 PM\r\n"
                             << "Timer 1 : (hall.cro)\r\n\t: T1 Started 7:05:00 PM ...running!"
                             << "Timer 1 : (hall.cro)\r\n     : Started 7:05:00 PM: Ended 7:05:03 PM";
    QTest::newRow("Timer 6") << 5
                             << "\r\nTimer 6 : (hall.cro)\r\n\t: T6 Started at 7:05:00 PM\r\n"
                                "\r\n\t: T6 Ended at 7:05:03 PM\r\n"
                             << "Timer 6 : (hall.cro)\r\n\t: T6 Started 7:05:00 PM ...running!"
                             << "Timer 6 : (hall.cro)\r\n     : Started 7:05:00 PM: Ended 7:05:03 PM";
}

void TestTimerScheduler::runWritesItsTexts()
{
    QFETCH(int, index);
    QFETCH(QString, logText);
    QFETCH(QString, runningPane);
    QFETCH(QString, endedPane);
    Fixture f;
    f.setTimer(index, f.macro(QStringLiteral("hall.cro"), kLineA));
    f.scheduler.setMasterOn(true);
    f.log.clear();
    TimerLog::Pane duringRun;
    // Runs at each pause of the run: it copies the pane, then moves the clock one second. A
    // one-command timer run pauses three times (see runUsesItsPlayer), so it ends at 7:05:03 PM.
    f.waiter.onWait = [&] {
        duringRun = f.log.pane(index);
        f.clock.advanceMs(1000);
    };
    f.scheduler.timerTick(index);
    QCOMPARE(f.log.text(), logText);
    QCOMPARE(duringRun.text, runningPane);
    QCOMPARE(duringRun.colour, TimerLog::Running);
    QCOMPARE(f.log.pane(index).text, endedPane);
    QCOMPARE(f.log.pane(index).colour, TimerLog::Ended);
}

// Each row lists the full event order of one run. A timer run wraps its commands in the start
// sound and the running flag, a list play sounds each command instead, and a loop pass sends each
// command twice. With flash on, the loop's indicator goes lit and idle around the sends; with it
// off, no indicator events appear.
void TestTimerScheduler::runUsesItsPlayer_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QByteArray>("pause");
    QTest::addColumn<QStringList>("expected");

    const QString send = QStringLiteral("send 0110000000000000");
    QTest::newRow("timer run: 0.20 waits 0.16, label on meanwhile")
        << "timer" << false << QByteArray("0.20")
        << QStringList{"start sound", "timer running", "wake", "wait 0.05", "lit", send, "wait 0.05",
                       "idle", "wait 0.16", "return", "timer running off"};
    QTest::newRow("list play: no label") << "list" << false << QByteArray("0.20")
                                         << QStringList{"wake", "wait 0.05", "sound", "lit", send, "wait 0.05",
                                                        "idle", "wait 0.16", "return"};
    QTest::newRow("loop pass, flash on: 1.50 waits 1.05")
        << "loop" << true << QByteArray("1.50")
        << QStringList{"wake", "wait 1", "lit", send, "wait 0.2", "idle", send, "wait 0.1", "lit", "wait 0.2",
                       "idle", "wait 1.05", "return"};
    QTest::newRow("loop pass, flash off: no light")
        << "loop" << false << QByteArray("1.50")
        << QStringList{"wake", "wait 1", send, "wait 0.2", send, "wait 0.1", "wait 0.2", "wait 1.05", "return"};
}

void TestTimerScheduler::runUsesItsPlayer()
{
    QFETCH(QString, how);
    QFETCH(bool, flash);
    QFETCH(QByteArray, pause);
    QFETCH(QStringList, expected);
    Fixture f;
    // The macro is a single line: sixteen digits followed by the row's pause text.
    const QString name = f.macro(QStringLiteral("m.cro"), "\"0110000000000000" + pause + "\"\r\n");
    // Only the loop rows change with this flag; the timer and list rows expect lit and idle even
    // with it off.
    f.table.setFlashMainWindow(flash);
    if (how == u"timer") {
        f.setTimer(0, name);
        f.scheduler.setMasterOn(true);
        f.scheduler.timerTick(0);
    } else if (how == u"list") {
        f.scheduler.playFromList(name);
    } else {
        f.setLoop(name);
        f.stopLoopInPass(1);
        f.scheduler.loopTick();
    }
    QCOMPARE(f.events, expected);
}

void TestTimerScheduler::soundsOfARun_data()
{
    QTest::addColumn<int>("index"); // -1: played from the macro list
    QTest::addColumn<bool>("startSound");
    QTest::addColumn<bool>("eachSound");
    QTest::addColumn<QStringList>("expected");

    // With the start sound on, the first command's own sound is left out. Timer 2 hears the start
    // sound twice and Timer 1 once, and a list play never plays the start sound.
    QTest::newRow("Timer 1: one start sound, first command quiet")
        << 0 << true << true << QStringList{"start sound", kSendA, "sound", kSendB};
    QTest::newRow("Timer 2: the start sound twice")
        << 1 << true << true << QStringList{"start sound", "start sound", kSendA, "sound", kSendB};
    QTest::newRow("start sound off: every command sounds")
        << 0 << false << true << QStringList{"sound", kSendA, "sound", kSendB};
    QTest::newRow("command sound off") << 1 << true << false << QStringList{"start sound", "start sound", kSendA, kSendB};
    QTest::newRow("from the list: every command sounds")
        << -1 << true << true << QStringList{"sound", kSendA, "sound", kSendB};
}

void TestTimerScheduler::soundsOfARun()
{
    QFETCH(int, index);
    QFETCH(bool, startSound);
    QFETCH(bool, eachSound);
    QFETCH(QStringList, expected);
    Fixture f;
    f.setStartSound(startSound);
    f.setEachSound(eachSound);
    const QString name = f.macro(QStringLiteral("two.cro"), kLineA + kLineB);
    if (index < 0) {
        f.scheduler.playFromList(name);
    } else {
        f.setTimer(index, name);
        f.scheduler.setMasterOn(true);
        f.scheduler.timerTick(index);
    }
    // Only sounds and sends are kept, which pins both how many sounds play and where they fall
    // between the two commands.
    QCOMPARE(f.only(QStringLiteral("^(start sound|sound|send)")), expected);
}

void TestTimerScheduler::nestedRunCompletesInsideTheFirst()
{
    Fixture f;
    f.setTimer(0, f.macro(QStringLiteral("one.cro"), kLineA));
    f.setTimer(1, f.macro(QStringLiteral("two.cro"), kLineB));
    f.scheduler.setMasterOn(true);
    f.log.clear();
    bool nested = false;
    // Timer 2's tick comes while Timer 1 waits, as the event-processing wait delivers it.
    f.waiter.onWait = [&] {
        if (!nested) {
            nested = true;
            f.scheduler.timerTick(1);
            f.clock.advanceMs(1000);
        }
    };
    // Timer 1's first pause runs Timer 2 to its end before Timer 1 sends, then moves the clock one
    // second. So T2 ends at 7:05:00 and T1 at 7:05:01, and the later Timer 2 tick finds its run
    // already made.
    f.scheduler.timerTick(0);
    f.scheduler.timerTick(1);

    QCOMPARE(f.log.text(), QStringLiteral("\r\nTimer 1 : (one.cro)\r\n\t: T1 Started at 7:05:00 PM\r\n"
                                          "\r\nTimer 2 : (two.cro)\r\n\t: T2 Started at 7:05:00 PM\r\n"
                                          "\r\n\t: T2 Ended at 7:05:00 PM\r\n"
                                          "\r\n\t: T1 Ended at 7:05:01 PM\r\n"));
    // The running flag goes on and off once across both runs, because the nested run does not
    // clear it while Timer 1 is still going.
    QCOMPARE(f.only(QStringLiteral("^(wake|send|return|timer running)")),
             QStringList({"timer running", "wake", "wake", kSendB, "return", kSendA, "return",
                          "timer running off"}));
}

void TestTimerScheduler::aTickIsNotHandledInsideItsOwnRun_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("a start-time timer, due again meanwhile") << false;
    QTest::newRow("the loop timer") << true;
}

void TestTimerScheduler::aTickIsNotHandledInsideItsOwnRun()
{
    QFETCH(bool, loop);
    Fixture f;
    const QString name = f.macro(QStringLiteral("m.cro"), kLineA);
    bool ticked = false;
    if (loop) {
        f.setLoop(name);
        f.stopLoopInPass(1);
        // Keeps the stopping hook and chains it after the single nested loopTick, so the pass
        // still ends at its pause.
        const auto stopAtPause = f.waiter.onWait;
        f.waiter.onWait = [&, stopAtPause] {
            // std::exchange returns the old value, so the nested tick is sent only at the first
            // pause.
            if (!std::exchange(ticked, true))
                f.scheduler.loopTick();
            stopAtPause();
        };
        f.scheduler.loopTick();
    } else {
        f.setTimer(0, name);
        f.scheduler.setMasterOn(true);
        // Only the guard holds this tick back: the new start time is a run of its own.
        f.waiter.onWait = [&] {
            if (!std::exchange(ticked, true)) {
                f.table.setStartTime(0, QStringLiteral("7:05:01 PM"));
                f.clock.advanceMs(1000);
                f.scheduler.timerTick(0);
            }
        };
        f.scheduler.timerTick(0);
    }
    // ticked shows the nested tick was delivered, and a run count of 1 shows it was not handled.
    QVERIFY(ticked);
    QCOMPARE(f.runs(), 1);
}

void TestTimerScheduler::missingMacroIsLoggedOnceAndStaysOn_data()
{
    QTest::addColumn<bool>("nameCleared");
    QTest::addColumn<QString>("entry");
    QTest::newRow("macro file deleted")
        << false << "Timer 3 : (gone.cro)\r\n\t\r\n: ERROR (File Not Found) 7:05:00 PM\r\n\r\n";
    QTest::newRow("macro name cleared") << true
                                        << "Timer 3 : ()\r\n\t\r\n: ERROR (File Not Found) 7:05:00 PM\r\n\r\n";
}

void TestTimerScheduler::missingMacroIsLoggedOnceAndStaysOn()
{
    QFETCH(bool, nameCleared);
    QFETCH(QString, entry);
    Fixture f;
    const QString name = f.macro(QStringLiteral("gone.cro"), kLineA);
    f.setTimer(2, name);
    if (nameCleared)
        f.table.setMacroName(2, QString());
    else
        QVERIFY(QFile::remove(QDir(f.env.programFolder()).filePath(name)));
    f.scheduler.setMasterOn(true);
    f.log.clear();
    // Ticks every TickMs across the whole five-second window, so each tick would have been due.
    // The error is logged on the first tick and not again.
    for (int ms = 0; ms < 5000; ms += TimerScheduler::TickMs) {
        f.clock.set(kMonday, kSevenPm.addMSecs(ms));
        f.scheduler.timerTick(2);
    }
    QCOMPARE(f.log.text(), entry);
    QVERIFY(f.events.isEmpty());
    // The entry keeps its On box even though its macro cannot be found.
    QVERIFY(f.table.entry(2).enabled);
}

void TestTimerScheduler::uncheckingTheLoopStopsBeforeTheNextCommand()
{
    Fixture f;
    f.setLoop(f.macro(QStringLiteral("cams.cro"), kLineA + kLineB));
    TimerLog::Pane duringPass;
    f.waiter.onWait = [&] {
        if (f.events.last() == u"wait 1.05") {
            duringPass = f.log.pane(TimerTable::Loop);
            f.clock.advanceMs(2000);
            f.table.setEnabled(TimerTable::Loop, false);
        }
    };
    f.scheduler.loopTick();

    QCOMPARE(duringPass.text, QStringLiteral("Loop Timer : (cams.cro)\r\n\t: Loop Started 7:05:00 PM ...running!"));
    QCOMPARE(duringPass.colour, TimerLog::Running);
    QCOMPARE(f.only(QStringLiteral("^(wake|send|return)")), QStringList({"wake", kSendA, kSendA}));
    QCOMPARE(f.log.pane(TimerTable::Loop).text,
             QStringLiteral("Loop Timer : (cams.cro)\r\n     : Started 7:05:00 PM: Halted 7:05:02 PM"));
    QCOMPARE(f.log.pane(TimerTable::Loop).colour, TimerLog::Ended);
    QVERIFY(!f.sourceActive("Tmr6"));
}

// runningDay is the last day inside the rule, stopDay the first outside it, stillStoppedDay a
// later day outside it, and againDay the next day back inside it. The S-S row moves a week on for
// the last two.
void TestTimerScheduler::loopStopsForTheDayAndStartsAgainByItself_data()
{
    QTest::addColumn<bool>("weekdaysOnly");
    QTest::addColumn<QDate>("runningDay");
    QTest::addColumn<QDate>("stopDay");
    QTest::addColumn<QDate>("stillStoppedDay");
    QTest::addColumn<QDate>("againDay");
    QTest::addColumn<QString>("stopText");

    QTest::newRow("M-F: stops on Saturday, again on Monday")
        << true << kFriday << kSaturday << kSunday << kMonday
        << "Loop Timer : (cams.cro)\r\n     Set for Weekdays only: Stopped for Weekend ";
    QTest::newRow("S-S: stops on Monday, again on Saturday")
        << false << kSunday << kMonday << kFriday.addDays(7) << kSaturday.addDays(7)
        << "Loop Timer : (cams.cro)\r\n     Set for Weekends only: Stopped for Weekdays ";
}

void TestTimerScheduler::loopStopsForTheDayAndStartsAgainByItself()
{
    QFETCH(bool, weekdaysOnly);
    QFETCH(QDate, runningDay);
    QFETCH(QDate, stopDay);
    QFETCH(QDate, stillStoppedDay);
    QFETCH(QDate, againDay);
    QFETCH(QString, stopText);
    Fixture f;
    f.setLoop(f.macro(QStringLiteral("cams.cro"), kLineA));
    f.table.setWeekdaysOnly(TimerTable::Loop, weekdaysOnly);
    f.table.setWeekendsOnly(TimerTable::Loop, !weekdaysOnly);

    // Midnight passes during the first pass; the loop ends when the pass does.
    f.clock.set(runningDay, QTime(23, 59, 59));
    // Every pause of the first pass moves the clock to 12:00:01 AM on stopDay, so the pass ends on
    // a day outside the rule.
    f.waiter.onWait = [&] { f.clock.set(stopDay, QTime(0, 0, 1)); };
    f.scheduler.loopTick();
    QCOMPARE(f.runs(), 1);
    QCOMPARE(f.log.pane(TimerTable::Loop).text, stopText);
    QCOMPARE(f.log.pane(TimerTable::Loop).colour, TimerLog::Ended);
    // When stopped for the day, the loop keeps Tmr6 running, so a later tick can start it again by
    // itself.
    QVERIFY(f.sourceActive("Tmr6"));

    // With the hook cleared, a tick on a day still outside the rule makes no run.
    f.waiter.onWait = nullptr;
    f.clock.set(stillStoppedDay, QTime(12, 0, 0));
    f.scheduler.loopTick();
    QCOMPARE(f.runs(), 1);

    f.clock.set(againDay, QTime(0, 0, 0));
    // The earlier pass already logged one wake, so stopping in pass 2 ends the loop at the first
    // pause of today's first pass. With no clock hook, both of its times read 12:00:00 AM.
    f.stopLoopInPass(2);
    f.scheduler.loopTick();
    QCOMPARE(f.runs(), 2);
    QCOMPARE(f.log.pane(TimerTable::Loop).text,
             QStringLiteral("Loop Timer : (cams.cro)\r\n     : Started 12:00:00 AM: Halted 12:00:00 AM"));
}

void TestTimerScheduler::missingLoopMacroSwitchesTheLoopOff_data()
{
    QTest::addColumn<bool>("nameCleared");
    QTest::addColumn<QString>("paneText");
    QTest::newRow("macro file deleted: halted")
        << false << "Loop Timer : (cams.cro)\r\n     : Started 7:05:00 PM: Halted 7:05:00 PM";
    QTest::newRow("macro name cleared: switched off, pane untouched") << true << "";
}

void TestTimerScheduler::missingLoopMacroSwitchesTheLoopOff()
{
    QFETCH(bool, nameCleared);
    QFETCH(QString, paneText);
    Fixture f;
    const QString name = f.macro(QStringLiteral("cams.cro"), kLineA);
    f.setLoop(name);
    if (nameCleared)
        f.table.setMacroName(TimerTable::Loop, QString());
    else
        QVERIFY(QFile::remove(QDir(f.env.programFolder()).filePath(name)));
    // Whether the file was deleted or the name cleared, nothing is sent, the loop is unchecked and
    // Tmr6 stops. Only a deleted file leaves a Started/Halted pane.
    f.scheduler.loopTick();
    QVERIFY(f.events.isEmpty());
    QVERIFY(!f.table.entry(TimerTable::Loop).enabled);
    QVERIFY(!f.sourceActive("Tmr6"));
    QCOMPARE(f.log.pane(TimerTable::Loop).text, paneText);
}

void TestTimerScheduler::stopEndsTheLoopAndKeepsEverySourceStopped()
{
    Fixture f;
    f.setLoop(f.macro(QStringLiteral("cams.cro"), kLineA + kLineB));
    f.waiter.onWait = [&] {
        if (f.events.last() == u"wait 1.05")
            f.scheduler.stop();
    };
    f.scheduler.loopTick();
    QCOMPARE(f.only(QStringLiteral("^(wake|send|return)")), QStringList({"wake", kSendA, kSendA}));

    // After stop(), switching the master on and toggling the loop's On box start none of the
    // sources, the clock source included.
    f.scheduler.setMasterOn(true);
    f.table.setEnabled(TimerTable::Loop, false);
    f.table.setEnabled(TimerTable::Loop, true);
    for (const char *source : {"Timer1", "Tmr0", "Tmr5", "Tmr6"})
        QVERIFY2(!f.sourceActive(source), source);
}

// Each row cuts a Timer 2 run short: at a line that is not a command, at a line with more text
// after its closing quote, or at a file that cannot be opened. The run is logged as Stopped, never
// Ended, with the error in the log text and the line or reason in the pane.
void TestTimerScheduler::runCutShortSaysWhereItStopped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("stopEntry");
    QTest::addColumn<QString>("pane");

    const QString started = QStringLiteral("\r\nTimer 2 : (hall.cro)\r\n\t: T2 Started at 7:05:00 PM\r\n");
    QTest::newRow("bad line 3: two commands sent, the stop logged with its line")
        << (kLineA + kLineB + "\"0110000x000000000001\"\r\n") << false << QStringList{kSendA, kSendB}
        << started + "\r\n\t: T2 Stopped at 7:05:07 PM\r\n\t: ERROR (line 3: \"0110000x000000000001\" is not a macro "
                     "command (16 binary digits, then the pause in seconds)) \r\n"
        << "Timer 2 : (hall.cro)\r\n     : Started 7:05:00 PM: Stopped 7:05:07 PM (line 3)";
    QTest::newRow("more after the closing quote of line 2")
        << (kLineA + "\"01100000001000000001\" \"01100000000000000001\"\r\n") << false << QStringList{kSendA}
        << started + "\r\n\t: T2 Stopped at 7:05:04 PM\r\n\t: ERROR (line 2: more than blanks after the closing "
                     "quote: \"01100000001000000001\" \"01100000000000000001\") \r\n"
        << "Timer 2 : (hall.cro)\r\n     : Started 7:05:00 PM: Stopped 7:05:04 PM (line 2)";
    QTest::newRow("a file that cannot be read") << kLineA << true << QStringList{}
                                                << started + "\r\n\t: T2 Stopped at 7:05:00 PM\r\n\t: ERROR (file "
                                                             "unreadable: Permission denied) \r\n"
                                                << "Timer 2 : (hall.cro)\r\n     : Started 7:05:00 PM: Stopped 7:05:00 "
                                                   "PM (file unreadable)";
}

void TestTimerScheduler::runCutShortSaysWhereItStopped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, sent);
    QFETCH(QString, stopEntry);
    QFETCH(QString, pane);
    Fixture f;
    const QString name = f.macro(QStringLiteral("hall.cro"), bytes);
    if (unreadable) {
        // The superuser can read the file whatever its permissions, so the unreadable case cannot
        // be set up and is skipped.
        if (::geteuid() == 0)
            QSKIP("the superuser reads any file");
        // Leaving only the owner's write permission means the file cannot be opened for reading.
        QVERIFY(QFile::setPermissions(QDir(f.env.programFolder()).filePath(name), QFileDevice::WriteOwner));
    }
    f.setTimer(1, name);
    f.scheduler.setMasterOn(true);
    f.log.clear();
    // One second passes per pause, so each stop time counts the pauses made before the run was cut
    // short.
    f.waiter.onWait = [&] { f.clock.advanceMs(1000); };
    f.scheduler.timerTick(1);

    QCOMPARE(f.only(QStringLiteral("^send")), sent);
    QVERIFY2(!f.log.text().contains(QStringLiteral("Ended")), qPrintable(f.log.text()));
    QCOMPARE(f.log.text(), stopEntry);
    QCOMPARE(f.log.pane(1).text, pane);
    QCOMPARE(f.log.pane(1).colour, TimerLog::Ended);
    // A cut-short run still clears the running flag, and its entry stays switched on.
    QCOMPARE(f.events.filter(QStringLiteral("timer running")).last(), QStringLiteral("timer running off"));
    QVERIFY(f.table.entry(1).enabled);
}

void TestTimerScheduler::loopHaltsWhereItsMacroStops()
{
    Fixture f;
    f.setLoop(f.macro(QStringLiteral("cams.cro"), kLineA + "\"0110000000000000\"\r\n\"bad\"\r\n"));
    f.waiter.onWait = [&] { f.clock.advanceMs(1000); };
    f.scheduler.loopTick();

    // One pass up to the bad line, not the same first commands over and over.
    QCOMPARE(f.runs(), 1);
    // Two good lines, each sent twice in a loop pass, give four kSendA before the bad line ends
    // the pass and switches the loop off.
    QCOMPARE(f.only(QStringLiteral("^send")), QStringList({kSendA, kSendA, kSendA, kSendA}));
    QVERIFY(!f.table.entry(TimerTable::Loop).enabled);
    QCOMPARE(f.log.text(), QStringLiteral("\r\nLoop Timer : (cams.cro)\r\n\t: Loop Halted at 7:05:09 PM\r\n\t: ERROR "
                                          "(line 3: \"bad\" is not a macro command (16 binary digits, then the "
                                          "pause in seconds)) \r\n"));
    QCOMPARE(f.log.pane(TimerTable::Loop).text,
             QStringLiteral("Loop Timer : (cams.cro)\r\n     : Started 7:05:00 PM: Halted 7:05:09 PM (line 3)"));
    QCOMPARE(f.log.pane(TimerTable::Loop).colour, TimerLog::Ended);
}

void TestTimerScheduler::listPlayCutShortIsToldOnce()
{
    QStringList told;
    Fixture f;
    TimerScheduler &scheduler = f.scheduler;
    QObject::connect(&scheduler, &TimerScheduler::listPlayFailed, &scheduler,
                     [&](const QString &message) { told << message; });
    scheduler.playFromList(f.macro(QStringLiteral("hall.cro"), kLineA + "\"01100000x01000000001\"\r\n"));
    QCOMPARE(f.only(QStringLiteral("^send")), QStringList{kSendA});
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("hall.cro stopped at line 2")), qPrintable(told.first()));
    QCOMPARE(f.log.text(), QString());

    // A later good play emits nothing, so the earlier failure is not reported again.
    scheduler.playFromList(f.macro(QStringLiteral("good.cro"), kLineA));
    QCOMPARE(told.size(), 1);
}

void TestTimerScheduler::reloadKeepsOncePerRunAndFollowsTheLoop_data()
{
    QTest::addColumn<QString>("startTimeInFiles");
    QTest::addColumn<bool>("loopInFiles");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("pane");
    // Read again just after its run: the same run does not come again.
    QTest::newRow("same time") << kStart << false << 1 << QStringLiteral("Set For Everyday at 7:05:00 PM");
    // With 7:05:03 PM read from the files, the tick at second 3 starts a new run, making two.
    QTest::newRow("a later time") << QStringLiteral("7:05:03 PM") << false << 2
                                  << QStringLiteral("Set For Everyday at 7:05:03 PM");
    // Switching the loop on in the files starts Tmr6 after the reload, while the timer still does
    // not run twice.
    QTest::newRow("loop switched on") << kStart << true << 1 << QStringLiteral("Set For Everyday at 7:05:00 PM");
}

void TestTimerScheduler::reloadKeepsOncePerRunAndFollowsTheLoop()
{
    QFETCH(QString, startTimeInFiles);
    QFETCH(bool, loopInFiles);
    QFETCH(int, runs);
    QFETCH(QString, pane);
    Fixture f;
    const QString macro = f.macro(QStringLiteral("a.cro"), kLineA);
    f.setTimer(0, macro);
    f.scheduler.setMasterOn(true);
    f.scheduler.timerTick(0);
    QCOMPARE(f.runs(), 1);

    // A second table on the same folder is filled in and saved to disk, so the reload reads values
    // that can differ from those in f.table.
    TimerTable files(f.env.programFolder());
    files.setMacroName(0, macro);
    files.setStartTime(0, startTimeInFiles);
    files.setEnabled(0, true);
    files.setMacroName(TimerTable::Loop, macro);
    files.setEnabled(TimerTable::Loop, loopInFiles);
    QVERIFY(TimerFiles::save(files));
    // The reload happens one second after the run, at 7:05:01 PM, which is the time the banner
    // shows.
    f.clock.set(kMonday, kSevenPm.addSecs(1));
    const TimerStarts starts(f.settings);
    TimerReload reload(f.table, f.log, f.clock, starts);
    // The test expects reload() to return no value here. The reload also rewrites the pane and
    // appends the Timers Read Again banner with Monday's date text.
    QCOMPARE(reload.reload(), std::nullopt);
    QVERIFY2(f.log.pane(0).text.contains(pane), qPrintable(f.log.pane(0).text));
    QVERIFY(f.log.text().endsWith(QStringLiteral("\r\n=========* Timers Read Again *=========\r\n")
                                  + TimerLogFile::dateText(kMonday) + QStringLiteral(" at 7:05:01 PM\r\n")));
    QCOMPARE(f.sourceActive("Tmr6"), loopInFiles);

    // Ticks at 7:05:02 to 7:05:04 all fall inside the original window, and those at seconds 3 and
    // 4 also fall inside a 7:05:03 window.
    for (int second = 2; second <= 4; ++second) {
        f.clock.set(kMonday, kSevenPm.addSecs(second));
        f.scheduler.timerTick(0);
    }
    QCOMPARE(f.runs(), runs);
}

void TestTimerScheduler::sunTimerFiresOnceAtItsStart_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("weekdaysOnly");
    QTest::addColumn<QList<int>>("ticksMs");
    QTest::addColumn<int>("runs");

    // Offsets are milliseconds from the planned start. These ticks fall before, at and after it,
    // up to a minute later, so the timer must run once and only inside the five-second window; 5 s
    // and 9 s late miss it.
    const QList<int> around{-1000, -250, 0, 250, 1000, 4750, 60000};
    QTest::newRow("every tick around the start") << kMonday << false << around << 1;
    QTest::newRow("a late first tick is caught up") << kMonday << false << QList<int>{3000, 3250} << 1;
    QTest::newRow("too late for the day") << kMonday << false << QList<int>{5000, 9000} << 0;
    QTest::newRow("a weekday timer on a Saturday") << kSaturday << true << around << 0;
    QTest::newRow("a weekday timer on a Friday") << kFriday << true << around << 1;
}

void TestTimerScheduler::sunTimerFiresOnceAtItsStart()
{
    QFETCH(QDate, day);
    QFETCH(bool, weekdaysOnly);
    QFETCH(QList<int>, ticksMs);
    QFETCH(int, runs);

    Fixture f;
    QString error;
    QVERIFY(Location::write(f.settings, QStringLiteral("51.4769"), QStringLiteral("-0.0005"), &error));
    // The start time is left empty because the sun rule supplies it, and the entry is enabled only
    // after the rule is set.
    f.setTimer(0, f.macro(QStringLiteral("porch.cro"), kLineA), QString());
    // The rule's numbers come back in the start entry as "sunset +15 ±10".
    f.table.setSunRule(0, {SunRule::Sunset, 15, 10});
    f.table.setEnabled(0, true);
    f.table.setWeekdaysOnly(0, weekdaysOnly);
    f.scheduler.setMasterOn(true);
    f.clock.set(day, QTime(12, 0));
    // todaysPlan gives today's chosen time along with its earliest and latest bounds. Every tick
    // below is placed relative to that chosen time.
    const StartPlan plan = f.scheduler.todaysPlan(0);
    QVERIFY(plan.time && plan.earliest <= *plan.time && *plan.time <= plan.latest);
    for (const int ms : ticksMs) {
        f.clock.set(QDateTime(day, *plan.time).addMSecs(ms));
        f.scheduler.timerTick(0);
    }
    QCOMPARE(f.runs(), runs);
    if (runs > 0) {
        // The start entry names the rule it followed.
        QVERIFY2(QRegularExpression(QStringLiteral(": T1 Started at \\d+:\\d\\d:\\d\\d [AP]M \\(sunset \\+15 ±10\\)\r\n"))
                     .match(f.log.text())
                     .hasMatch(),
                 qPrintable(f.log.text()));
    }
    // No "Not Started" entry is written on a day that has a sunset, including the weekday timer's
    // Saturday.
    QVERIFY(!f.log.text().contains(QStringLiteral("Not Started")));
}

void TestTimerScheduler::aDayWithoutTheSunEventIsLoggedOnce()
{
    Fixture f;
    QString error;
    // Tromso: the sun does not set from late May to late July.
    QVERIFY(Location::write(f.settings, QStringLiteral("69.6492"), QStringLiteral("18.9553"), &error));
    f.setTimer(2, f.macro(QStringLiteral("porch.cro"), kLineA), QString());
    f.table.setSunRule(2, {SunRule::Sunset, 0, 0});
    f.table.setEnabled(2, true);
    f.scheduler.setMasterOn(true);
    const QDate midsummer(2026, 6, 21);
    // Forty-eight hourly ticks from just after midnight cover two days. Each tick is sent twice,
    // so the once-per-day entry must hold against repeats in the same second as well as across
    // hours.
    for (int hour = 0; hour < 48; ++hour) {
        f.clock.set(QDateTime(midsummer, QTime(0, 0, 1)).addSecs(hour * 3600));
        f.scheduler.timerTick(2);
        f.scheduler.timerTick(2);
    }
    QCOMPARE(f.runs(), 0);
    // Once for each day, with the reason.
    QCOMPARE(f.log.text().count(QStringLiteral(": T3 Not Started Today (sunset +0): the sun does not set here that day")),
             2);
    QVERIFY2(f.log.pane(2).text.contains(QStringLiteral("none today: the sun does not set")),
             qPrintable(f.log.pane(2).text));
}

void TestTimerScheduler::aLocationSetLaterCounts()
{
    Fixture f;
    f.setTimer(0, f.macro(QStringLiteral("porch.cro"), kLineA), QString());
    f.table.setSunRule(0, {SunRule::Sunrise, 0, 0});
    f.table.setEnabled(0, true);
    f.scheduler.setMasterOn(true);
    f.clock.set(kMonday, QTime(0, 0, 1));
    // With no location written yet, the first tick logs that none is set instead of running.
    f.scheduler.timerTick(0);
    QVERIFY2(f.log.text().contains(QStringLiteral("no location is set")), qPrintable(f.log.text()));

    QString error;
    QVERIFY(Location::write(f.settings, QStringLiteral("51.4769"), QStringLiteral("-0.0005"), &error));
    // The settings are read again within a minute.
    f.clock.set(kMonday, QTime(0, 1, 2));
    // Sixty-one seconds later the new location has been picked up, so the plan now has a time;
    // plan.why is printed if it does not.
    const StartPlan plan = f.scheduler.todaysPlan(0);
    QVERIFY2(plan.time, qPrintable(plan.why));
    f.clock.set(kMonday, *plan.time);
    f.scheduler.timerTick(0);
    // Exactly one run happens at the planned sunrise time.
    QCOMPARE(f.runs(), 1);
}

// Runs the test object under a QCoreApplication with no GUI. The .moc include supplies the
// meta-object code for the class declared in this file.
QTEST_GUILESS_MAIN(TestTimerScheduler)
#include "test_timerscheduler.moc"
