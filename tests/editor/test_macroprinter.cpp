/*
 * Tests MacroPrinter, which sends a macro report to the default printer or, when none is
 * installed, saves it as a PDF in a given folder. Every test builds a Rig, gets a MacroPrinter
 * from it, calls print once and then checks the PrintOutcome, the sound played, the messages shown
 * and the text and layout read back from the PDF. The printer factory and the target folder are
 * chosen per test to reach each outcome.
 */
#include "editor/editoritems.h"
#include "editor/gui/macroprinter.h"
#include "editor/gui/reportprinter.h"
#include "editor/macroreport.h"
#include "filecontents.h"
#include "fixturefiles.h"
#include "memorysettingsstore.h"
#include "pdftext.h"
#include "platform/gui/textprinting.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "samplemacro.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Quillmark's sounds over a fresh program folder, the messages recorded and
// the default printer chosen by the test: none unless it sets one.
struct Rig
{
    // The body runs after every member is built, so env's program folder and the EventSounds
    // object already exist when the sound files are placed there.
    Rig() { makeFolderWithSounds(env.programFolder()); }

    MacroPrinter makePrinter(const QString &programFolder)
    {
        // The lambda reads rig.printer only when called, so a test may set it after makePrinter,
        // and an empty function yields nullptr for "no printer installed". It captures this, so
        // the Rig must outlive the MacroPrinter.
        return MacroPrinter(sounds, messages, programFolder, [this] { return printer ? printer() : nullptr; });
    }
    QStringList pdfsInFolder() const
    {
        return QDir(env.programFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
    QStringList played() const
    {
        QStringList names;
        // Only file names are kept, so comparisons do not depend on the temporary folder's path.
        for (const QString &path : player.played())
            names << QFileInfo(path).fileName();
        return names;
    }

    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    // Declared after settings, player and env because it is built from them and members are
    // initialised in declaration order.
    EventSounds sounds{QuillmarkSounds, settings, player, env.programFolder()};
    RecordingMessages messages;
    std::function<std::unique_ptr<QPrinter>()> printer;
};

// Where the words of a line start, to a tenth of a point.
QList<double> lefts(const QList<PdfWord> &line)
{
    QList<double> starts;
    for (const PdfWord &word : line)
        starts << std::round(word.left * 10) / 10;
    return starts;
}

} // namespace

class TestMacroPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void paperShowsTheReport();
    void columnsLineUp();
    void longReportRunsOverPages();
};

