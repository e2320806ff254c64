// trb --service as its own process: it takes TRB's place for the user or
// ends at once, fires the timers at their time on the port, ends cleanly on
// a signal, and starts only from what TRB's window set up. Over its command
// channel it tells watchers what happens and works the timers.
#include "servicefixture.h"

#include "pseudoterminal.h"

#include "platform/inisettingsstore.h"
#include "timers/location.h"
#include "timers/timerclock.h"
#include "timers/timerlogfile.h"
#include "timers/timerstarts.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

// Registers SunRule with Qt's meta-type system, so a QTest data column can hold it and QFETCH can
// read it back in the slot.
Q_DECLARE_METATYPE(SunRule)

namespace {

const QByteArray kAOneOn = "0110000000000000";
const QByteArray kAOneOff = "0110000000100000";

} // namespace

// Each slot builds its own ServiceFixture and starts real processes through it. Each _data slot
// feeds rows to the slot of the same name, which runs once per row.
class TestService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpAndVersionPassThroughTrb();
    void linksNoGuiModule();
    void secondServiceEndsAtOnce();
    void cronGoesThroughTheServiceWithItsDelivery();
    void startsOnlyFromWhatTrbSetUp_data();
    void startsOnlyFromWhatTrbSetUp();
    void timerFiresAtItsTimeOnTheSettableClock_data();
    void timerFiresAtItsTimeOnTheSettableClock();
    void terminationMidMacroSendsNothingMore();
    void realPortShowsWhatItSent_data();
    void realPortShowsWhatItSent();
    void watcherSeesTheStateThenFramesAndTimerRuns();
    void timersSwitchOverTheChannelOutlivesARestart();
    void reloadFiresAtTheNewTimeOnce();
};

