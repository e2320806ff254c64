/*
 * Drives PrintPreviewWindow, which each test builds through Rig on a MacroPrinter whose printer
 * writes a PDF into the test folder, with sounds and messages recorded instead of played or shown.
 * Tests show a sample report with showReport and act on the window through its named child
 * controls. They then check the widgets' layout, the text shown, the text the PDF holds after
 * Print, and which sound files played. initTestCase sets US English once for the whole class,
 * since report dates follow the default locale.
 */
#include "editor/editoritems.h"
#include "editor/gui/macroprinter.h"
#include "editor/gui/printpreviewwindow.h"
#include "editor/gui/reportprinter.h"
#include "editor/macroreport.h"
#include "fixturefiles.h"
#include "memorysettingsstore.h"
#include "namedchild.h"
#include "pdftext.h"
#include "platform/gui/textprinting.h"
#include "platform/gui/twips.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "samplemacro.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

namespace {

// frmPreview over a fresh program folder with Quillmark's sounds, the
// messages recorded and a default printer that writes a PDF beside it.
struct Rig
{
    // The constructor body runs after every member below is built, so the sound files land in the
    // program folder after EventSounds exists but before any test plays a sound.
    Rig() { makeFolderWithSounds(env.programFolder()); }

    // Finds a control by object name among the window's children, because the tests refer to
    // controls only by those names.
    template<typename Control = QWidget>
    Control *find(const QString &name) const
    {
        return namedChild<Control>(&window, name);
    }
    QPlainTextEdit *text() const { return find<QPlainTextEdit>(QStringLiteral("txtPreview")); }
    void click(const QString &name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Reduces each played path to its file name, so the expectations do not depend on the
    // temporary folder.
    QStringList played() const
    {
        QStringList names;
        for (const QString &path : player.played())
            names << QFileInfo(path).fileName();
        return names;
    }

    // Members are built in declaration order. env therefore exists before the paths and objects
    // that read its program folder, and the window comes last, on top of the printer and the
    // sounds.
    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    EventSounds sounds{QuillmarkSounds, settings, player, env.programFolder()};
    RecordingMessages messages;
    QString printed = env.filePath(QStringLiteral("printer.pdf"));
    // The factory captures this and reads printed, so printer output lands at that path, where
    // pdfText later reads it.
    MacroPrinter printer{sounds, messages, env.programFolder(), [this] { return TextPrinting::pdfPrinter(printed); }};
    PrintPreviewWindow window{printer, sounds};
};

} // namespace

class TestPrintPreviewWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void looksAsItShould();
    void eachPreviewShowsTheNewReport();
    void printPrintsTheEditedText();
    void sounds_data();
    void sounds();
};

void TestPrintPreviewWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPrintPreviewWindow::looksAsItShould()
{
    Rig rig;
    PrintPreviewWindow &window = rig.window;
    QCOMPARE(window.objectName(), QStringLiteral("frmPreview"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Print Preview"));
    QVERIFY(window.isWindow());
    QVERIFY(!window.isVisible());
    // The design size is given in twips and converted with the window's own DPI, so the check
    // holds on any screen.
    QCOMPARE(window.size(), QSize(Twips::toPixels(6870, window.logicalDpiX()),
                                  Twips::toPixels(3795, window.logicalDpiY())));
    // Sizable.
    QVERIFY(window.minimumWidth() < window.maximumWidth());
    QCOMPARE(rig.find<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("&Print"));
    QCOMPARE(rig.find<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("&Close"));
    QPlainTextEdit *text = rig.text();
    QVERIFY(!text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->font().family(), QStringLiteral("Arial"));
    QCOMPARE(text->font().pointSizeF(), 8.25);
    // Tab stops must be wider than a long total such as 6041.55, so that a number does not spill
    // past its stop and shift the columns.
    QVERIFY(text->tabStopDistance() > QFontMetricsF(text->font()).horizontalAdvance(QStringLiteral("6041.55")));

    // The text box follows the window's size.
    window.showReport(sampleReport(QStringLiteral("a.cro")));
    const QSize before = text->size();
    window.resize(window.size() + QSize(100, 80));
    // The resize reaches the text box through posted layout events, so they are delivered before
    // the box is measured.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(text->size(), before + QSize(100, 80));
}

void TestPrintPreviewWindow::eachPreviewShowsTheNewReport()
{
    Rig rig;
    rig.window.showReport(sampleReport(QStringLiteral("first.cro")));
    QVERIFY(rig.window.isVisible());
    QVERIFY(!rig.window.isModal());
    QTest::keyClicks(rig.text(), QStringLiteral("typed"));

    // Showing a report while the window is open replaces the typed text rather than keeping or
    // appending to it.
    rig.window.showReport(sampleReport(QStringLiteral("second.cro")));

    // The report's CR LF breaks show as lines; its TABs stay.
    const QString second = sampleReport(QStringLiteral("second.cro"));
    QCOMPARE(rig.window.text(), QString(second).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Each line becomes one block, so a report with n CR LF breaks shows n + 1 blocks, with no
    // break lost or doubled.
    QCOMPARE(rig.text()->document()->blockCount(), second.count(QLatin1String("\r\n")) + 1);
}

void TestPrintPreviewWindow::printPrintsTheEditedText()
{
    Rig rig;
    rig.window.showReport(sampleReport(QStringLiteral("morning.cro")));
    QPlainTextEdit *text = rig.text();
    // Editing both the end and the middle proves that Print reads the text box, not the report
    // passed to showReport.
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("Checked by Ann"));
    QTextCursor cursor = text->document()->find(QStringLiteral("morning.cro"));
    QVERIFY(!cursor.isNull());
    cursor.insertText(QStringLiteral("evening.cro"));

    rig.click(QStringLiteral("Command1"));

    // Both sides go through wordLines, which, as the expected line below shows, collapses tabs and
    // runs of spaces into single spaces.
    const QStringList paper = wordLines(pdfText(rig.printed));
    QCOMPARE(paper, wordLines(rig.window.text()));
    QVERIFY(paper.contains(QStringLiteral("evening.cro Total Runtime = 1m 15.50s")));
    QCOMPARE(paper.constLast(), QStringLiteral("Checked by Ann"));
    // A successful print closes the window and shows no message.
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.messages.texts(), QStringList());
}

void TestPrintPreviewWindow::sounds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("masterOn");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<bool>("visible");

    const QStringList none;
    // Closing by either route plays click.wav. Minimising plays expand.wav and leaves the window
    // visible. Print plays expand.wav and then click.wav as the window closes.
    QTest::newRow("Close clicks") << "Close" << true << QStringList{"click.wav"} << false;
    QTest::newRow("the close box clicks") << "close box" << true << QStringList{"click.wav"} << false;
    QTest::newRow("minimising sounds Resize Window") << "minimise" << true << QStringList{"expand.wav"} << true;
    QTest::newRow("Print sounds Resize Window, then closing clicks")
        << "Print" << true << QStringList{"expand.wav", "click.wav"} << false;
    // With the master switch off no action plays anything, yet the window still closes or stays
    // visible just as it does with sound on.
    QTest::newRow("master off: Close silent") << "Close" << false << none << false;
    QTest::newRow("master off: minimise silent") << "minimise" << false << none << true;
    QTest::newRow("master off: Print silent") << "Print" << false << none << false;
}

void TestPrintPreviewWindow::sounds()
{
    QFETCH(QString, action);
    QFETCH(bool, masterOn);
    QFETCH(QStringList, played);
    QFETCH(bool, visible);

    Rig rig;
    // showReport itself plays nothing, as the single click in the Close row shows, so the recorded
    // list reflects only the action.
    rig.sounds.setMasterOn(masterOn);
    rig.window.showReport(sampleReport(QStringLiteral("a.cro")));

    // Any action not named here falls through to clicking Print.
    if (action == QLatin1String("Close"))
        rig.click(QStringLiteral("Command2"));
    else if (action == QLatin1String("close box"))
        rig.window.close();
    else if (action == QLatin1String("minimise"))
        rig.window.setWindowState(Qt::WindowMinimized);
    else
        rig.click(QStringLiteral("Command1"));

    QCOMPARE(rig.played(), played);
    // A minimised window still counts as visible.
    QCOMPARE(rig.window.isVisible(), visible);
}

QTEST_MAIN(TestPrintPreviewWindow)
#include "test_printpreviewwindow.moc"
