// A user's day with both programs, step after step on one program folder:
// TRB and Quillmark run in this process and are driven through their named
// controls; the macro handed from Quillmark to TRB goes through the desktop's
// file association and a real `trb` process. The simulated FireCracker tells
// what reached the device.
#include "desktopsandbox.h"
#include "editor/gui/editorwindow.h"
#include "filecontents.h"
#include "fixturefiles.h"
#include "groups/gui/grouprecorderwindow.h"
#include "macros/gui/macrorecorderwindow.h"
#include "namedchild.h"
#include "pauseanswerer.h"
#include "platform/fileassociation.h"
#include "platform/gui/desktoplauncher.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "quillmarkapplication.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "settableclock.h"
#include "panel/mainpreferences.h"
#include "panel/unitpanel.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/portsetupwindow.h"
#include "store/databaselocator.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/timerlog.h"
#include "trbapplication.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Registers the type so that `decodedSince` can turn the `QVariant` arguments stored by
// `QSignalSpy` back into a `DecodedCommand` with `value<DecodedCommand>()`.
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

// Given to TRB as its database prompt. `askForDatabase` returns an empty `QString` and opens no
// dialog.
class NoPrompt final : public DatabasePrompt
{
public:
    QString askForDatabase() override { return {}; }
};

// The desktop Quillmark meets on a user's machine, but with the TRB of the build.
class UserDesktop final : public DesktopLauncher
{
public:
    // As a double-click in a file manager opens it: through the desktop's association.
    bool openDocument(const QString &path) override
    {
        // `QProcess::execute` blocks until gio exits. Only exit code 0 counts as opened; -2 (gio
        // not started) and -1 (gio crashed) count as failure.
        return QProcess::execute(QStringLiteral("gio"), {QStringLiteral("open"), path}) == 0;
    }
    // Run in TRB starts the trb beside Quillmark; here that is the trb of the build.
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      QString *error) override
    {
        // Any program other than trb fails with an error text and nothing is started. A request
        // for any other program therefore shows up as a failure in the test.
        if (QFileInfo(program).fileName() != QLatin1String("trb")) {
            *error = QStringLiteral("not TRB: ") + program;
            return false;
        }
        // Arguments and working folder pass through unchanged; only the program path is replaced
        // by the build's `TRB_BINARY`.
        return SystemDesktop().startProgram(QStringLiteral(TRB_BINARY), arguments, workingFolder, error);
    }
};

// Shorthand for expected data bits. The unit defaults to 1.
QString bits(int house, bool bank, X10::Command command, int unit = 1)
{
    return X10::commandDataBits(house, bank, command, unit);
}

// House numbers count from 1 (A = 1), so house B is combo index `B - 1`.
constexpr int B = 2;
constexpr int C = 3;

// The type defaults to `QPushButton`, so a plain `control(window, name)` finds a button.
template<typename T = QPushButton>
T *control(QWidget *window, const QString &name)
{
    return namedChild<T>(window, name);
}

// With "-" as the output name, pdftotext writes the text to standard output, which is read once
// the process has ended.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// QtTest runs these slots in declaration order, and each step builds on what the earlier ones
// left. The shared TRB and Quillmark instances, the saved evening.cro and the recorded group all
// carry forward, so reordering or skipping a step changes what later ones see.
class TestUserDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void choosesTheSimulatedFireCracker();
    void switchesUnitsOnHouseBInBothBanks();
    void recordsAThreeCommandMacro();
    void insertsAnItemInQuillmark();
    void runsTheMacroFromQuillmarkInTrb();
    void recordsAndSwitchesGroup3();
    void timer1FiresAndIsLogged();
    void loopTimerRunsUntilStopped();
    void printsTheLogAndTheMacro();
    void cleanupTestCase();

