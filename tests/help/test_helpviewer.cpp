/*
 * Exercises the help viewer through HelpLauncher, the single entry point that the program's Help
 * buttons use, in a temporary program folder seeded with copies of the two help pages. Tests find
 * the viewer's controls by object name, click them, and read back the shown address, the window
 * caption, the starting address that Snap returns to, and the viewer's address history. Geometry
 * tests convert twips to pixels and compare against what the launcher writes to or reads from the
 * in-memory settings. This includes an off-screen stored place and windows that are not in their
 * normal state.
 */
#include "fixturefiles.h"
#include "help/gui/helplauncher.h"
#include "help/gui/helptopics.h"
#include "help/gui/helpviewer.h"
#include "memorysettingsstore.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/programfolder.h"
#include "store/trbfolder.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QScrollBar>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>

namespace {

const QString kPagesFolder = QStringLiteral(TORLUND_HELP_DIR);
const QString kTrbTitle = QStringLiteral("TRB Help - Torlund");

// Takes the web addresses the desktop would open.
class WebBrowserStandIn : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// A program folder holding the shipped help pages, and the launcher that
// every Help button of the program calls.
struct Fixture
{
    // Copying the pages lets tests overwrite or delete them without touching the originals. A
    // failed copy aborts the run instead of letting later tests fail on a missing page.
    Fixture()
    {
        QDir().mkpath(env.programFolder());
        for (const char *name : {"trbHelp.html", "editorhelp.html"}) {
            const QString page = QLatin1String(name);
            if (!QFile::copy(kPagesFolder + QLatin1Char('/') + page, inFolder(page)))
                qFatal("cannot copy %s", name);
        }
    }

    QString inFolder(const QString &name) const { return env.programFolder() + QLatin1Char('/') + name; }
    // The address the viewer is expected to show for a page in the fixture's program folder, such
    // as trbHelp.html#Timer.
    QUrl address(const QString &page) const { return HelpTopics::address(env.programFolder(), page); }
    void writePage(const QString &name, const QByteArray &html) const
    {
        QFile file(inFolder(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(html);
    }

    HelpViewer *viewer() const { return launcher.viewer(); }
    // The page view inside the viewer; its source is the address being shown.
    QTextBrowser *page() const { return viewer()->findChild<QTextBrowser *>(QStringLiteral("brwWebBrowser")); }
    QUrl shown() const { return page()->source(); }
    QAbstractButton *button(const QString &name) const
    {
        auto *button = viewer()->findChild<QAbstractButton *>(name);
        if (!button)
            qFatal("no button %s", qPrintable(name));
        return button;
    }
    void click(const QString &name) const { button(name)->click(); }
    // "-" stands for a setting that was never written, so a test can tell an absent value from an
    // empty one.
    QString stored(const SettingKey &key) const
    {
        return settings.read(QString::fromLatin1(key.section), QString::fromLatin1(key.key), QStringLiteral("-"));
    }

    TestEnvironment env;
    MemorySettingsStore settings;
    // Declared last, so the settings and environment it is given already exist.
    HelpLauncher launcher{settings, env.programFolder()};
};

// Stored geometry is in twips. Converting all four values gives the expected rectangles in the
// same pixels the window reports.
QRect twipsToPixels(int left, int top, int width, int height)
{
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height)};
}

// Where the window stands and how large it is inside its frame, as stored.
QRect placement(const QWidget *window)
{
    return {window->pos(), window->size()};
}

void place(QWidget *window, const QRect &placement)
{
    window->move(placement.topLeft());
    window->resize(placement.size());
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsCaptionsAndTips_data();
    void controlsCaptionsAndTips();
    void tooltipsFollowThePreference();
    void openingGoesToTheTopic();
    void captionIsThePageTitleElseItsFileName_data();
    void captionIsThePageTitleElseItsFileName();
    void quickTopicBecomesTheStartingAddress_data();
    void quickTopicBecomesTheStartingAddress();
    void editorTopicOnlyWithItsPage_data();
    void editorTopicOnlyWithItsPage();
    void afterAnUpgradeTheNewPageIsShown();
    void toolbarNavigates();
    void refreshReadsThePageAgainWhereItIs();
    void webAddressesOpenOutsideTheViewer();
    void opensAtTheDefaultGeometryWhenNoneIsStored();
    void geometryStoredOffScreenOpensOnScreen();
    void closingStoresTheGeometryOnlyOfANormalWindow_data();
    void closingStoresTheGeometryOnlyOfANormalWindow();
    void requestWhileOpenStartsAfreshAtTheSavedGeometry();
};

void TestHelpViewer::controlsCaptionsAndTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::newRow("Back") << "Back" << "Back" << "Back";
    QTest::newRow("Forward") << "Forward" << "  Forward  " << "  Forward  ";
    QTest::newRow("Refresh") << "Refresh" << "Refresh" << "Refresh";
    QTest::newRow("Home") << "Home" << "Main" << "Top Level";
    QTest::newRow("Snap") << "Snap" << "Snap back" << "Snap Back to Last Topic";
    // Exit shows no caption, only its padded tip; the Forward text and tip also keep their
    // surrounding spaces.
    QTest::newRow("Exit") << "Exit" << "" << " Close Help ";
    const char *topics[] = {"Main Window", "Com Port Setup", "Record Group", "Record Macro", "Timers", "Macro Editor"};
    // The six topic buttons are cmdTopic(0) to cmdTopic(5), captioned in this order, and none has
    // a tip.
    for (int index = 0; index < 6; ++index)
        QTest::addRow("%s", topics[index]) << QStringLiteral("cmdTopic(%1)").arg(index) << topics[index] << "";
}

