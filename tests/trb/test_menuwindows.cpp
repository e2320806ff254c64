// Every Help button and menu entry of TRB opens the help viewer at its
// topic; "Setup Sounds" and "Uninstall Torlund!" open their windows.
#include "groups/gui/grouprecorderwindow.h"
#include "groups/gui/quicksetupwindow.h"
#include "help/gui/helplauncher.h"
#include "help/gui/helpviewer.h"
#include "help/gui/uninstallwindow.h"
#include "keyboardfaults.h"
#include "macros/gui/macrorecorderwindow.h"
#include "macros/gui/runmacrowindow.h"
#include "runningtrb.h"
#include "shell/devicemonitorwindow.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/portsetupwindow.h"
#include "sounds/gui/soundsetupwindow.h"
#include "timers/gui/timerswindow.h"
#include "trbapplication.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Uses RunningTrb with no setUp, so TRB runs on the plain seeded folder.
struct Fixture : RunningTrb
{
    void clickHelp(QWidget *window)
    {
        // First looks for a cmdHelp button that belongs to this window itself, not to a child
        // window. Failing that, it looks for a Command1 button labelled "&Help". If neither
        // exists, the run aborts with qFatal.
        for (auto *button : window->findChildren<QPushButton *>(QStringLiteral("cmdHelp"))) {
            if (button->window() == window)
                return button->click();
        }
        for (auto *button : window->findChildren<QPushButton *>(QStringLiteral("Command1"))) {
            if (button->text() == u"&Help")
                return button->click();
        }
        qFatal("no help button in %s", qPrintable(window->objectName()));
    }
};

} // namespace

class TestMenuWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpOpensItsTopic_data();
    void helpOpensItsTopic();
    void setupSoundsOpensTheSoundWindow();
    void uninstallOpensWithNothingChosen();
    void everyControlTakesTheKeyboard_data();
    void everyControlTakesTheKeyboard();
};

void TestMenuWindows::helpOpensItsTopic_data()
{
    // Each row pairs the user's steps with the expected page: a file name, optionally followed by
    // # and a topic.
    QTest::addColumn<std::function<void(Fixture &)>>("ask");
    QTest::addColumn<QString>("page");
    QTest::newRow("main window Help") << std::function<void(Fixture &)>([](Fixture &f) {
        f.clickHelp(f.trb->mainWindow());
    }) << "trbHelp.html#MainFormWindow";
    QTest::newRow("menu Help") << std::function<void(Fixture &)>([](Fixture &f) {
        f.trb->mainWindow()->menu().help->trigger();
    }) << "trbHelp.html";
    QTest::newRow("macro setup") << std::function<void(Fixture &)>([](Fixture &f) {
        f.trb->mainWindow()->menu().setupMacro->trigger();
        f.clickHelp(f.trb->recorderWindow());
    }) << "trbHelp.html#MacroMnu";
    QTest::newRow("group setup") << std::function<void(Fixture &)>([](Fixture &f) {
        f.trb->mainWindow()->menu().setupGroup->trigger();
        f.clickHelp(f.trb->groupRecorderWindow());
    }) << "trbHelp.html#RecordGroup";
    QTest::newRow("quick button setup") << std::function<void(Fixture &)>([](Fixture &f) {
        f.trb->mainWindow()->menu().setupQuick->trigger();
        f.clickHelp(f.trb->quickSetup());
    }) << "trbHelp.html";
    QTest::newRow("timers window") << std::function<void(Fixture &)>([](Fixture &f) {
        f.trb->mainWindow()->menu().setupTimer->trigger();
        f.clickHelp(&f.trb->timersWindow());
    }) << "trbHelp.html#TimersMnu";
}

void TestMenuWindows::helpOpensItsTopic()
{
    QFETCH(std::function<void(Fixture &)>, ask);
    QFETCH(QString, page);
    Fixture f;
    ask(f);
    // viewer() can be null when help was never opened, hence the check before use.
    HelpViewer *viewer = f.trb->help().viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    // "trbHelp.html#MacroMnu" splits into "trbHelp.html", made absolute in the program folder, and
    // fragment "MacroMnu". Without #, section(u'#', 1) is empty, which matches a URL with no
    // fragment.
    const QUrl expected = QUrl::fromLocalFile(f.env.programFolder() + QLatin1Char('/') + page.section(u'#', 0, 0));
    QCOMPARE(viewer->startingAddress().adjusted(QUrl::RemoveFragment), expected);
    QCOMPARE(viewer->startingAddress().fragment(), page.section(u'#', 1));
}

