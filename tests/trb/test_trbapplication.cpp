/*
 * Builds TRB inside the test process on a seeded program folder and checks what its start-up shows
 * and says. The checks cover the splash and main window, the port prompt, the tray, the simulated
 * monitor, delivery settings, a missing or damaged database, and the timer log saved at shut-down.
 * The fixture edits the seeded database's settings row before TrbApplication is constructed,
 * because TRB reads it then. It gives TRB a message recorder and a prompt that keeps every
 * database question. startAndWait requires the splash to be visible right after start and then
 * waits for the started signal.
 */
#include "filecontents.h"
#include "fixturefiles.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "shell/devicemonitorwindow.h"
#include "shell/mainwindow.h"
#include "shell/portsetupwindow.h"
#include "shell/splashwindow.h"
#include "shell/trayicon.h"
#include "store/databaselocator.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/timerlog.h"
#include "trbapplication.h"
#include "x10/delivery.h"
#include "x10/firecrackerport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Gives one answer to every database question, and keeps the questions.
class AnsweringPrompt final : public DatabasePrompt
{
public:
    // Records each question and returns the same answer every time. That answer is a default
    // DatabaseAnswer unless a test sets it first.
    DatabaseAnswer askAboutDatabase(const DatabaseQuestion &question) override
    {
        questions.append(question);
        return answer;
    }
    DatabaseAnswer answer;
    QList<DatabaseQuestion> questions;
};

// TRB started in this process on a seeded program folder.
struct Fixture
{
    // rowSetup edits the seeded settings row, which is saved before TRB is built. trayAvailable is
    // captured by value into the function TRB calls to ask whether a tray exists.
    explicit Fixture(const std::function<void(SettingsRow &)> &rowSetup, bool trayAvailable = false)
    {
        TrbFolder::seed(env.programFolder());
        TrbDatabase database(env.programFolder() + QStringLiteral("/trb.tbz"));
        // Dereferences the optional without a check; the freshly seeded database is expected to
        // hold a settings row.
        SettingsRow row = *database.loadSettingsRow();
        rowSetup(row);
        database.writeSettingsRow(row);
        trb = std::make_unique<TrbApplication>(TrbApplication::Environment{
            env.programFolder(), messages, prompt, player, [trayAvailable] { return trayAvailable; }});
    }
    void startAndWait()
    {
        QSignalSpy started(trb.get(), &TrbApplication::started);
        trb->start();
        // The splash must already be showing as start returns, before started is emitted.
        QVERIFY(trb->splash()->isVisible());
        QVERIFY(started.wait(5000));
    }

    TestEnvironment env;
    RecordingMessages messages;
    AnsweringPrompt prompt;
    RecordingSoundPlayer player;
    std::unique_ptr<TrbApplication> trb;
};

} // namespace

class TestTrbApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowIsBuiltWhileTheSplashShows();
    void portNotSetUpAsksForIt();
    void absentPortIsSilent();
    void minimizeOnStartKeepsTheWindowInTheTray();
    void minimizeOnStartWithoutATrayMinimizes();
    void simulatedPortShowsTheMonitor();
    void portTakesTheDeliverySettings();
    void withoutADatabaseTrbStillRuns();
    void damagedDatabaseIsReportedAndKept_data();
    void damagedDatabaseIsReportedAndKept();
    void shutDownAutoSavesTheLogOnce_data();
    void shutDownAutoSavesTheLogOnce();
};

void TestTrbApplication::mainWindowIsBuiltWhileTheSplashShows()
{
    Fixture f([](SettingsRow &r) { r.comPort = QStringLiteral("/dev/torlund-absent"); });
    QSignalSpy started(f.trb.get(), &TrbApplication::started);
    f.trb->start();
    // Retried because the main window is built after start returns, while the splash is up.
    QTRY_VERIFY(f.trb->mainWindow());
    QVERIFY(f.trb->splash()->isVisible());
    QVERIFY(!f.trb->mainWindow()->isVisible());
    // The window exists but is hidden, and started has not fired while the splash shows.
    QCOMPARE(started.count(), 0);
    QVERIFY(started.wait(5000));
    QVERIFY(f.trb->mainWindow()->isVisible());
    QVERIFY(!f.trb->splash()->isVisible());
    // After a short extra wait started still counts 1, so it is emitted once.
    QTest::qWait(100);
    QCOMPARE(started.count(), 1);
}