private:
    // Gives the data bits of every command the simulator decoded from spy index `first` on, in the
    // order they were decoded.
    QStringList decodedSince(int first) const;
    // Clicks a tool button of TRB's main window by name. The unit panel's buttons live there, so
    // the recorders capture commands pressed through this helper.
    void press(const QString &name) { QTest::mouseClick(control<QToolButton>(m_trb->mainWindow(), name), Qt::LeftButton); }
    // A path in the sandbox's home folder, which is the program folder. An empty name gives the
    // folder itself, ending in a slash.
    QString file(const QString &name) const { return m_sandbox->filePath(QStringLiteral("home/")) + name; }
    // Reads the settings row from trb.tbz again on each call, so a check sees what TRB has saved
    // rather than its state in memory.
    SettingsRow row() const { return *TrbDatabase(file(QStringLiteral("trb.tbz"))).loadSettingsRow(); }

    // Owns the temporary desktop and home folder. `cleanupTestCase` resets it last.
    std::unique_ptr<DesktopSandbox> m_sandbox;
    RecordingMessages m_messages;
    NoPrompt m_prompt;
    RecordingSoundPlayer m_player;
    UserDesktop m_desktop;
    std::unique_ptr<SettableClock> m_clock;
    std::unique_ptr<TrbApplication> m_trb;
    std::unique_ptr<QuillmarkApplication> m_quillmark;
    // Watches the simulator inside TRB's port. It must be reset before `m_trb`, which owns that
    // simulator.
    std::unique_ptr<QSignalSpy> m_decoded;
};

// Seeds a fresh program folder and fixes the timer clock at 10:00 today. The timer set for 10:01
// later fires only when the test moves this clock.
void TestUserDay::initTestCase()
{
    m_sandbox = std::make_unique<DesktopSandbox>();
    const QString folder = m_sandbox->filePath(QStringLiteral("home"));
    QVERIFY(TrbFolder::seed(folder));
    m_clock = std::make_unique<SettableClock>(QDateTime(QDate::currentDate(), QTime(10, 0, 0)));
    TrbApplication::Environment environment{folder, m_messages, m_prompt, m_player};
    environment.timerClock = m_clock.get();
    m_trb = std::make_unique<TrbApplication>(environment);
    // The spy is made before `start()`, so a `started` signal emitted during `start()` is not
    // missed.
    QSignalSpy started(m_trb.get(), &TrbApplication::started);
    m_trb->start();
    QVERIFY(started.wait(5000));
    // Attached only after TRB has started, to the simulator of TRB's port.
    m_decoded = std::make_unique<QSignalSpy>(&m_trb->port().simulator(), &SimulatedFireCracker::commandDecoded);
}

QStringList TestUserDay::decodedSince(int first) const
{
    QStringList decoded;
    for (int i = first; i < m_decoded->count(); ++i)
        decoded << m_decoded->at(i).at(0).value<DecodedCommand>().dataBits;
    return decoded;
}

// In a freshly seeded folder TRB shows a single message asking for the port and opens the port
// setup window. Choosing `optSim` and OK switches to the simulator and saves "sim" as the port.
void TestUserDay::choosesTheSimulatedFireCracker()
{
    QCOMPARE(m_messages.texts(),
             QStringList{"Please select the communication port where your Firecracker is installed"});
    PortSetupWindow *setup = m_trb->portSetup();
    QVERIFY(setup->isVisible());
    control<QRadioButton>(setup, QStringLiteral("optSim"))->click();
    control(setup, QStringLiteral("cmdOk"))->click();
    QVERIFY(!setup->isVisible());
    QVERIFY(m_trb->port().simulated());
    QCOMPARE(row().comPort, QStringLiteral("sim"));
}

// `setCurrentIndex` alone does not emit `activated`, so the signal is sent by hand, as a user's
// choice would send it. `cmdOn(0)` sends unit 1 in the first bank. After `ImageSlide` switches
// banks, `cmdOn(1)` sends unit 2 with the bank flag. The second click restores the first bank, so
// later indices name units 1 to 8.
void TestUserDay::switchesUnitsOnHouseBInBothBanks()
{
    MainWindow *main = m_trb->mainWindow();
    auto *house = control<QComboBox>(main, QStringLiteral("cboHouse"));
    house->setCurrentIndex(B - 1);
    Q_EMIT house->activated(B - 1);
    const int first = m_decoded->count();
    press(QStringLiteral("cmdOn(0)"));
    QTest::mouseClick(control<QLabel>(main, QStringLiteral("ImageSlide")), Qt::LeftButton);
    QVERIFY(m_trb->unitPanel().bank());
    press(QStringLiteral("cmdOn(1)"));
    QCOMPARE(decodedSince(first),
             QStringList({bits(B, false, X10::Command::UnitOn, 1), bits(B, true, X10::Command::UnitOn, 2)}));
    QTest::mouseClick(control<QLabel>(main, QStringLiteral("ImageSlide")), Qt::LeftButton);
    QVERIFY(!m_trb->unitPanel().bank());
}