void TestService::helpAndVersionPassThroughTrb()
{
    ServiceFixture f;
    QProcess &version = f.service({QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(10000));
    QCOMPARE(version.exitCode(), 0);
    // TORLUND_VERSION is joined to the literals at compile time, so the expected text follows the
    // build's version without any edit here.
    QCOMPARE(f.out(version), QByteArray("trb-service " TORLUND_VERSION "\n"));
    QProcess &help = f.service({QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(10000));
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(f.out(help).startsWith("Usage: trb-service [--port PORT]\n"));
}

// The service runs where no display is: no Qt module with windows or pixels
// may come in, not even through a library it links.
void TestService::linksNoGuiModule()
{
    QProcess ldd;
    // Runs ldd on the built service binary and reads the shared libraries it lists.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(TRB_SERVICE_BINARY)});
    QVERIFY(ldd.waitForFinished(10000));
    const QByteArray libraries = ldd.readAllStandardOutput();
    // Requiring Core first stops an empty or failed ldd output from passing the absence checks
    // below.
    QVERIFY2(libraries.contains("libQt6Core"), libraries.constData());
    for (const char *module : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Multimedia"})
        QVERIFY2(!libraries.contains(module), module);
}

void TestService::secondServiceEndsAtOnce()
{
    ServiceFixture f;
    QProcess &first = f.service();
    // The second service starts only after the first reports its start. Otherwise the two could
    // start together and either one could be the one that ends.
    QTRY_VERIFY_WITH_TIMEOUT(f.out(first).contains("trb-service: started on port sim"), 10000);
    QProcess &second = f.service();
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(second.readAllStandardError().contains("TRB is already running for this user"));
    // The first service has to survive the second's refusal, not just outlast it.
    QCOMPARE(first.state(), QProcess::Running);
}

void TestService::cronGoesThroughTheServiceWithItsDelivery()
{
    ServiceFixture f;
    {
        // The braces end this store before the service is started, so the Repeat value is already
        // written when the service reads its settings.
        IniSettingsStore settings;
        settings.write(QStringLiteral("FireCracker"), QStringLiteral("Repeat"), QStringLiteral("2"));
    }
    // The macro has one line: the A 1 Off frame followed by its timing text.
    f.write(QStringLiteral("evening.cro"), "\"" + kAOneOff + "0.1\"\r\n");
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains("trb-service: started on port sim"), 10000);

    QProcess &send = f.start(QStringLiteral(TRB_BINARY), {QStringLiteral("--send"), QStringLiteral("a"),
                                                          QStringLiteral("1"), QStringLiteral("on")});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);
    // Sent by the service, which holds the port, each frame twice as Repeat says.
    QVERIFY(send.readAllStandardOutput().isEmpty());
    QTRY_COMPARE(f.out(service).count(kAOneOn), 2);

    QProcess &play = f.start(QStringLiteral(TRB_BINARY), {QStringLiteral("--play"), QStringLiteral("evening.cro")});
    QVERIFY(play.waitForFinished(10000));
    QCOMPARE(play.exitCode(), 0);
    QTRY_COMPARE(f.out(service).count(kAOneOff), 2);
    QCOMPARE(service.state(), QProcess::Running);
}

void TestService::startsOnlyFromWhatTrbSetUp_data()
{
    QTest::addColumn<QString>("initialPort");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("database"); // "" leaves the seeded one, "-" removes it
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    const QByteArray seeded;
    // An empty initial port gives the fixture no port at all. Port faults end with code 3, and the
    // database and argument faults below end with 1.
    QTest::newRow("no port set up") << QString() << QStringList() << seeded << 3 << QByteArray("No port is set up in TRB");
    QTest::newRow("port that cannot be opened") << QStringLiteral("sim")
        << QStringList{QStringLiteral("--port"), QStringLiteral("/dev/no-such-tty")} << seeded << 3
        << QByteArray("/dev/no-such-tty");
    QTest::newRow("database missing") << QStringLiteral("sim") << QStringList() << QByteArray("-") << 1
                                      << QByteArray("was not found");
    QTest::newRow("database damaged") << QStringLiteral("sim") << QStringList() << QByteArray("not a database")
                                      << 1 << QByteArray("cannot be read");
    QTest::newRow("unknown option") << QStringLiteral("sim") << QStringList{QStringLiteral("--ports")} << seeded
                                    << 1 << QByteArray("unexpected argument '--ports'");
}

void TestService::startsOnlyFromWhatTrbSetUp()
{
    QFETCH(QString, initialPort);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, database);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    // The fixture is set up with the row's port, which is empty for the "no port" row.
    ServiceFixture f(initialPort);
    const QString path = f.file(QStringLiteral("trb.tbz"));
    // "-" deletes the database. Any other non-empty value overwrites it with those bytes, such as
    // the damaged-database row's plain text.
    if (database == "-")
        QFile::remove(path);
    else if (!database.isEmpty())
        f.write(QStringLiteral("trb.tbz"), database);
    const QStringList before = QDir(f.env.programFolder()).entryList(QDir::Files, QDir::Name);
    const QByteArray bytesBefore = contents(path);

    QProcess &service = f.service(arguments);
    QVERIFY(service.waitForFinished(10000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), exitCode);
    const QByteArray error = service.readAllStandardError();
    // Every refusal is prefixed "trb-service: ", and it must also carry the row's message.
    QVERIFY2(error.startsWith("trb-service: ") && error.contains(message), error.constData());
    // The window is where the user mends it: nothing is made, moved or overwritten.
    QCOMPARE(QDir(f.env.programFolder()).entryList(QDir::Files, QDir::Name), before);
    QCOMPARE(contents(path), bytesBefore);
}

void TestService::timerFiresAtItsTimeOnTheSettableClock_data()
{
    QTest::addColumn<SunRule>("sun");
    // A default SunRule is a clock rule (isClock is true), so this row fires at a plain time of
    // day.
    QTest::newRow("a clock time") << SunRule{};
    QTest::newRow("sunset +15") << SunRule{SunRule::Sunset, 15, 0};
}