void TestTrbApplication::portNotSetUpAsksForIt()
{
    // The seeded row is left as is, and TRB responds by asking for a port and showing the port
    // setup.
    Fixture f([](SettingsRow &) {});
    f.startAndWait();
    QVERIFY(f.trb->mainWindow()->isVisible());
    QCOMPARE(f.messages.texts(),
             QStringList{"Please select the communication port where your Firecracker is installed"});
    QVERIFY(f.trb->portSetup()->isVisible());
    QVERIFY(!f.trb->splash()->isVisible());
}

void TestTrbApplication::absentPortIsSilent()
{
    // A port naming a device that does not exist gives no message and no setup window, and the
    // port stays closed.
    Fixture f([](SettingsRow &r) { r.comPort = QStringLiteral("/dev/torlund-absent"); });
    f.startAndWait();
    QVERIFY(f.trb->mainWindow()->isVisible());
    QVERIFY(f.messages.texts().isEmpty());
    QVERIFY(!f.trb->portSetup()->isVisible());
    QVERIFY(!f.trb->port().isOpen());
}

void TestTrbApplication::minimizeOnStartKeepsTheWindowInTheTray()
{
    // With this twoCheck4 value and a tray available, the main window starts hidden in the tray
    // and nothing is reported.
    Fixture f([](SettingsRow &r) { r.twoCheck4 = QStringLiteral("10"); r.comPort = QStringLiteral("sim"); }, true);
    f.startAndWait();
    QVERIFY(!f.trb->mainWindow()->isVisible());
    QVERIFY(f.trb->tray().inTray());
    QVERIFY(f.messages.texts().isEmpty());
}

void TestTrbApplication::minimizeOnStartWithoutATrayMinimizes()
{
    // With this other twoCheck4 value and no tray, the window shows minimized instead.
    Fixture f([](SettingsRow &r) { r.twoCheck4 = QStringLiteral("11"); r.comPort = QStringLiteral("sim"); }, false);
    f.startAndWait();
    QVERIFY(f.trb->mainWindow()->isVisible());
    QVERIFY(f.trb->mainWindow()->isMinimized());
    QVERIFY(!f.trb->tray().inTray());
}

void TestTrbApplication::simulatedPortShowsTheMonitor()
{
    Fixture f([](SettingsRow &r) { r.comPort = QStringLiteral("sim"); });
    f.startAndWait();
    QVERIFY(f.trb->port().simulated());
    QVERIFY(f.trb->monitor() && f.trb->monitor()->isVisible());
}

void TestTrbApplication::portTakesTheDeliverySettings()
{
    // Written before TRB is built, which reads them once.
    Fixture f([](SettingsRow &r) {
        r.comPort = QStringLiteral("sim");
        IniSettingsStore settings;
        Delivery::RepeatKey.write(settings, QStringLiteral("3"));
        Delivery::GapKey.write(settings, QStringLiteral("250"));
    });
    // Checked without calling start: the port takes these values while TRB is constructed.
    QCOMPARE(f.trb->port().delivery().repeat, 3);
    QCOMPARE(f.trb->port().delivery().gap, std::chrono::milliseconds(250));
}

void TestTrbApplication::withoutADatabaseTrbStillRuns()
{
    Fixture f([](SettingsRow &) {});
    // The database is removed after seeding, so start-up finds none and asks once, getting the
    // default answer.
    QFile::remove(f.env.programFolder() + QStringLiteral("/trb.tbz"));
    f.startAndWait();
    QCOMPARE(f.prompt.questions.size(), 1);
    QVERIFY(f.trb->mainWindow()->isVisible());
    // The fallback "x" shows the stored path is really empty rather than missing.
    QCOMPARE(f.trb->settings().read(QStringLiteral("Database16"), QStringLiteral("Path"), QStringLiteral("x")),
             QString());
}

