// The command channel's timers requests and its watchers, served on real
// socket pairs: the owner's timers are a recording stand-in, the log, the
// table and the timer files real.
#include "control/channelwatchers.h"
#include "control/commandchannel.h"
#include "control/portcommands.h"
#include "lineclient.h"
#include "memorysettingsstore.h"
#include "platform/localsocket.h"
#include "settableclock.h"
#include "testenvironment.h"
#include "timers/timercontrol.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timerreload.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

#include <functional>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The settable clock starts here, five seconds before the start time that `Owner` gives Timer 1.
const QDateTime kMorning(QDate(2026, 12, 14), QTime(8, 0));

// The owner's timers as far as the channel reaches them.
class StandInTimers final : public TimerControl
{
public:
    bool masterOn() const override { return m_on; }
    // Emits `masterChanged` only when the value really changes, so each change reaches watchers as
    // exactly one `EVENT MASTER` line.
    void setMasterOn(bool on) override
    {
        if (on == m_on)
            return;
        m_on = on;
        Q_EMIT masterChanged(on);
    }
    // Playing and stopping do nothing: these tests watch only the master switch and the signals
    // they emit by hand.
    void playFromList(const QString &) override {}
    void stop() override {}

private:
    // Starts off, which is why `STATUS` reports `timers=off` until a `TIMERS ON` request or
    // `setMasterOn(true)`.
    bool m_on = false;
};

// A client's end of a socket pair whose other end the channel serves.
std::unique_ptr<LineClient> clientOf(CommandChannel &channel)
{
    // `ends[0]` becomes the client's end and `ends[1]` the end the channel serves.
    int ends[2];
    // The non-blocking flag makes reads and writes on either end return at once instead of waiting
    // for the other side.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        qFatal("no socket pair");
    channel.serve(new LocalConnection(ends[1]));
    return std::make_unique<LineClient>(ends[0]);
}

// An owner of the port on the simulated device: its log, its table with
// Timer 1 set, and its channel.
struct Owner
{
    // Members are built in declaration order, so `env` exists before `table` and `commands` use
    // its folder, and `role` is set before `channel`, declared after it, takes it.
    explicit Owner(const QString &role = QStringLiteral("service"), bool timersStarted = true)
        : role(role)
    {
        // The program folder must exist before `writeOtherTimers` or a `TIMERS RELOAD` can write
        // or read timer files there.
        QDir().mkpath(env.programFolder());
        // `STATUS` answers `port=sim state=open` because of this.
        port.open(FireCrackerPort::SimulatedName);
        table.setMacroName(0, QStringLiteral("morning.cro"));
        table.setStartTime(0, QStringLiteral("8:00:05 AM"));
        table.setEnabled(0, true);
        // Makes Timer 1's pane `set` and the other panes `notset`, which is the snapshot a `WATCH`
        // request is expected to tell.
        log.refreshTimerStatus(table);
        // Without `attachTimers` the channel answers `TIMERS` requests with "timers have not
        // started yet". Only the `service` role gets the reload helper; any other role passes
        // null, and its `RELOAD` is refused.
        if (timersStarted)
            channel.attachTimers(timers, table, role == u"service" ? &reload : nullptr);
    }
    // Writes the timer files: Timer 2 and the loop set.
    void writeOtherTimers() const
    {
        // A second table on the same folder, so the owner's table keeps Timer 1 until a reload
        // reads these files into it.
        TimerTable files(env.programFolder());
        files.setMacroName(1, QStringLiteral("noon.cro"));
        files.setStartTime(1, QStringLiteral("12:00:00 PM"));
        files.setEnabled(1, true);
        files.setMacroName(TimerTable::Loop, QStringLiteral("loop.cro"));
        files.setEnabled(TimerTable::Loop, true);
        // A failing `QVERIFY` here returns only from this helper; the failure is still recorded
        // against the test.
        QVERIFY(TimerFiles::save(files));
    }