void TestHelpViewer::controlsCaptionsAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    Fixture f;
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Contents));
    QCOMPARE(f.viewer()->objectName(), QStringLiteral("frmBrowser"));
    QCOMPARE(f.button(name)->text(), text);
    QCOMPARE(Tooltips::tipOf(f.button(name)), tip);
}

void TestHelpViewer::tooltipsFollowThePreference()
{
    Fixture f;
    // Tips are turned off before the viewer exists, so it opens without them; turning them on
    // afterwards must reach the viewer that is already open.
    f.launcher.setTooltipsOn(false);
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Contents));
    QCOMPARE(f.button(QStringLiteral("Exit"))->toolTip(), QString());
    f.launcher.setTooltipsOn(true);
    QCOMPARE(f.button(QStringLiteral("Exit"))->toolTip(), QStringLiteral(" Close Help "));
}

void TestHelpViewer::openingGoesToTheTopic()
{
    Fixture f;
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::GroupSetup));
    // The expected address is the copy of trbHelp.html in the program folder, not the source page,
    // with the group topic's anchor.
    const QUrl topic = QUrl::fromLocalFile(f.inFolder(QStringLiteral("trbHelp.html")))
                           .resolved(QUrl(QStringLiteral("#RecordGroup")));
    QVERIFY(f.viewer()->isVisible());
    QCOMPARE(f.shown(), topic);
    QCOMPARE(f.viewer()->startingAddress(), topic);
    // Opening records the topic both as the Snap target and as the first and only history entry.
    QCOMPARE(f.viewer()->addressHistory(), QList<QUrl>{topic});
    QCOMPARE(f.viewer()->windowTitle(), kTrbTitle);
    // Scrolled to the topic, not left at the top of the page.
    QVERIFY(f.page()->verticalScrollBar()->value() > 0);
}

void TestHelpViewer::captionIsThePageTitleElseItsFileName_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    QTest::newRow("TRB's page") << "trbHelp.html#Timer" << kTrbTitle;
    QTest::newRow("Quillmark's page") << "editorhelp.html" << "Quillmark Help - Torlund";
    QTest::newRow("page without a title") << "notes.html" << "notes.html";
    // A missing page falls back to its file name without the fragment, so gone.html#Top is
    // captioned gone.html.
    QTest::newRow("missing page") << "gone.html#Top" << "gone.html";
}