void TestService::timerFiresAtItsTimeOnTheSettableClock()
{
    QFETCH(SunRule, sun);
    ServiceFixture f;
    f.write(QStringLiteral("morning.cro"), "\"" + kAOneOn + "0.25\"\r\n");
    // A fixed day makes the sunset-based start the same on every run.
    const QDate day(2026, 12, 14);
    QTime start(8, 0, 2);
    if (!sun.isClock()) {
        IniSettingsStore settings;
        QString error;
        QVERIFY(Location::write(settings, QStringLiteral("51.4769"), QStringLiteral("-0.0005"), &error));
        // The service computes in the system's zone: London's, for this run.
        f.environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/London"));
        TimerEntry entry;
        entry.sun = sun;
        start = *TimerStarts(settings, QTimeZone("Europe/London")).planFor(0, entry, day).time;
    }
    // A clock row stores the time as text. A sun row stores empty text plus the rule.
    f.setTimer(QStringLiteral("morning.cro"), sun.isClock() ? TimeText::clockText(start) : QString(), sun);
    // The service's clock starts at this date and time instead of the system's. Example: 08:00:02
    // minus 2 s gives 2026-12-14T08:00:00.
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QDateTime(day, start.addSecs(-2)).toString(Qt::ISODate));
    QElapsedTimer sinceStart;
    sinceStart.start();
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains(kAOneOn), 8000);
    QVERIFY2(sinceStart.elapsed() >= 1800, "fired before its time");
    const QByteArray out = f.out(service);
    // The frame in the monitor's row, after the log's entries.
    QVERIFY2(out.contains("Master Timer Enabled"), out.constData());
    // Only sun rows add the rule in brackets after the time, for example " (" + description + ")".
    // Clock rows add nothing.
    const QString rule = sun.isClock() ? QString() : QStringLiteral(" (") + sun.description() + u')';
    QVERIFY2(out.contains("morning.cro"), out.constData());
    QVERIFY2(out.contains((QStringLiteral(": T1 Started at ") + TimeText::clockText(start) + rule).toUtf8()),
             out.constData());
    // Matches a monitor row that opens with a time stamp (HH:MM:SS with an optional fraction),
    // then "A", "1", "On" and the frame, separated by spaces and closed by a newline.
    QVERIFY2(QRegularExpression(QStringLiteral("\\n\\d\\d:\\d\\d:\\d\\d[.0-9]* +A +1 +On +%1\\n").arg(QLatin1String(kAOneOn)))
                 .match(QString::fromLatin1(out))
                 .hasMatch(),
             out.constData());
}