void TestTrbApplication::damagedDatabaseIsReportedAndKept_data()
{
    QTest::addColumn<bool>("fresh");

    QTest::newRow("declined: runs without a database and opens no port") << false;
    QTest::newRow("fresh: a working database, the damaged one kept aside") << true;
}

void TestTrbApplication::damagedDatabaseIsReportedAndKept()
{
    QFETCH(bool, fresh);
    // The port of the damaged file's row would be the simulated one; nobody
    // can read that now.
    Fixture f([](SettingsRow &r) { r.comPort = QStringLiteral("sim"); });
    const QString database = f.env.programFolder() + QStringLiteral("/trb.tbz");
    const QString keptAs = database + QStringLiteral(".damaged");
    QVERIFY(QFile::remove(database));
    // The database is replaced by damaged bytes, so its row, including the "sim" port, cannot be
    // read.
    QVERIFY(writeFile(database, damagedFileBytes()));
    if (fresh)
        f.prompt.answer = {DatabaseAnswer::Choice::MakeFresh};

    f.startAndWait();

    QCOMPARE(f.prompt.questions.size(), 1);
    const QString problem = f.prompt.questions.constFirst().problem;
    QVERIFY2(problem.contains(database), qPrintable(problem));
    // With a fresh database the damaged bytes move to the .damaged file; when declined, the
    // original file stays byte-for-byte.
    QCOMPARE(contents(fresh ? keptAs : database), damagedFileBytes());
    QVERIFY(f.trb->mainWindow()->isVisible());
    // Either way no port is opened, since the damaged row's port is unknown, and TRB asks the user
    // to choose one.
    QVERIFY(!f.trb->port().isOpen());
    QVERIFY(f.messages.texts().contains(QStringLiteral("Please select the communication port where your Firecracker is installed")));
    if (!fresh) {
        QVERIFY(!QFile::exists(keptAs));
        return;
    }
    // The first message names where the damaged file was kept.
    QVERIFY(f.messages.texts().constFirst().contains(keptAs));
    // What the user changes in this run is kept.
    f.trb->mainWindow()->findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    const std::optional<SettingsRow> row = TrbDatabase(database).loadSettingsRow();
    QVERIFY(row);
    // The reloaded row's port is "99", not the damaged row's "sim".
    QCOMPARE(row->comPort, QStringLiteral("99"));
    QCOMPARE(row->check1, QStringLiteral("1"));
}

void TestTrbApplication::shutDownAutoSavesTheLogOnce_data()
{
    QTest::addColumn<bool>("timersWindowOpened");
    QTest::addColumn<bool>("logShown");
    QTest::newRow("neither window opened") << false << false;
    QTest::newRow("timers window opened") << true << false;
    QTest::newRow("log shown") << false << true;
    QTest::newRow("both") << true << true;
}

void TestTrbApplication::shutDownAutoSavesTheLogOnce()
{
    QFETCH(bool, timersWindowOpened);
    QFETCH(bool, logShown);
    Fixture f([](SettingsRow &r) { r.comPort = QStringLiteral("sim"); });
    // Written before start so TRB reads it during start-up; the test then expects the log to be
    // saved at close.
    f.trb->settings().write(QStringLiteral("Settings"), QStringLiteral("TimerLogS"), QStringLiteral("1"));
    f.startAndWait();
    // Switching the timers writes to the log.
    f.trb->mainWindow()->findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    // The log text is captured before close, so the saved file can be searched for exactly this
    // text.
    const QString logText = f.trb->timerLog().text();
    QVERIFY(!logText.isEmpty());
    // Opening the timers or log windows must not add another save; each row tries a different mix.
    if (timersWindowOpened)
        f.trb->timersWindow().open();
    if (logShown)
        f.trb->timerStatus().open();
    f.trb->mainWindow()->close();
    QFile saved(f.env.programFolder() + QStringLiteral("/TimerLog.log"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The captured log text must appear in the file exactly once: zero means no save happened, and
    // two means it was saved twice.
    QCOMPARE(saved.readAll().count(logText.toUtf8()), 1);
}

QTEST_MAIN(TestTrbApplication)
#include "test_trbapplication.moc"