void TestHelpViewer::captionIsThePageTitleElseItsFileName()
{
    QFETCH(QString, page);
    QFETCH(QString, caption);
    Fixture f;
    f.writePage(QStringLiteral("notes.html"), "<html><body><p>No title here</p></body></html>");
    f.launcher.showTopic(page);
    QCOMPARE(f.viewer()->windowTitle(), caption);
}

void TestHelpViewer::quickTopicBecomesTheStartingAddress_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::newRow("Main Window") << 0 << "trbHelp.html#MainFormWindow";
    QTest::newRow("Com Port Setup") << 1 << "trbHelp.html#CommunicationPortSetup";
    QTest::newRow("Record Group") << 2 << "trbHelp.html#GroupRecorder";
    QTest::newRow("Record Macro") << 3 << "trbHelp.html#MacroRecorder";
    QTest::newRow("Timers") << 4 << "trbHelp.html#Timer";
    QTest::newRow("Macro Editor") << 5 << "editorhelp.html";
}

void TestHelpViewer::quickTopicBecomesTheStartingAddress()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    Fixture f;
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::TimerInformation));
    // Focus moves only inside an active window. Putting focus on Snap first means a focused page
    // after the click can only come from the topic button.
    QApplication::setActiveWindow(f.viewer());
    f.button(QStringLiteral("Snap"))->setFocus();

    f.click(QStringLiteral("cmdTopic(%1)").arg(index));
    // Clicking a topic button both shows the topic and makes it the new Snap target.
    QCOMPARE(f.shown(), f.address(page));
    QCOMPARE(f.viewer()->startingAddress(), f.address(page));
    // Polled, because the focus change may arrive through the event loop.
    QTRY_VERIFY(f.page()->hasFocus());
}

void TestHelpViewer::editorTopicOnlyWithItsPage_data()
{
    QTest::addColumn<bool>("pagePresent");
    QTest::newRow("editorhelp.html present") << true;
    QTest::newRow("editorhelp.html missing") << false;
}

void TestHelpViewer::editorTopicOnlyWithItsPage()
{
    QFETCH(bool, pagePresent);
    Fixture f;
    // The copy is removed before the viewer opens; with it gone, only the Macro Editor button,
    // cmdTopic(5), is hidden.
    if (!pagePresent)
        QVERIFY(QFile::remove(f.inFolder(QStringLiteral("editorhelp.html"))));
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::MainWindow));
    QCOMPARE(f.button(QStringLiteral("cmdTopic(5)"))->isVisible(), pagePresent);
    QVERIFY(f.button(QStringLiteral("cmdTopic(4)"))->isVisible());
}

void TestHelpViewer::afterAnUpgradeTheNewPageIsShown()
{
    // The page an older version put in the folder, then TRB's start-up.
    Fixture f;
    // The older page lives in a separate folder and the current copy is removed, so only the
    // install and seed steps can put a page back.
    const QString older = f.env.filePath(QStringLiteral("older"));
    QVERIFY(QDir().mkpath(older));
    QVERIFY(writeFile(older + QStringLiteral("/trbHelp.html"),
                      "<html><head><title>Old Help</title></head><body>The old manual.</body></html>"));
    QVERIFY(QFile::remove(f.inFolder(QStringLiteral("trbHelp.html"))));
    ProgramFolder::installPages(older, f.env.programFolder());
    // Whatever these start-up steps do with the old page, the viewer must then show the current
    // title and none of the old text.
    QVERIFY(TrbFolder::seed(f.env.programFolder()));

    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Contents));
    QCOMPARE(f.viewer()->windowTitle(), kTrbTitle);
    QVERIFY(!f.page()->toPlainText().contains(QStringLiteral("The old manual.")));
}