    TestEnvironment env;
    // A zero hold time keeps sends from waiting.
    HoldTimePacer pacer{std::chrono::nanoseconds(0)};
    EventLoopWaiter waiter;
    FireCrackerPort port{pacer, waiter};
    // The lambda captures `this` and builds a player context from the port and waiter declared
    // above.
    PortCommands commands{port, [this] { return PlayerContext{port, waiter}; }, env.programFolder()};
    TimerLog log;
    TimerTable table{env.programFolder()};
    SettableClock clock{kMorning};
    MemorySettingsStore settings;
    TimerStarts starts{settings};
    TimerReload reload{table, log, clock, starts};
    StandInTimers timers;
    QString role;
    // Declared last so the commands, log and role it refers to already exist.
    CommandChannel channel{commands, log, role};
};

// Escapes CR and LF as `\r` and `\n`, so a pane whose text spans lines still arrives as one event
// line.
QByteArray paneLine(int index, const char *state, const QString &text)
{
    return "EVENT PANE " + QByteArray::number(index) + ' ' + state + ' '
           + text.toUtf8().replace("\r", "\\r").replace("\n", "\\n");
}

} // namespace

class TestCommandChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timersRequests_data();
    void timersRequests();
    void watchTellsWhatIsSoThenEachChange();
    void watcherIsNeverClosedForIdlingOrReadEnd();
    void watcherThatStopsReadingIsDropped();
    void longLogTextKeepsToTheLineLength_data();
    void longLogTextKeepsToTheLineLength();
};

void TestCommandChannel::timersRequests_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("timersStarted");
    QTest::addColumn<QString>("files"); // "other": Timer 2 and the loop, "unreadable": tmr2.trb a folder
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply"); // the reply's start
    QTest::addColumn<QByteArray>("status");
    const QString service = QStringLiteral("service");
    QTest::newRow("on") << service << true << QString() << QByteArray("TIMERS ON")
                        << QByteArray("OK timers=on set=1") << QByteArray("timers=on");
    QTest::newRow("off, keywords in any case") << service << true << QString() << QByteArray("timers Off")
                                               << QByteArray("OK timers=off set=1") << QByteArray("timers=off");
    QTest::newRow("reload") << service << true << QStringLiteral("other") << QByteArray("TIMERS RELOAD")
                            << QByteArray("OK timers=off set=2,loop") << QByteArray("timers=off");
    // Replacing `tmr2.trb` with a folder makes the reload fail; only the reply's start is checked
    // because the reason follows it.
    QTest::newRow("reload of a file that cannot be read")
        << service << true << QStringLiteral("unreadable") << QByteArray("TIMERS RELOAD")
        << QByteArray("ERR 1 the timer files were not read again: ") << QByteArray("timers=off");
    // The `window` role has no reload helper (see `Owner`), so the request is refused even though
    // the files are readable.
    QTest::newRow("reload where the window answers")
        << QStringLiteral("window") << true << QStringLiteral("other") << QByteArray("TIMERS RELOAD")
        << QByteArray("ERR 1 TRB's window keeps its own timers") << QByteArray("timers=off");
    QTest::newRow("before the timers start") << service << false << QString() << QByteArray("TIMERS ON")
                                             << QByteArray("ERR 1 TRB's timers have not started yet")
                                             << QByteArray("timers=off");
}

void TestCommandChannel::timersRequests()
{
    QFETCH(QString, role);
    QFETCH(bool, timersStarted);
    QFETCH(QString, files);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, status);
    Owner owner(role, timersStarted);
    if (!files.isEmpty())
        owner.writeOtherTimers();
    if (files == u"unreadable") {
        const QString times = QDir(owner.env.programFolder()).filePath(QStringLiteral("tmr2.trb"));
        // `remove` succeeds only because `files` is non-empty here, so `writeOtherTimers` has
        // already written `tmr2.trb`.
        QVERIFY(QFile::remove(times) && QDir().mkdir(times));
    }
    // Keeps the log's length so only text that the request appended is checked below.
    const QString logBefore = owner.log.text();
    const auto client = clientOf(owner.channel);

    client->send(request + '\n');
    const QByteArray answer = client->line();
    QVERIFY2(answer.startsWith(reply), answer.constData());
    client->send("STATUS\n");
    QVERIFY(client->line().contains(status));

    // True only for the `reload` row; every refused request must leave the panes, table and log as
    // they were.
    const bool reloaded = answer.startsWith("OK") && request.endsWith("RELOAD");
    // Timer 2's pane shows what was read; otherwise the panes and the table stay as they were.
    QCOMPARE(owner.log.pane(1).colour, reloaded ? TimerLog::Set : TimerLog::NotSet);
    // The written files do not enable Timer 1, so a successful reload replaces the table and Timer
    // 1 turns disabled.
    QCOMPARE(owner.table.entry(0).enabled, !reloaded);
    const QString logEntry = QStringLiteral("\r\n=========* Timers Read Again *=========\r\n");
    QCOMPARE(owner.log.text().mid(logBefore.size()).startsWith(logEntry), reloaded);
}