// Records three commands into evening.cro with a pause asked after each one. `cmdOn(2)` and
// `cmdOff(2)` are unit 3 and `cmdOn(3)` is unit 4. The answers are expected to end up as the pause
// texts "0001", "00.5" and "00.5".
void TestUserDay::recordsAThreeCommandMacro()
{
    m_trb->mainWindow()->menu().setupMacro->trigger();
    MacroRecorderWindow *recorder = m_trb->recorderWindow();
    QVERIFY(recorder->isVisible());
    control(recorder, QStringLiteral("Check3"))->click();
    // The pause dialog is found among the top-level widgets by its object name, `frmMDelay`.
    PauseDialog *pauseDialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"frmMDelay")
            pauseDialog = qobject_cast<PauseDialog *>(widget);
    }
    QVERIFY(pauseDialog);
    PauseAnswerer answerer(*pauseDialog);
    // One queued answer for each of the three presses; `answered()` confirms all three were used.
    answerer.queue(QStringLiteral("0"), QStringLiteral("1"));
    answerer.queue(QStringLiteral("0"), QStringLiteral(".5"));
    answerer.queue(QStringLiteral("0"), QStringLiteral(".5"));
    press(QStringLiteral("cmdOn(2)"));
    press(QStringLiteral("cmdOff(2)"));
    press(QStringLiteral("cmdOn(3)"));
    QCOMPARE(answerer.answered(), 3);

    const QString path = file(QStringLiteral("evening.cro"));
    // Supplies the path to the save-file question that `RecordingMessages` stands in for.
    m_messages.queueFileAnswer(path);
    control(recorder, QStringLiteral("cmdSavegr"))->click();
    // Each saved line is the quoted data bits and pause text, ended by CR LF.
    QCOMPARE(contents(path), QByteArray("\"" + bits(B, false, X10::Command::UnitOn, 3).toLatin1() + "0001\"\r\n\""
                                        + bits(B, false, X10::Command::UnitOff, 3).toLatin1() + "00.5\"\r\n\""
                                        + bits(B, false, X10::Command::UnitOn, 4).toLatin1() + "00.5\"\r\n"));
    control(recorder, QStringLiteral("cmdQuitgr"))->click();
}

// Quillmark opens on the same program folder and shares the messages and sound player. It hands
// files and programs to `UserDesktop`.
void TestUserDay::insertsAnItemInQuillmark()
{
    m_quillmark = std::make_unique<QuillmarkApplication>(
        QuillmarkApplication::Environment{file(QString()), m_messages, m_player, m_desktop});
    EditorWindow &editor = m_quillmark->editor();
    editor.show();
    auto *files = control<QListWidget>(&editor, QStringLiteral("File1"));
    QListWidgetItem *item = files->findItems(QStringLiteral("evening.cro"), Qt::MatchExactly).value(0);
    QVERIFY(item);
    // A click selects the file and a double-click loads it; the three recorded items are expected.
    Q_EMIT files->itemClicked(item);
    Q_EMIT files->itemDoubleClicked(item);
    QCOMPARE(editor.document().items().rowCount(), 3);

    // Inserts C 5 ON with pause ".5" as item number 2.
    control<QRadioButton>(&editor, QStringLiteral("optAddHow(0)"))->click();
    for (const auto &[name, text] : {std::pair{"txtHouse", "c"}, std::pair{"txtUnit", "5"},
                                     std::pair{"txtAction", "on"}, std::pair{"txtPause", ".5"},
                                     std::pair{"txtItemNum", "2"}})
        control<QLineEdit>(&editor, QLatin1String(name))->setText(QLatin1String(text));
    control(&editor, QStringLiteral("cmdAdd"))->click();
    // Clicks `Command4`. After that the file holds four lines and the document no longer counts as
    // changed.
    control(&editor, QStringLiteral("Command4"))->click();
    const QList<QByteArray> lines = contents(file(QStringLiteral("evening.cro"))).split('\n');
    // Four CR LF lines split on '\n' leave a fifth, empty piece after the last line. Index 1 is
    // the inserted item.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), "\"" + bits(C, false, X10::Command::UnitOn, 5).toLatin1() + "00.5\"\r");
    QVERIFY(!editor.document().isChanged());
}

