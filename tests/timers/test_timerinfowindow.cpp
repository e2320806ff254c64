/*
 * Checks the timer information window: its caption, text, button labels and tips, its fixed size,
 * the More button that swaps the information label for a read-only guide read from tmrh in the
 * program folder, the Help request and closing by Close or by losing activation. Rig builds the
 * window over a fresh program folder and records each helpRequested and closed signal as a string
 * in calls, so tests compare what the window asked for. The window deletes itself once closed, so
 * Rig holds it in a QPointer, which becomes null then.
 */
#include "fixturefiles.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/programfolder.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "timers/gui/timerinfowindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// frmTimeNfo over a fresh program folder, its requests recorded. The window
// deletes itself when it closes, so it is held by a guarded pointer.
struct Rig
{
    // The folder must exist before a guide file can be written into it.
    Rig() { QDir().mkpath(env.programFolder()); }

    TimerInfoWindow &make()
    {
        // Tests write tmrh before calling make, so the guide is present however early the window
        // looks for it.
        window = new TimerInfoWindow(env.programFolder());
        // The window is the connection's context object, so the lambdas are dropped with it and
        // never run after it is deleted.
        QObject::connect(window, &TimerInfoWindow::helpRequested, window,
                         [this](const QString &anchor) { calls << QStringLiteral("help ") + anchor; });
        QObject::connect(window, &TimerInfoWindow::closed, window, [this] { calls << QStringLiteral("focus back"); });
        return *window;
    }
    // Deletes a window that is still open; after the window deletes itself the QPointer is null,
    // and deleting null does nothing.
    ~Rig() { delete window; }

    QString guidePath() const { return QDir(env.programFolder()).filePath(QStringLiteral("tmrh")); }
    QPushButton *button(const QString &name) const { return window->findChild<QPushButton *>(name); }
    QPlainTextEdit *guide() const { return window->findChild<QPlainTextEdit *>(QStringLiteral("txtMore")); }
    QLabel *information() const { return window->findChild<QLabel *>(QStringLiteral("lblInfo")); }

    TestEnvironment env;
    QStringList calls;
    QPointer<TimerInfoWindow> window;
};

} // namespace

class TestTimerInfoWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionTextAndTips();
    void fitsAtLeastItsOwnSize();
    void moreOnlyWithTheGuideFile_data();
    void moreOnlyWithTheGuideFile();
    void moreTogglesTheGuide();
    void shippedGuideIsSeededAndOffered();
    void helpOpensTimerSetup();
    void closeGivesTheFocusBackAndUnloads();
    void losingTheFocusUnloads();
};

void TestTimerInfoWindow::captionTextAndTips()
{
    Rig rig;
    rig.make();
    // The caption's three leading blanks are compared exactly.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("   Timer Information"));
    QCOMPARE(rig.information()->text(),
             QStringLiteral("The Timers will run any of the macros that have been previously set up.\n"
                            "First select the macro from the list and set the time to start.  Then click on the "
                            "'--->' button to enter the timer.\n\n"
                            "The 'Loop Timer' is designed to loop through X10's Xcam2s.  Off commands are not needed "
                            "for these cameras.\n\n"
                            "Use caution overlapping timers.  If a timer starts while another timer is running, the "
                            "first timer will be interupted until the second timer is finished.  The 1st timer will "
                            "then complete."));
    QCOMPARE(rig.button(QStringLiteral("cmdMore"))->text(), QStringLiteral("&More"));
    QCOMPARE(rig.button(QStringLiteral("cmdHelp"))->text(), QStringLiteral("&Help"));
    QCOMPARE(rig.button(QStringLiteral("cmdClose"))->text(), QStringLiteral("&Close"));
    // More and Help share the same tooltip.
    for (const char *name : {"cmdMore", "cmdHelp"}) {
        QCOMPARE(Tooltips::tipOf(rig.button(QLatin1String(name))),
                 QStringLiteral("More info and step by step instructions"));
    }
    // The Qt::Tool flag makes it a tool window rather than a main window.
    QVERIFY(rig.window->windowFlags().testFlag(Qt::Tool));
}