void TestCommandChannel::watchTellsWhatIsSoThenEachChange()
{
    Owner owner;
    owner.log.append(QStringLiteral("started\r\n"));
    // Set before anyone watches, so the snapshot must report `MASTER on` rather than an event.
    owner.timers.setMasterOn(true);
    Q_EMIT owner.timers.indicatorChanged(true);
    const auto first = clientOf(owner.channel);
    const auto second = clientOf(owner.channel);
    // `sender` never watches; it only sends a frame whose event the two watchers must both see.
    const auto sender = clientOf(owner.channel);

    // The snapshot: `OK`, the whole log with CR and LF escaped, one line per pane, then the master
    // switch and the light.
    QList<QByteArray> expected{"OK", "EVENT LOG started\\r\\n"};
    expected << paneLine(0, "set", owner.log.pane(0).text);
    for (int i = 1; i < TimerLog::PaneCount; ++i)
        expected << paneLine(i, "notset", owner.log.pane(i).text);
    expected << "EVENT MASTER on" << "EVENT LIGHT on";
    for (LineClient *watcher : {first.get(), second.get()}) {
        watcher->send("WATCH\n");
        QCOMPARE(watcher->lines(int(expected.size())), expected);
    }

    struct Change
    {
        std::function<void()> make;
        QByteArray event;
    };
    // In the first change the log gets a, a backslash, b and a newline; the event doubles the
    // backslash and writes the newline as `\n`, giving `a\\b\n`.
    const QList<Change> changes{
        {[&] { owner.log.append(QStringLiteral("a\\b\n")); }, "EVENT LOG a\\\\b\\n"},
        {[&] { owner.log.setPane(2, QStringLiteral("Timer 3 Running"), TimerLog::Running); },
         "EVENT PANE 2 running Timer 3 Running"},
        {[&] { owner.timers.setMasterOn(false); }, "EVENT MASTER off"},
        {[&] { Q_EMIT owner.timers.timerRunningChanged(true); }, "EVENT RUNNING on"},
        {[&] { Q_EMIT owner.timers.indicatorChanged(false); }, "EVENT LIGHT off"},
        {[&] {
             // The `OK` answer goes to `sender` alone, while the frame it sent reaches the
             // watchers as `EVENT FRAME`.
             sender->send("SEND A 1 ON\n");
             QCOMPARE(sender->line(), QByteArray("OK"));
         },
         "EVENT FRAME 0110000000000000"},
    };
    // Each event is read from both watchers before the next change, so the events must arrive in
    // the order the changes were made.
    for (const Change &change : changes) {
        change.make();
        QCOMPARE(first->line(), change.event);
        QCOMPARE(second->line(), change.event);
    }
    // A watcher's own requests are still answered, among the events.
    first->send("STATUS\n");
    // `timers=off` because the third change turned the master off.
    QCOMPARE(first->line(), QByteArray("OK port=sim state=open timers=off playing=0"));
    // `second` and `sender` are expected to receive nothing more: `STATUS` is answered only to the
    // client that asked.
    QCOMPARE(second->line(200), QByteArray());
    QCOMPARE(sender->line(200), QByteArray());
}

void TestCommandChannel::watcherIsNeverClosedForIdlingOrReadEnd()
{
    Owner owner;
    // 100 ms, so an idle client is cut off well within the 300 ms wait below.
    owner.channel.setIdleTimeout(100);
    const auto idle = clientOf(owner.channel);
    const auto watcher = clientOf(owner.channel);
    watcher->send("WATCH\n");
    // The watcher closes its sending side and reaches its read end. A watcher must stay connected
    // anyway, unlike `idle`.
    watcher->stopSending();
    QCOMPARE(watcher->line(), QByteArray("OK"));

    QVERIFY(idle->ended());
    QTest::qWait(300);
    // Drains and drops the rest of the snapshot, so the next line read must be the event for the
    // late log text.
    watcher->pump();
    watcher->buffer().clear();
    owner.log.append(QStringLiteral("late"));
    QCOMPARE(watcher->line(), QByteArray("EVENT LOG late"));
}