// Without the desktop's MIME tools or gio, the handoff through the file association cannot run, so
// the step is skipped.
void TestUserDay::runsTheMacroFromQuillmarkInTrb()
{
    if (!DesktopSandbox::hasMimeTools() || QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        QSKIP("the desktop's MIME tools or gio are missing (tools/install-deps installs them)");
    IniSettingsStore settings;
    FileAssociation association(settings, QStringLiteral(TRB_BINARY));
    // Associates macro files with the build's trb inside the sandboxed desktop.
    QVERIFY(association.switchOn());
    const int first = m_decoded->count();
    control(&m_quillmark->editor(), QStringLiteral("Command3"))->click();
    // The four commands arrive in file order, with the inserted C 5 ON second. The timeout leaves
    // room for a process start and the macro's pauses.
    QTRY_COMPARE_WITH_TIMEOUT(decodedSince(first).size(), 4, 20000);
    QCOMPARE(decodedSince(first),
             QStringList({bits(B, false, X10::Command::UnitOn, 3), bits(C, false, X10::Command::UnitOn, 5),
                          bits(B, false, X10::Command::UnitOff, 3), bits(B, false, X10::Command::UnitOn, 4)}));
}

// The group recorder collects `cmdOn(5)` and `cmdOn(6)`, which are units 6 and 7. It saves them
// under index 2 with the given name, which must appear both in the saved row and on the main
// window's label.
void TestUserDay::recordsAndSwitchesGroup3()
{
    MainWindow *main = m_trb->mainWindow();
    main->setGroupsExpanded(true);
    control(main, QStringLiteral("cmdCreateGr"))->click();
    GroupRecorderWindow *recorder = m_trb->groupRecorderWindow();
    press(QStringLiteral("cmdOn(5)"));
    press(QStringLiteral("cmdOn(6)"));
    control<QRadioButton>(recorder, QStringLiteral("optGrSelect(2)"))->click();
    control<QLineEdit>(recorder, QStringLiteral("txtGrName"))->setText(QStringLiteral("Porch & path"));
    control(recorder, QStringLiteral("cmdSaveGr"))->click();
    control(recorder, QStringLiteral("cmdExit"))->click();
    QCOMPARE(row().grpName[2], QStringLiteral("Porch & path"));
    QCOMPARE(control<QLabel>(main, QStringLiteral("lblGrpLbl(2)"))->text(), QStringLiteral("Porch & path"));

    const int first = m_decoded->count();
    // Switching the group on or off sends each member unit's command in turn.
    press(QStringLiteral("cmdGrpOn(2)"));
    press(QStringLiteral("cmdGrpOff(2)"));
    QCOMPARE(decodedSince(first),
             QStringList({bits(B, false, X10::Command::UnitOn, 6), bits(B, false, X10::Command::UnitOn, 7),
                          bits(B, false, X10::Command::UnitOff, 6), bits(B, false, X10::Command::UnitOff, 7)}));
}

// Sets timer 0 to run evening.cro at 10:01:00 AM and saves it. The saved timer must exist as
// tmr1.trb, and the main window's `Check1` switch must end up on and saved as "1".
void TestUserDay::timer1FiresAndIsLogged()
{
    m_trb->mainWindow()->menu().setupTimer->trigger();
    TimersWindow &timers = m_trb->timersWindow();
    QVERIFY(timers.isVisible());
    control<QCheckBox>(&timers, QStringLiteral("Check4"))->click();
    QTest::keyClicks(control<QLineEdit>(&timers, QStringLiteral("Text1(0)")), QStringLiteral("evening.cro"));
    QTest::keyClicks(control<QLineEdit>(&timers, QStringLiteral("Text2(0)")), QStringLiteral("10:01:00 AM"));
    control<QCheckBox>(&timers, QStringLiteral("chkEnable(0)"))->click();
    control(&timers, QStringLiteral("Command3"))->click();
    QVERIFY(QFileInfo::exists(file(QStringLiteral("tmr1.trb"))));
    if (!m_trb->preferences().timersOn())
        control(m_trb->mainWindow(), QStringLiteral("Check1"))->click();
    QCOMPARE(row().check1, QStringLiteral("1"));

    const int first = m_decoded->count();
    // With the clock still at 10:00, nothing may be sent.
    QTest::qWait(600);
    QCOMPARE(decodedSince(first).size(), 0);
    m_clock->set(m_clock->now().date(), QTime(10, 1, 0));
    // Moving the clock to 10:01 runs the four commands of evening.cro and writes a log line naming
    // it.
    QTRY_COMPARE_WITH_TIMEOUT(decodedSince(first).size(), 4, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_trb->timerLog().text().contains(QStringLiteral("evening.cro")), 10000);
    // Once a day: a minute later it does not fire again.
    m_clock->set(m_clock->now().date(), QTime(10, 2, 0));
    QTest::qWait(1000);
    QCOMPARE(decodedSince(first).size(), 4);
}

// Runs loop.cro (C unit 1 in the second bank, pause "0001") from timer row 6. The loop is switched
// off from inside the signal handler on the fourth decoded command.
void TestUserDay::loopTimerRunsUntilStopped()
{
    QVERIFY(writeFile(file(QStringLiteral("loop.cro")), "\"" + bits(C, true, X10::Command::UnitOn, 1).toLatin1() + "0001\"\r\n"));
    TimersWindow &timers = m_trb->timersWindow();
    QTest::keyClicks(control<QLineEdit>(&timers, QStringLiteral("Text1(6)")), QStringLiteral("loop.cro"));
    const int first = m_decoded->count();
    QCheckBox *loopOn = control<QCheckBox>(&timers, QStringLiteral("chkEnable(6)"));
    // The user switches it off while it runs: the passes follow each other
    // inside event-processing waits, so the click comes from inside them too.
    int seen = 0;
    // The lambda holds `seen` and `loopOn` by reference. It must be disconnected before this
    // function returns, or a later `commandDecoded` signal would reach a dead stack frame.
    const QMetaObject::Connection stopper =
        connect(&m_trb->port().simulator(), &SimulatedFireCracker::commandDecoded, this, [&] {
            if (++seen == 4)
                loopOn->click();
        });
    loopOn->click();
    QTRY_VERIFY_WITH_TIMEOUT(seen >= 4 && !loopOn->isChecked(), 30000);
    disconnect(stopper);
    // A pass under way ends; then nothing more is sent.
    QTest::qWait(3000);
    // The first wait lets the pass under way finish. The count taken afterwards must not grow
    // during the second wait.
    const int stopped = m_decoded->count();
    QTest::qWait(3000);
    QCOMPARE(m_decoded->count(), stopped);
    for (const QString &sent : decodedSince(first))
        QCOMPARE(sent, bits(C, true, X10::Command::UnitOn, 1));
    // Clicks `Command3` on the timers window; the timers were saved this way in
    // `timer1FiresAndIsLogged`.
    control(&timers, QStringLiteral("Command3"))->click();
}

// Prints the timer log and then the open macro. Each print adds a PDF to the program folder,
// checked through pdftotext.
void TestUserDay::printsTheLogAndTheMacro()
{
    const QStringList pdfFilter{QStringLiteral("*.pdf")};
    const QDir folder(file(QString()));
    TimerStatusWindow &log = m_trb->timerStatus();
    log.open();
    // `lblPrint` may be hidden; clicking `Label4` is expected to show it.
    if (!control<QLabel>(&log, QStringLiteral("lblPrint"))->isVisible())
        QTest::mouseClick(control<QLabel>(&log, QStringLiteral("Label4")), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(&log, QStringLiteral("lblPrint")), Qt::LeftButton);
    QStringList pdfs = folder.entryList(pdfFilter);
    QCOMPARE(pdfs.size(), 1);
    QVERIFY(pdfText(folder.filePath(pdfs.first())).contains(QStringLiteral("evening.cro")));

    // Queued before the click so it runs once the event loop turns after `Label10` has put up
    // `mnuFile`. It then triggers "&Print Macro in Editor" on that menu.
    QTimer::singleShot(0, this, [this] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->objectName() == u"mnuFile") {
                for (QAction *action : menu->actions()) {
                    if (action->text() == u"&Print Macro in Editor")
                        action->trigger();
                }
            }
        }
    });
    QTest::mouseClick(control<QLabel>(&m_quillmark->editor(), QStringLiteral("Label10")), Qt::LeftButton);
    // The macro's PDF is the second file and is named Macro-*.pdf. The last message must name it.
    QTRY_COMPARE(folder.entryList(pdfFilter).size(), 2);
    pdfs = folder.entryList({QStringLiteral("Macro-*.pdf")});
    QCOMPARE(pdfs.size(), 1);
    const QString macroText = pdfText(folder.filePath(pdfs.first()));
    QVERIFY2(macroText.contains(QStringLiteral("Total Runtime")), qPrintable(macroText));
    QVERIFY(m_messages.texts().last().contains(pdfs.first()));
}

// Tears down in dependency order: Quillmark first, then TRB's main window is closed. The spy goes
// before TRB because it watches TRB's simulator, and the sandbox goes last because it holds the
// folder both programs used.
void TestUserDay::cleanupTestCase()
{
    m_quillmark.reset();
    if (m_trb)
        m_trb->mainWindow()->close();
    m_decoded.reset();
    m_trb.reset();
    m_sandbox.reset();
}

QTEST_MAIN(TestUserDay)
#include "test_userday.moc"