void TestTimerInfoWindow::fitsAtLeastItsOwnSize()
{
    Rig rig;
    rig.make();
    const double dpi = rig.window->logicalDpiX();
    // Equal minimum and maximum sizes mean the user cannot resize it.
    QCOMPARE(rig.window->minimumSize(), rig.window->maximumSize());
    // WidthTwips and HeightTwips are in twips, 1440 to the inch; Twips::toPixels scales them by
    // the screen's logical dpi.
    QVERIFY(rig.window->width() >= Twips::toPixels(TimerInfoWindow::WidthTwips, dpi));
    QVERIFY(rig.window->height() >= Twips::toPixels(TimerInfoWindow::HeightTwips, dpi));
    // The four paragraphs are shown whole.
    QVERIFY(rig.window->layout()->totalHeightForWidth(rig.window->width()) <= rig.window->height());
}

void TestTimerInfoWindow::moreOnlyWithTheGuideFile_data()
{
    QTest::addColumn<bool>("guide");

    QTest::newRow("no tmrh: no More") << false;
    QTest::newRow("tmrh in the program folder: More") << true;
}

void TestTimerInfoWindow::moreOnlyWithTheGuideFile()
{
    QFETCH(bool, guide);

    Rig rig;
    if (guide)
        QVERIFY(writeFile(rig.guidePath(), "Step 1\n"));
    rig.make().open();
    // isVisible is true only for a shown widget, so the window is opened first.
    QCOMPARE(rig.button(QStringLiteral("cmdMore"))->isVisible(), guide);
}

void TestTimerInfoWindow::moreTogglesTheGuide()
{
    Rig rig;
    QVERIFY(writeFile(rig.guidePath(), "Step 1: pick a macro.\nStep 2: set the time.\n"));
    rig.make().open();
    QPushButton *more = rig.button(QStringLiteral("cmdMore"));
    // The guide starts hidden; each More click swaps it with the information label.
    QVERIFY(!rig.guide()->isVisible());

    more->click();
    QVERIFY(rig.guide()->isVisible());
    QVERIFY(rig.guide()->isReadOnly());
    QCOMPARE(rig.guide()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(rig.guide()->toPlainText(), QStringLiteral("Step 1: pick a macro.\nStep 2: set the time.\n"));
    QVERIFY(!rig.information()->isVisible());

    more->click();
    QVERIFY(!rig.guide()->isVisible());
    QVERIFY(rig.information()->isVisible());
}

void TestTimerInfoWindow::shippedGuideIsSeededAndOffered()
{
    TestEnvironment env;
    const QString folder = env.filePath(QStringLiteral("fresh"));
    // TrbFolder::seed fills a new folder with the shipped files, tmrh among them.
    QVERIFY(TrbFolder::seed(folder));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("tmrh"))));

    QPointer<TimerInfoWindow> window = new TimerInfoWindow(folder);
    window->open();
    window->findChild<QPushButton *>(QStringLiteral("cmdMore"))->click();
    const QString guide = window->findChild<QPlainTextEdit *>(QStringLiteral("txtMore"))->toPlainText();
    // Each topic must appear in the shipped guide that the window shows after More.
    for (const char *topic : {"Refresh", "Sync to system time", "--->", "M-F", "Timers ON", "Close and Save",
                              "LOOP TIMER", "OVERLAPPING TIMERS"})
        QVERIFY2(guide.contains(QLatin1String(topic)), topic);
    // A null QPointer here, if the window had gone already, makes this delete do nothing.
    delete window;
}

void TestTimerInfoWindow::helpOpensTimerSetup()
{
    Rig rig;
    rig.make().open();
    rig.button(QStringLiteral("cmdHelp"))->click();
    // Help asks for the timer setup anchor and does not count as closing.
    QCOMPARE(rig.calls, QStringList{QStringLiteral("help trbHelp.html#TimerSetup")});
}

void TestTimerInfoWindow::closeGivesTheFocusBackAndUnloads()
{
    Rig rig;
    rig.make().open();
    rig.button(QStringLiteral("cmdClose"))->click();
    QCOMPARE(rig.calls, QStringList{QStringLiteral("focus back")});
    // The window goes away only once the event loop has run, so QTRY_VERIFY keeps processing
    // events until the pointer is null or the timeout passes.
    QTRY_VERIFY(rig.window.isNull());
}

void TestTimerInfoWindow::losingTheFocusUnloads()
{
    Rig rig;
    rig.make().open();
    // Another window can take activation only from a window that is active, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowActive(rig.window.data()));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(rig.window.isNull());
    // Losing activation closes the window without emitting closed, unlike the Close button.
    QVERIFY(rig.calls.isEmpty());
}

// QTEST_MAIN makes a QApplication, which widgets need.
QTEST_MAIN(TestTimerInfoWindow)
#include "test_timerinfowindow.moc"