void TestService::terminationMidMacroSendsNothingMore()
{
    ServiceFixture f;
    {
        IniSettingsStore settings;
        // Turns the timer log setting on in the settings before the service starts.
        SettingKeys::TimerLogS.setOn(settings, true);
    }
    // The first command, then a long pause before a second that must never go out.
    f.write(QStringLiteral("night.cro"), "\"" + kAOneOn + "0030\"\r\n\"" + kAOneOff + "0.25\"\r\n");
    f.setTimer(QStringLiteral("night.cro"), QStringLiteral("9:00:01 PM"));
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T21:00:00"));
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains(kAOneOn), 8000);
    const qsizetype before = f.out(service).size();

    // On Unix, QProcess::terminate sends SIGTERM. A normal exit with code 0 shows the service
    // handled the signal itself.
    service.terminate();
    QVERIFY(service.waitForFinished(5000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
    QCOMPARE(f.out(service).mid(before), QByteArray("trb-service: ended (SIGTERM)\n"));
    QVERIFY(service.readAllStandardError().isEmpty());
    // Saved as Exit saves it: the log of the run, the play's start in it.
    const QByteArray saved = contents(TimerLogFile::autoSavePath(f.env.programFolder()));
    QVERIFY2(saved.contains("night.cro") && saved.contains("Master Timer Enabled"), saved.constData());
}

void TestService::realPortShowsWhatItSent_data()
{
    QTest::addColumn<QString>("failAfter"); // line changes that work, empty for all
    QTest::addColumn<int>("exitCode");      // -1: still running
    QTest::newRow("lines that follow") << QString() << -1;
    // A device pulled out while it runs: ended so that systemd opens it anew.
    QTest::newRow("lines that stop following") << QStringLiteral("10") << 3;
}

// A serial device (a pseudo-terminal whose modem lines a preloaded library
// pretends) tells nothing back: what went out is decoded from what was sent.
void TestService::realPortShowsWhatItSent()
{
    QFETCH(QString, failAfter);
    QFETCH(int, exitCode);
    PseudoTerminal terminal;
    QVERIFY(terminal.isValid());
    ServiceFixture f;
    f.write(QStringLiteral("porch.cro"), "\"" + kAOneOff + "0.25\"\r\n");
    f.setTimer(QStringLiteral("porch.cro"), QStringLiteral("6:00:01 PM"));
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T18:00:00"));
    f.environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PORT_FAULTS_LIBRARY));
    // Asks the preloaded library to pretend modem lines on the pseudo-terminal. TORLUND_LINES_FAIL
    // is set only for the failing row, with the row's count.
    f.environment.insert(QStringLiteral("TORLUND_LINES_PRETEND"), QStringLiteral("1"));
    if (!failAfter.isEmpty())
        f.environment.insert(QStringLiteral("TORLUND_LINES_FAIL"), failAfter);
    QProcess &service = f.service({QStringLiteral("--port"), terminal.slavePath()});
    // The working row waits for the decoded Off row, in its exact spacing, and stops while the
    // service still runs.
    if (exitCode < 0) {
        QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains(" A   1  Off             " + kAOneOff + "\n"), 8000);
        QCOMPARE(service.state(), QProcess::Running);
        return;
    }
    // The failing row has the service end on its own within 8 s with code 3. Its error names the
    // device and its last output line gives the reason.
    QVERIFY(service.waitForFinished(8000));
    QCOMPARE(service.exitCode(), exitCode);
    const QByteArray error = service.readAllStandardError();
    QVERIFY2(error.contains("sending stopped") && error.contains(terminal.slavePath().toLocal8Bit()),
             error.constData());
    QVERIFY(f.out(service).endsWith("trb-service: ended (the port failed)\n"));
}

namespace {

bool anyStartsWith(const QList<QByteArray> &lines, const QByteArray &start)
{
    // False for an empty list.
    return std::any_of(lines.begin(), lines.end(), [&](const QByteArray &line) { return line.startsWith(start); });
}

// Empty when there are none.
QByteArray lastOf(const QList<QByteArray> &lines)
{
    // Lets callers call startsWith on the result without first checking the list.
    return lines.isEmpty() ? QByteArray() : lines.last();
}

QByteArray joined(const QList<QByteArray> &lines)
{
    // Newline-joined lines, used as readable failure messages.
    return lines.join('\n');
}

// A started service and a client watching it, past its first state.
std::unique_ptr<LineClient> watching(ServiceFixture &f, QProcess &service, QList<QByteArray> *state = nullptr)
{
    // Gives up after 10 s without a start line. The null result then fails the caller's QVERIFY.
    if (!QTest::qWaitFor([&] { return f.out(service).contains("trb-service: started"); }, 10000))
        return nullptr;
    auto watcher = f.channel();
    // WATCH makes the service send its current state, which ends with the EVENT MASTER line.
    watcher->send("WATCH\n");
    const QList<QByteArray> lines = watcher->linesUntil("EVENT MASTER");
    // The lines are handed back even on failure, so the caller can print what the service said.
    if (state)
        *state = lines;
    // Returns the watcher only if the first line is "OK" and the lines read end on the MASTER
    // line. Any other ending gives null.
    return lines.value(0) == "OK" && lastOf(lines).startsWith("EVENT MASTER") ? std::move(watcher) : nullptr;
}

} // namespace

