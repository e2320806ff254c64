// Every Help button and menu entry of TRB opens the help viewer at its
// topic; "Setup Sounds" and "Uninstall Torlund!" open their windows.
#include "grouprecorderwindow.h"
#include "helplauncher.h"
#include "helpviewer.h"
#include "macrorecorderwindow.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "quicksetupwindow.h"
#include "runningtrb.h"
#include "soundsetupwindow.h"
#include "timerswindow.h"
#include "trbapplication.h"
#include "uninstallwindow.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

struct Fixture : RunningTrb
{
    void clickHelp(QWidget *window)
    {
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
};

void TestMenuWindows::helpOpensItsTopic_data()
{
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
    HelpViewer *viewer = f.trb->help().viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    const QUrl expected = QUrl::fromLocalFile(f.env.programFolder() + QLatin1Char('/') + page.section(u'#', 0, 0));
    QCOMPARE(viewer->startingAddress().adjusted(QUrl::RemoveFragment), expected);
    QCOMPARE(viewer->startingAddress().fragment(), page.section(u'#', 1));
}

void TestMenuWindows::setupSoundsOpensTheSoundWindow()
{
    Fixture f;
    f.trb->mainWindow()->menu().setupSounds->trigger();
    QVERIFY(f.trb->soundSetup()->isVisible());
    QCOMPARE(f.trb->soundSetup()->objectName(), QStringLiteral("frmPrefSetup"));
}

void TestMenuWindows::uninstallOpensWithNothingChosen()
{
    Fixture f;
    f.trb->mainWindow()->menu().uninstall->trigger();
    UninstallWindow *window = f.trb->uninstallWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("frmUnst"));
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("cmdUninstall"))->isEnabled());
}

QTEST_MAIN(TestMenuWindows)
#include "test_menuwindows.moc"