void TestHelpViewer::toolbarNavigates()
{
    Fixture f;
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::GroupSetup));
    const QUrl group = f.address(QStringLiteral("trbHelp.html#RecordGroup"));
    const QUrl timers = f.address(QStringLiteral("trbHelp.html#Timer"));
    const QUrl contents = f.address(QStringLiteral("trbHelp.html"));
    const QUrl editor = f.address(QStringLiteral("editorhelp.html"));

    // Starting from group setup: cmdTopic(4) goes to timers, Home to contents, Back to timers, and
    // Forward to contents again.
    f.click(QStringLiteral("cmdTopic(4)"));
    f.click(QStringLiteral("Home"));
    QCOMPARE(f.shown(), contents);
    f.click(QStringLiteral("Back"));
    QCOMPARE(f.shown(), timers);
    f.click(QStringLiteral("Forward"));
    QCOMPARE(f.shown(), contents);
    // A link followed inside the pages leaves the starting address alone.
    f.page()->setSource(editor);
    QCOMPARE(f.viewer()->windowTitle(), QStringLiteral("Quillmark Help - Torlund"));
    // Snap returns to timers, the last starting address set by a topic button, and the caption
    // follows the page back.
    f.click(QStringLiteral("Snap"));
    QCOMPARE(f.shown(), timers);
    QCOMPARE(f.viewer()->windowTitle(), kTrbTitle);
    // Back with nothing behind it does nothing.
    for (int step = 0; step < 8; ++step)
        f.click(QStringLiteral("Back"));
    // Eight presses are more than the back history holds, so they stop at the first topic.
    QCOMPARE(f.shown(), group);

    // The history holds the four addresses in the order they were first reached; the Back, Forward
    // and Snap steps added none.
    QCOMPARE(f.viewer()->addressHistory(), (QList<QUrl>{group, timers, contents, editor}));
}

void TestHelpViewer::refreshReadsThePageAgainWhereItIs()
{
    Fixture f;
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::GroupSetup));
    f.click(QStringLiteral("cmdTopic(4)"));
    const QUrl timers = f.address(QStringLiteral("trbHelp.html#Timer"));
    // The rewritten page keeps both anchors, so Refresh can stay on #Timer while the new title
    // shows the page was read again.
    f.writePage(QStringLiteral("trbHelp.html"), "<html><head><title>Newer help</title></head><body>"
                                                "<a name=\"RecordGroup\"></a>Groups<a name=\"Timer\"></a>Timers"
                                                "</body></html>");

    f.click(QStringLiteral("Refresh"));
    QCOMPARE(f.viewer()->windowTitle(), QStringLiteral("Newer help"));
    QCOMPARE(f.shown(), timers);
    // Refresh adds no history entry: one step back, to the group topic, and none forward remain.
    QCOMPARE(f.page()->backwardHistoryCount(), 1);
    QCOMPARE(f.page()->forwardHistoryCount(), 0);
}

void TestHelpViewer::webAddressesOpenOutsideTheViewer()
{
    Fixture f;
    f.writePage(QStringLiteral("links.html"),
                "<html><body><p><a href=\"https://example.org/torlund\">web</a></p></body></html>");
    WebBrowserStandIn browser;
    // https addresses go to this object instead of the desktop's browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    f.launcher.showTopic(QStringLiteral("links.html"));

    QTextCursor link = f.page()->document()->find(QStringLiteral("web"));
    // Placing the cursor one character into the link text makes the click land on the link rather
    // than at its edge.
    link.setPosition(link.selectionStart() + 1);
    QTest::mouseClick(f.page()->viewport(), Qt::LeftButton, {}, f.page()->cursorRect(link).center());
    // Removed before any comparison can return early, because browser is destroyed when this
    // function ends.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/torlund"))});
    // The viewer stays on the page that held the link.
    QCOMPARE(f.shown(), f.address(QStringLiteral("links.html")));
}