void TestService::watcherSeesTheStateThenFramesAndTimerRuns()
{
    ServiceFixture f;
    f.write(QStringLiteral("morning.cro"), "\"" + kAOneOn + "0.25\"\r\n");
    f.setTimer(QStringLiteral("morning.cro"), QStringLiteral("8:00:04 AM"));
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T08:00:00"));
    QProcess &service = f.service();
    QList<QByteArray> state;
    const auto watcher = watching(f, service, &state);
    QVERIFY2(watcher, joined(state).constData());
    // The log so far, the seven panes, the switch.
    QCOMPARE(state.size(), 1 + 1 + 7 + 1);
    // Line breaks inside an event's text arrive escaped as backslash-r backslash-n, while the tab
    // stays raw. state[2] through state[8] are panes 0 to 6.
    QVERIFY2(state[1].startsWith("EVENT LOG \\r\\nMaster Timer Enabled"), joined(state).constData());
    QCOMPARE(state[2], QByteArray("EVENT PANE 0 set Timer 1, Set For Everyday at 8:00:04 AM\\r\\n\t(morning.cro)\\r\\n"));
    QCOMPARE(state[8], QByteArray("EVENT PANE 6 notset Loop Timer, Not Set!\\r\\n"));
    QCOMPARE(state[9], QByteArray("EVENT MASTER on"));

    // A command another client sends.
    const auto sender = f.channel();
    sender->send("SEND A 1 OFF\n");
    // The sending client gets only "OK". The frame reaches the watcher as an event.
    QCOMPARE(sender->line(), QByteArray("OK"));
    QCOMPARE(watcher->line(), "EVENT FRAME " + kAOneOff);

    // The timer's run, as the log, the pane and the port show it.
    const QList<QByteArray> run = watcher->linesUntil("EVENT PANE 0 ended", 10000);
    const QByteArray text = joined(run);
    QVERIFY2(lastOf(run).startsWith("EVENT PANE 0 ended"), text.constData());
    const auto at = [&](const QByteArray &start) {
        return std::find_if(run.begin(), run.end(), [&](const QByteArray &line) { return line.startsWith(start); })
               - run.begin();
    };
    const qsizetype started = at("EVENT LOG ");
    const qsizetype running = at("EVENT PANE 0 running");
    const qsizetype frame = at("EVENT FRAME " + kAOneOn);
    // The log entry comes before the running pane, which comes before the On frame, and the frame
    // comes before the closing "ended" line.
    QVERIFY2(started < running && running < frame && frame < run.size() - 1, text.constData());
    QVERIFY2(run[started].contains("morning.cro"), text.constData());
    QVERIFY2(anyStartsWith(run, "EVENT RUNNING on") && anyStartsWith(run, "EVENT RUNNING off"), text.constData());
}

void TestService::timersSwitchOverTheChannelOutlivesARestart()
{
    ServiceFixture f;
    f.write(QStringLiteral("morning.cro"), "\"" + kAOneOn + "0.25\"\r\n");
    f.setTimer(QStringLiteral("morning.cro"), QStringLiteral("11:00:00 PM"));
    // Off first, then on, so the second pass also shows the switch turning back on and that
    // setting being kept.
    for (const bool on : {false, true}) {
        const QByteArray word = on ? "on" : "off";
        QProcess &service = f.service();
        const auto watcher = watching(f, service);
        QVERIFY(watcher);
        const auto client = f.channel();
        client->send(on ? "TIMERS ON\n" : "TIMERS OFF\n");
        // set=1 lists the enabled timers, numbered from 1, so table row 0 appears as "1".
        QCOMPARE(client->line(), "OK timers=" + word + " set=1");
        client->send("STATUS\n");
        QVERIFY(client->line().contains(" timers=" + word + ' '));
        QCOMPARE(lastOf(watcher->linesUntil("EVENT MASTER")), "EVENT MASTER " + word);

        // Restarting must bring the same switch back through STATUS, which shows the service
        // stored it rather than only holding it in memory.
        service.terminate();
        QVERIFY(service.waitForFinished(5000));
        QProcess &again = f.service();
        QVERIFY(watching(f, again));
        const auto after = f.channel();
        after->send("STATUS\n");
        QVERIFY(after->line().contains(" timers=" + word + ' '));
        again.terminate();
        QVERIFY(again.waitForFinished(5000));
    }
}