void TestCommandChannel::watcherThatStopsReadingIsDropped()
{
    Owner owner;
    const auto reading = clientOf(owner.channel);
    const auto stuck = clientOf(owner.channel);
    for (LineClient *watcher : {reading.get(), stuck.get()})
        watcher->send("WATCH\n");
    // OK, the seven panes, the switch.
    QCOMPARE(reading->lines(9).size(), 9);
    reading->buffer().clear();

    // A 32768-character piece of `x`s needs no escaping, so each character becomes exactly one
    // byte of event text.
    const QString piece(32 * 1024, u'x');
    // Three times the backlog limit in total, so `stuck`, which never reads, must exceed that
    // limit and be dropped.
    const int pieces = 3 * int(ChannelWatchers::MaxBacklog / piece.size());
    const QByteArray logEvent = "EVENT LOG ";
    qsizetype told = 0;
    // Consumes only complete lines and counts the text after the `EVENT LOG ` prefix; a partial
    // line is left for the next pump.
    const auto readLogText = [&] {
        while (reading->buffer().contains('\n')) {
            const QByteArray line = reading->line();
            QVERIFY(line.startsWith(logEvent));
            told += line.size() - logEvent.size();
        }
    };
    for (int i = 0; i < pieces; ++i) {
        owner.log.append(piece);
        reading->pump();
        readLogText();
    }
    // The comma expression pumps and reads on each retry until all pieces' text has arrived, or
    // five seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT((reading->pump(), readLogText(), told == pieces * piece.size()), 5000);
    // The stuck one finds its connection ended, short of the whole log.
    QVERIFY(stuck->ended());
    // Fewer `x`s than were appended shows that the stuck watcher was cut off before the whole log
    // reached it.
    QVERIFY(stuck->buffer().count('x') < pieces * piece.size());
}

void TestCommandChannel::longLogTextKeepsToTheLineLength_data()
{
    QTest::addColumn<bool>("beforeWatching");
    QTest::newRow("the log so far") << true;
    QTest::newRow("a long piece appended") << false;
}

// A reader drops a connection whose line outgrows the channel's line length:
// a log grown over months must not cut a watcher off.
void TestCommandChannel::longLogTextKeepsToTheLineLength()
{
    QFETCH(bool, beforeWatching);
    Owner owner;
    QString text;
    // Escapes and characters of two and four bytes make lines longer than their text.
    for (int i = 0; text.size() < 3 * Channel::MaxLineLength; ++i)
        text += QStringLiteral("\\%1 \u00e9\U0001F4A1\r\n").arg(i);
    // In this row the whole text is already in the log, so it arrives in the `WATCH` snapshot
    // rather than as later events.
    if (beforeWatching)
        owner.log.append(text);
    const auto watcher = clientOf(owner.channel);
    watcher->send("WATCH\n");
    QCOMPARE(watcher->line(), QByteArray("OK"));
    if (!beforeWatching)
        QCOMPARE(watcher->linesUntil("EVENT MASTER").size(), TimerLog::PaneCount + 1);
    if (!beforeWatching)
        owner.log.append(text);

    QString told;
    // Reads `LOG` events until a line of another kind arrives or the joined text is as long as
    // what was appended.
    for (QByteArray line = watcher->line(); line.startsWith("EVENT LOG "); line = watcher->line(200)) {
        QVERIFY2(line.size() < Channel::MaxLineLength, QByteArray::number(line.size()).constData());
        // The joined text equals the original only if no split cut through an escape or a
        // multi-byte character.
        told += Channel::parseEvent(line)->text;
        if (told.size() >= text.size())
            break;
    }
    QCOMPARE(told, text);
}

QTEST_GUILESS_MAIN(TestCommandChannel)
#include "test_commandchannel.moc"
