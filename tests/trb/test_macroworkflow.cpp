// A user records the worked example macro with the main window's own
// buttons, saves it under the name given to the save dialog, and plays it
// from the run-macro window.
#include "macros/gui/macrorecorderwindow.h"
#include "macros/gui/runmacrowindow.h"
#include "pauseanswerer.h"
#include "platform/programfolder.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "runningtrb.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "store/databaselocator.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "trbapplication.h"
#include "x10/simulatedfirecracker.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Lets commandDecoded arguments be read with value<DecodedCommand>() from the spy.
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

// Answers any database question with an empty string, as RunningTrb's nested class does; needed
// here because this test builds TRB by hand.
class NoPrompt final : public DatabasePrompt
{
public:
    QString askForDatabase() override { return {}; }
};

// Returns the first top-level widget of type T whose object name matches, or of any name when name
// is empty; null if none.
template<typename T>
T *topLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget); found && (name.isEmpty() || widget->objectName() == name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestMacroWorkflow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordSaveAndPlayTheWorkedExample();
    void runMacroWindowOpensCentredOnTheScreen();
};

void TestMacroWorkflow::recordSaveAndPlayTheWorkedExample()
{
    TestEnvironment env;
    // Builds the environment step by step, as RunningTrb does, but fails the test on a false seed
    // and waits only 5 seconds for started.
    QVERIFY(TrbFolder::seed(env.programFolder(), QStringLiteral("sim")));
    RecordingMessages messages;
    NoPrompt prompt;
    RecordingSoundPlayer player;
    TrbApplication trb({env.programFolder(), messages, prompt, player});
    QSignalSpy started(&trb, &TrbApplication::started);
    trb.start();
    QVERIFY(started.wait(5000));
    MainWindow *main = trb.mainWindow();
    QSignalSpy decoded(&trb.port().simulator(), &SimulatedFireCracker::commandDecoded);

    main->menu().setupMacro->trigger();
    MacroRecorderWindow *recorder = trb.recorderWindow();
    QVERIFY(recorder->isVisible());
    recorder->findChild<QPushButton *>(QStringLiteral("Check3"))->click();

    auto *pauseDialog = topLevel<PauseDialog>(QStringLiteral("frmMDelay"));
    QVERIFY(pauseDialog);
    PauseAnswerer answerer(*pauseDialog);
    // One answer per press, used in order: 00/01 for the On and 0/.5 for the Off.
    answerer.queue(QStringLiteral("00"), QStringLiteral("01"));
    answerer.queue(QStringLiteral("0"), QStringLiteral(".5"));
    QTest::mouseClick(main->findChild<QToolButton *>(QStringLiteral("cmdOn(0)")), Qt::LeftButton);
    QTest::mouseClick(main->findChild<QToolButton *>(QStringLiteral("cmdOff(0)")), Qt::LeftButton);
    QCOMPARE(answerer.answered(), 2);
    QCOMPARE(decoded.count(), 2);

    const QString path = env.programFolder() + QStringLiteral("/example.cro");
    messages.queueFileAnswer(path);
    recorder->findChild<QPushButton *>(QStringLiteral("cmdSavegr"))->click();
    const QString saveTitle = messages.fileQuestions().value(0).title;
    QCOMPARE(saveTitle, QStringLiteral("Save Macro As"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each line is the 16-character command followed by the pause given for it. The second pause
    // appears as "00.5".
    QCOMPARE(file.readAll(), QByteArray("\"01100000000000000001\"\r\n\"011000000010000000.5\"\r\n"));

    // Played back from the run-macro window: both commands again.
    main->findChild<QPushButton *>(QStringLiteral("cmdMacro"))->click();
    RunMacroWindow *run = trb.runMacroWindow();
    QVERIFY(run->isVisible());
    QListWidget *list = run->fileList();
    list->setCurrentItem(list->findItems(QStringLiteral("example.cro"), Qt::MatchExactly).value(0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 4, 10000);
    QCOMPARE(decoded.at(3).at(0).value<DecodedCommand>().dataBits, QStringLiteral("0110000000100000"));
}

void TestMacroWorkflow::runMacroWindowOpensCentredOnTheScreen()
{
    RunningTrb running;
    TrbApplication &trb = *running.trb;
    MainWindow *main = trb.mainWindow();
    const QRect screen = main->screen()->availableGeometry();
    // With the main window in the top-left corner, a run window centred on the screen must not
    // overlap it, as checked below.
    main->move(screen.topLeft());

    main->findChild<QPushButton *>(QStringLiteral("cmdMacro"))->click();
    RunMacroWindow *run = trb.runMacroWindow();
    QVERIFY(run->isVisible());
    const QPoint offCentre = run->frameGeometry().center() - screen.center();
    // An 8-pixel Manhattan tolerance allows for window frame differences.
    QVERIFY2(offCentre.manhattanLength() <= 8, "the window is centred on the main window's screen, give or take its frame");
    QVERIFY(!run->frameGeometry().intersects(main->frameGeometry()));
}

QTEST_MAIN(TestMacroWorkflow)
#include "test_macroworkflow.moc"