void TestMenuWindows::setupSoundsOpensTheSoundWindow()
{
    Fixture f;
    f.trb->mainWindow()->menu().setupSounds->trigger();
    QVERIFY(f.trb->soundSetup()->isVisible());
    // The object name identifies which window opened.
    QCOMPARE(f.trb->soundSetup()->objectName(), QStringLiteral("frmPrefSetup"));
}

void TestMenuWindows::uninstallOpensWithNothingChosen()
{
    Fixture f;
    f.trb->mainWindow()->menu().uninstall->trigger();
    UninstallWindow *window = f.trb->uninstallWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("frmUnst"));
    // Uninstall stays disabled until something is chosen.
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("cmdUninstall"))->isEnabled());
}

void TestMenuWindows::everyControlTakesTheKeyboard_data()
{
    using Open = std::function<QWidget *(Fixture &)>;
    QTest::addColumn<Open>("open");
    // Builds an opener from a pointer to the MainMenu action and a getter. It triggers the action,
    // then reads the window from TrbApplication.
    const auto fromMenu = [](QAction *MainMenu::*entry, std::function<QWidget *(TrbApplication &)> window) {
        return Open([entry, window](Fixture &f) {
            (f.trb->mainWindow()->menu().*entry)->trigger();
            return window(*f.trb);
        });
    };
    QTest::newRow("main window") << Open([](Fixture &f) -> QWidget * { return f.trb->mainWindow(); });
    QTest::newRow("macro recorder") << fromMenu(&MainMenu::setupMacro, [](TrbApplication &t) -> QWidget * {
        return t.recorderWindow();
    });
    QTest::newRow("group recorder") << fromMenu(&MainMenu::setupGroup, [](TrbApplication &t) -> QWidget * {
        return t.groupRecorderWindow();
    });
    QTest::newRow("quick button setup") << fromMenu(&MainMenu::setupQuick, [](TrbApplication &t) -> QWidget * {
        return t.quickSetup();
    });
    QTest::newRow("timers window") << fromMenu(&MainMenu::setupTimer, [](TrbApplication &t) -> QWidget * {
        return &t.timersWindow();
    });
    QTest::newRow("run macro") << fromMenu(&MainMenu::runMacro, [](TrbApplication &t) -> QWidget * {
        return t.runMacroWindow();
    });
    QTest::newRow("port setup") << fromMenu(&MainMenu::port, [](TrbApplication &t) -> QWidget * {
        return t.portSetup();
    });
    QTest::newRow("sound setup") << fromMenu(&MainMenu::setupSounds, [](TrbApplication &t) -> QWidget * {
        return t.soundSetup();
    });
    QTest::newRow("uninstall") << fromMenu(&MainMenu::uninstall, [](TrbApplication &t) -> QWidget * {
        return t.uninstallWindow();
    });
    QTest::newRow("virtual FireCracker") << fromMenu(&MainMenu::virtualFireCracker, [](TrbApplication &t) -> QWidget * {
        return t.monitor();
    });
}

void TestMenuWindows::everyControlTakesTheKeyboard()
{
    QFETCH(std::function<QWidget *(Fixture &)>, open);
    Fixture f;
    // Shown first so the main window row returns a visible window and the other windows open from
    // a shown main window.
    f.trb->mainWindow()->show();
    QWidget *window = open(f);
    QVERIFY(window);
    // Polls, because a window may become visible only after events are processed.
    QTRY_VERIFY(window->isVisible());
    // keyboardFaults lists the controls that fail its keyboard checks; the list is joined into the
    // failure message.
    const QStringList faults = keyboardFaults(window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

// Creates the application object and runs both data-driven tests once per row.
QTEST_MAIN(TestMenuWindows)
#include "test_menuwindows.moc"