// The timer files changed by hand (or by a script) while the service runs.
void TestService::reloadFiresAtTheNewTimeOnce()
{
    ServiceFixture f;
    f.write(QStringLiteral("morning.cro"), "\"" + kAOneOn + "0.25\"\r\n");
    f.setTimer(QStringLiteral("morning.cro"), QStringLiteral("8:00:02 AM"));
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T08:00:00"));
    QProcess &service = f.service();
    const auto watcher = watching(f, service);
    QVERIFY(watcher);
    // Waits up to 8 s for the 8:00:02 run's frame, then for the end of that run, before any
    // reload.
    QVERIFY(lastOf(watcher->linesUntil("EVENT FRAME", 8000)) == "EVENT FRAME " + kAOneOn);
    QVERIFY(lastOf(watcher->linesUntil("EVENT PANE 0 ended")).startsWith("EVENT PANE 0 ended"));
    const auto client = f.channel();
    const auto reload = [&] {
        client->send("TIMERS RELOAD\n");
        return client->line();
    };
    // The log event a reload emits once it has read the files again. The lines are read up to it
    // to catch everything the reload caused.
    const QByteArray readAgain = "EVENT LOG \\r\\n=========* Timers Read Again";
    // The same files: the run of 8:00:02 is not made again.
    QCOMPARE(reload(), QByteArray("OK timers=on set=1"));
    QVERIFY(lastOf(watcher->linesUntil(readAgain)).startsWith(readAgain));

    TimerTable table(f.env.programFolder());
    TimerFiles::load(table);
    // Moves timer 0 to 8:00:07 and enables row 2 with the same macro at 11 PM. Numbered from 1,
    // the set becomes "1,3".
    table.setStartTime(0, QStringLiteral("8:00:07 AM"));
    table.setMacroName(2, QStringLiteral("morning.cro"));
    table.setStartTime(2, QStringLiteral("11:00:00 PM"));
    table.setEnabled(2, true);
    QVERIFY(TimerFiles::save(table));
    QCOMPARE(reload(), QByteArray("OK timers=on set=1,3"));
    const QList<QByteArray> read = watcher->linesUntil(readAgain);
    QVERIFY2(read.contains("EVENT PANE 0 set Timer 1, Set For Everyday at 8:00:07 AM\\r\\n\t(morning.cro)\\r\\n"),
             joined(read).constData());
    QVERIFY2(!anyStartsWith(read, "EVENT FRAME"), joined(read).constData());

    const QList<QByteArray> run = watcher->linesUntil("EVENT PANE 0 ended", 10000);
    QCOMPARE(run.count("EVENT FRAME " + kAOneOn), 1);
    QVERIFY2(joined(run).contains("8:00:07 AM"), joined(run).constData());
    // Read again while a late tick could still find the run due: it does not run twice.
    QCOMPARE(reload(), QByteArray("OK timers=on set=1,3"));
    const QList<QByteArray> later = watcher->linesUntil("EVENT FRAME", 2500);
    QVERIFY2(!anyStartsWith(later, "EVENT FRAME"), joined(later).constData());
    // A file that cannot be read keeps the timers as they are.
    const QString names = f.file(QStringLiteral("tmr1.trb"));
    // Puts a folder where the timer file was, so reading it fails and the reload answers with an
    // ERR line.
    QVERIFY(QFile::remove(names) && QDir().mkdir(names));
    QVERIFY(reload().startsWith("ERR 1 "));
    client->send("TIMERS ON\n");
    // The same set as before the failed reload shows the timers were kept as they were.
    QCOMPARE(client->line(), QByteArray("OK timers=on set=1,3"));
}

QTEST_GUILESS_MAIN(TestService)
#include "test_service.moc"