void TestMacroPrinter::initTestCase()
{
    // Fixes the locale so any locale-dependent text in the report, such as the date on its last
    // line, is the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMacroPrinter::outcomes_data()
{
    QTest::addColumn<bool>("printerInstalled");
    QTest::addColumn<bool>("printerWorks");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("message");

    // The message column is only the expected start of the single message; an empty one means no
    // message at all.
    QTest::newRow("no printer: a PDF in the program folder")
        << false << false << true << true << "No printer is installed. The macro was saved as\n";
    QTest::newRow("no printer, and no PDF can be written")
        << false << false << false << false << "No printer is installed, and the macro could not be saved as\n";
    QTest::newRow("the default printer takes it") << true << true << true << true << "";
    QTest::newRow("a printer that fails says so") << true << false << true << false << "The macro could not be printed";
}

void TestMacroPrinter::outcomes()
{
    QFETCH(bool, printerInstalled);
    QFETCH(bool, printerWorks);
    QFETCH(bool, folderExists);
    QFETCH(bool, printed);
    QFETCH(QString, message);

    Rig rig;
    // The stand-in for the default printer writes a PDF outside the program folder.
    const QString printerOutput =
        rig.env.filePath(printerWorks ? QStringLiteral("printer.pdf") : QStringLiteral("missing/printer.pdf"));
    if (printerInstalled)
        rig.printer = [&] { return TextPrinting::pdfPrinter(printerOutput); };
    // A missing folder likewise makes saving the fallback PDF fail.
    const QString folder = folderExists ? rig.env.programFolder() : rig.env.filePath(QStringLiteral("missing"));
    MacroPrinter printer = rig.makePrinter(folder);

    const PrintOutcome outcome = printer.print(nullptr, sampleReport(QStringLiteral("morning.cro")));

    QCOMPARE(outcome.printed, printed);
    // The same sound plays whether printing succeeds or fails.
    QCOMPARE(rig.played(), QStringList{QStringLiteral("expand.wav")});
    if (printerInstalled) {
        QVERIFY(outcome.pdfPath.isEmpty());
        QVERIFY(rig.pdfsInFolder().isEmpty());
        // The printer's file should hold a PDF exactly when the outcome reports success.
        QCOMPARE(contents(printerOutput).startsWith("%PDF"), printed);
    } else {
        // Without a printer the PDF path lies directly in the folder given, and is reported even
        // when that folder is missing.
        QCOMPARE(QFileInfo(outcome.pdfPath).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(outcome.pdfPath.endsWith(QLatin1String(".pdf")));
        QCOMPARE(contents(outcome.pdfPath).startsWith("%PDF"), printed);
    }
    if (message.isEmpty()) {
        QCOMPARE(rig.messages.texts(), QStringList());
    } else {
        QCOMPARE(rig.messages.texts().size(), 1);
        QVERIFY2(rig.messages.texts().constFirst().startsWith(message), qPrintable(rig.messages.texts().constFirst()));
        // The user is told where to look for the file.
        if (!printerInstalled)
            QVERIFY(rig.messages.texts().constFirst().endsWith(QDir::toNativeSeparators(outcome.pdfPath)));
    }
}

void TestMacroPrinter::paperShowsTheReport()
{
    Rig rig;
    MacroPrinter printer = rig.makePrinter(rig.env.programFolder());
    const QString report = sampleReport(QStringLiteral("morning.cro"));

    const PrintOutcome outcome = printer.print(nullptr, report);

    QVERIFY(outcome.printed);
    const QString paper = pdfText(outcome.pdfPath);
    // Exactly one form feed in the extracted text, so the short report fits on a single page.
    QCOMPARE(paper.count(QLatin1Char('\f')), 1);
    const QStringList lines = wordLines(paper);
    // Comparing word by word ignores differences in spacing between the source text and the
    // printed page.
    QCOMPARE(lines, wordLines(report));
    QVERIFY(lines.contains(QStringLiteral("Cnt HC UC Act. Pause Pause")));
    QVERIFY(lines.contains(QStringLiteral("12 P 16 OFF 10.5 75.5")));
    QVERIFY(lines.contains(QStringLiteral("morning.cro Total Runtime = 1m 15.50s")));
    QCOMPARE(lines.constLast(), QStringLiteral("Printed on 12/13/24 at 19:05"));
}

void TestMacroPrinter::columnsLineUp()
{
    Rig rig;
    MacroPrinter printer = rig.makePrinter(rig.env.programFolder());
    const PrintOutcome outcome = printer.print(nullptr, sampleReport(QStringLiteral("morning.cro")));

    const QList<QList<PdfWord>> lines = pdfWordLines(outcome.pdfPath);
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const QList<PdfWord> &line) {
        return line.constFirst().text == QLatin1String("Cnt");
    });
    // The heading must not be the first line, because the line above it holds "Total" and is
    // checked next.
    QVERIFY(heading != lines.begin() && heading != lines.end());
    // From the house code on, every column starts where its heading does
    // ("Cnt" stands over the blank before each item number), and "Total"
    // stands over the last "Pause".
    const QList<double> columns = lefts(*heading).mid(1);
    QCOMPARE(columns.size(), 5);
    QCOMPARE(lefts(*(heading - 1)), QList<double>{columns.constLast()});
    int rows = 0;
    // The item rows, under the heading and its rule, each led by its number.
    for (auto line = heading + 2; line != lines.end() && line->constFirst().text.toInt() > 0; ++line) {
        QCOMPARE(lefts(*line).mid(1), columns);
        ++rows;
    }
    // The sample macro must yield twelve item rows.
    QCOMPARE(rows, 12);
}

void TestMacroPrinter::longReportRunsOverPages()
{
    Rig rig;
    MacroPrinter printer = rig.makePrinter(rig.env.programFolder());
    // With 15 passed in, the report must be long enough to need more than one page, as checked
    // below.
    const QString report = sampleReport(QStringLiteral("morning.cro"), 15);

    const PrintOutcome outcome = printer.print(nullptr, report);

    QVERIFY(outcome.printed);
    const QString paper = pdfText(outcome.pdfPath);
    // More than one form feed in the extracted text means the report ran over several pages.
    QVERIFY(paper.count(QLatin1Char('\f')) > 1);
    // No line is lost or cut in two where a page ends.
    QCOMPARE(wordLines(paper), wordLines(report));
}

// Generates main, which runs initTestCase first and then each test slot, every data row of
// outcomes included.
QTEST_MAIN(TestMacroPrinter)
#include "test_macroprinter.moc"
