// trb --service as its own process: it takes TRB's place for the user or
// ends at once, fires the timers at their time on the port, ends cleanly on
// a signal, and starts only from what TRB's window set up.
#include "servicefixture.h"

#include "pseudoterminal.h"

#include "platform/inisettingsstore.h"
#include "timers/timerlogfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QByteArray kAOneOn = "0110000000000000";
const QByteArray kAOneOff = "0110000000100000";

} // namespace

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
    void timerFiresAtItsTimeOnTheSettableClock();
    void terminationMidMacroSendsNothingMore();
    void realPortShowsWhatItSent_data();
    void realPortShowsWhatItSent();
};

void TestService::helpAndVersionPassThroughTrb()
{
    ServiceFixture f;
    QProcess &version = f.service({QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(10000));
    QCOMPARE(version.exitCode(), 0);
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
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(TRB_SERVICE_BINARY)});
    QVERIFY(ldd.waitForFinished(10000));
    const QByteArray libraries = ldd.readAllStandardOutput();
    QVERIFY2(libraries.contains("libQt6Core"), libraries.constData());
    for (const char *module : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Multimedia"})
        QVERIFY2(!libraries.contains(module), module);
}

void TestService::secondServiceEndsAtOnce()
{
    ServiceFixture f;
    QProcess &first = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(first).contains("trb-service: started on port sim"), 10000);
    QProcess &second = f.service();
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(second.readAllStandardError().contains("TRB is already running for this user"));
    QCOMPARE(first.state(), QProcess::Running);
}

void TestService::cronGoesThroughTheServiceWithItsDelivery()
{
    ServiceFixture f;
    {
        IniSettingsStore settings;
        settings.write(QStringLiteral("FireCracker"), QStringLiteral("Repeat"), QStringLiteral("2"));
    }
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
    ServiceFixture f(initialPort);
    const QString path = f.file(QStringLiteral("trb.tbz"));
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
    QVERIFY2(error.startsWith("trb-service: ") && error.contains(message), error.constData());
    // The window is where the user mends it: nothing is made, moved or overwritten.
    QCOMPARE(QDir(f.env.programFolder()).entryList(QDir::Files, QDir::Name), before);
    QCOMPARE(contents(path), bytesBefore);
}

void TestService::timerFiresAtItsTimeOnTheSettableClock()
{
    ServiceFixture f;
    f.write(QStringLiteral("morning.cro"), "\"" + kAOneOn + "0.25\"\r\n");
    f.setTimer(QStringLiteral("morning.cro"), QStringLiteral("8:00:02 AM"));
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T08:00:00"));
    QElapsedTimer sinceStart;
    sinceStart.start();
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains(kAOneOn), 8000);
    QVERIFY2(sinceStart.elapsed() >= 1800, "fired before its time");
    const QByteArray out = f.out(service);
    // The frame in the monitor's row, after the log's entries.
    QVERIFY2(out.contains("Master Timer Enabled"), out.constData());
    QVERIFY2(out.contains("morning.cro"), out.constData());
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
        SettingKeys::TimerLogS.setOn(settings, true);
    }
    // The first command, then a long pause before a second that must never go out.
    f.write(QStringLiteral("night.cro"), "\"" + kAOneOn + "0030\"\r\n\"" + kAOneOff + "0.25\"\r\n");
    f.setTimer(QStringLiteral("night.cro"), QStringLiteral("9:00:01 PM"));
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T21:00:00"));
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains(kAOneOn), 8000);
    const qsizetype before = f.out(service).size();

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
    f.environment.insert(QStringLiteral("TORLUND_LINES_PRETEND"), QStringLiteral("1"));
    if (!failAfter.isEmpty())
        f.environment.insert(QStringLiteral("TORLUND_LINES_FAIL"), failAfter);
    QProcess &service = f.service({QStringLiteral("--port"), terminal.slavePath()});
    if (exitCode < 0) {
        QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains(" A   1  Off             " + kAOneOff + "\n"), 8000);
        QCOMPARE(service.state(), QProcess::Running);
        return;
    }
    QVERIFY(service.waitForFinished(8000));
    QCOMPARE(service.exitCode(), exitCode);
    const QByteArray error = service.readAllStandardError();
    QVERIFY2(error.contains("sending stopped") && error.contains(terminal.slavePath().toLocal8Bit()),
             error.constData());
    QVERIFY(f.out(service).endsWith("trb-service: ended (the port failed)\n"));
}

QTEST_GUILESS_MAIN(TestService)
#include "test_service.moc"