void TestHelpViewer::opensAtTheDefaultGeometryWhenNoneIsStored()
{
    Fixture f;
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Contents));
    // With no stored geometry, the window opens at left and top 100, width 10750 and height 8000
    // twips.
    QCOMPARE(placement(f.viewer()), twipsToPixels(100, 100, 10750, 8000));
}

void TestHelpViewer::geometryStoredOffScreenOpensOnScreen()
{
    Fixture f;
    // Only left and top are stored, both far outside any screen, so the size stays at the default.
    SettingKeys::HelpLeft.write(f.settings, QStringLiteral("-90000"));
    SettingKeys::HelpTop.write(f.settings, QStringLiteral("90000"));
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Contents));
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(f.viewer()->size(), twipsToPixels(0, 0, 10750, 8000).size());
    // At least a 30-pixel strip across the window's top must lie inside the primary screen's
    // available area.
    QVERIFY(free.contains(QRect(f.viewer()->pos(), QSize(f.viewer()->width(), 30))));
}

void TestHelpViewer::closingStoresTheGeometryOnlyOfANormalWindow_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("stored");
    QTest::newRow("normal") << Qt::WindowNoState << true;
    QTest::newRow("maximised") << Qt::WindowMaximized << false;
    QTest::newRow("minimised") << Qt::WindowMinimized << false;
}

void TestHelpViewer::closingStoresTheGeometryOnlyOfANormalWindow()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, stored);
    Fixture f;
    QSignalSpy closed(&f.launcher, &HelpLauncher::viewerClosed);
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Contents));
    // Placed at 1500, 3000, 9000 and 6000 twips, the values a normal window must store on close.
    place(f.viewer(), twipsToPixels(1500, 3000, 9000, 6000));
    // A maximised or minimised window stores nothing, so all four keys read as "-".
    f.viewer()->setWindowState(state);

    f.click(QStringLiteral("Exit"));
    QVERIFY(!f.viewer()->isVisible());
    // Exit hides the viewer and reports the close once, whatever the window state.
    QCOMPARE(closed.count(), 1);
    const QStringList expected = stored ? QStringList{"1500", "3000", "9000", "6000"} : QStringList{"-", "-", "-", "-"};
    QCOMPARE((QStringList{f.stored(SettingKeys::HelpLeft), f.stored(SettingKeys::HelpTop),
                          f.stored(SettingKeys::HelpWidth), f.stored(SettingKeys::HelpHeight)}),
             expected);
}

void TestHelpViewer::requestWhileOpenStartsAfreshAtTheSavedGeometry()
{
    Fixture f;
    QSignalSpy closed(&f.launcher, &HelpLauncher::viewerClosed);
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::GroupSetup));
    // Gives this viewer a second history entry, which the new viewer must not carry over.
    f.click(QStringLiteral("cmdTopic(3)"));
    place(f.viewer(), twipsToPixels(3000, 1500, 10500, 6000));

    // A request while the viewer is open closes it, which stores its geometry, and then opens a
    // new viewer at that place.
    f.launcher.showTopic(QString::fromLatin1(HelpTopics::Timers));
    QCOMPARE(closed.count(), 1);
    // Exactly one visible frmBrowser among all top-level windows shows that the old viewer is not
    // left on screen.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                           [](const QWidget *window) {
                               return window->objectName() == QLatin1String("frmBrowser") && window->isVisible();
                           }),
             1);
    QVERIFY(f.viewer()->isVisible());
    // The Timers window topic uses the anchor TimersMnu, not the #Timer anchor of the Timers quick
    // topic.
    QCOMPARE(f.shown(), f.address(QStringLiteral("trbHelp.html#TimersMnu")));
    QCOMPARE(placement(f.viewer()), twipsToPixels(3000, 1500, 10500, 6000));
    // The page history of the closed viewer is not kept.
    QVERIFY(!f.page()->isBackwardAvailable());
    QCOMPARE(f.viewer()->addressHistory().size(), 1);
}

QTEST_MAIN(TestHelpViewer)
#include "test_helpviewer.moc"
