/*
 * Checks the plain-text macro report that MacroReport::text builds from an EditorItems list, a
 * file name and a print time. Each test fills EditorItems through addItems, renders the report and
 * splits it on CR LF. It then compares the result line by line against the four heading lines, one
 * row plus a blank line per item, and the closing block that linesAfterTheRows builds around the
 * runtime line. init sets the default locale to US English before every test, because the
 * printed-on date follows the default locale, as printedOn shows by changing it.
 */
#include "editor/editoritems.h"
#include "editor/macroreport.h"
#include "samplemacro.h"

#include <QLocale>
#include <QTest>

namespace {

// Reports break lines with CR LF. Since no break follows the last line, splitting on it leaves the
// printed-on line as the final element rather than an empty string.
const QString kLineBreak = QStringLiteral("\r\n");

// The lines before the first item row, the same for an empty macro; itemRow counts its row offsets
// from their size.
const QStringList kHeadings{
    "",
    "\t\t\t\t\t\t\t\tTotal",
    "\tCnt\tHC\tUC\tAct.\t\tPause\t\tPause",
    "\t=============================================================",
};

// Builds the lines after the item rows: a blank line, the given runtime line, the action notes,
// and a printed-on line that matches SamplePrintedAt in the US locale set by init.
QStringList linesAfterTheRows(const QString &runtimeLine)
{
    return {
        "",
        runtimeLine,
        "",
        "\tIf Action = ALN (All Lights On), ALF (All Lights Off), or AUF (All Units Off) ",
        "\tthen the Unit Code must = 'ALL'.",
        "",
        "\tIf Action = DIM (Dim) or BRI (Bright), then the Unit Code must = 'PRE'.",
        "",
        "\tNote:  Pause time is the time to wait before the NEXT command will execute!",
        "",
        "  Printed on 12/13/24 at 19:05",
    };
}

} // namespace

class TestMacroReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts in the locale its expected dates are written in.
    void init();
    void twelveItems();
    void emptyMacro();
    void itemRow_data();
    void itemRow();
    void printedOn_data();
    void printedOn();
};

void TestMacroReport::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMacroReport::twelveItems()
{
    EditorItems items;
    QVERIFY(addItems(items, sampleItems()));

    const QString report = MacroReport::text(items, QStringLiteral("morning.cro"), SamplePrintedAt);

    // Each row holds, tab-separated, the item number, house code, unit, action, the pause as
    // entered and the running total. The totals add the pauses in turn: 1, 1 + 0.5 = 1.5, + 2 =
    // 3.5, + 10 = 13.5, and so on up to 75.5 after item 12. The runtime line shows that total as
    // 1m 15.50s.
    const QStringList rows{
        "\t 1 \tA  \t1  \tON \t\t0001\t\t1",     "",
        "\t 2 \tA  \t16 \tON \t\t00.5\t\t1.5",   "",
        "\t 3 \tA  \t16 \tOFF\t\t0002\t\t3.5",   "",
        "\t 4 \tB  \tALL\tALN\t\t0010\t\t13.5",  "",
        "\t 5 \tB  \tALL\tALF\t\t0005\t\t18.5",  "",
        "\t 6 \tC  \tPRE\tBRI\t\t0.75\t\t19.25", "",
        "\t 7 \tC  \tPRE\tDIM\t\t0.75\t\t20",    "",
        "\t 8 \tD  \t9  \tON \t\t0030\t\t50",    "",
        "\t 9 \tP  \tALL\tAUF\t\t0001\t\t51",    "",
        "\t 10\tA  \t2  \tON \t\t0004\t\t55",    "",
        "\t 11\tA  \t2  \tOFF\t\t0010\t\t65",    "",
        "\t 12\tP  \t16 \tOFF\t\t10.5\t\t75.5",  "",
    };
    const QStringList expected
        = kHeadings + rows + linesAfterTheRows("\tmorning.cro   Total Runtime =  1m 15.50s");
    // Comparing split lists first gives a readable per-line difference; the join comparison after
    // it also pins the exact break characters.
    QCOMPARE(report.split(kLineBreak), expected);
    // Every line break is CR LF, and none follows the last line.
    QCOMPARE(report, expected.join(kLineBreak));
}

void TestMacroReport::emptyMacro()
{
    const EditorItems items;
    const QString report = MacroReport::text(items, QStringLiteral("new.cro"), SamplePrintedAt);
    // With no items the row block is absent, so the headings run straight into the closing lines,
    // and the runtime reads 0 sec.
    QCOMPARE(report.split(kLineBreak), kHeadings + linesAfterTheRows("\tnew.cro   Total Runtime =  0 sec."));
}

void TestMacroReport::itemRow_data()
{
    QTest::addColumn<QList<EditorItem>>("before");
    QTest::addColumn<EditorItem>("item");
    QTest::addColumn<QString>("row");

    // A pause of 0001 adds one second per item, so the n-th copy of lamp shows a running total of
    // n.
    const EditorItem lamp{"A", "1", "ON", "0001"};
    const auto times = [](qsizetype count, const EditorItem &item) { return QList<EditorItem>(count, item); };

    // Item numbers fill a three-character field: a single digit sits between two blanks, two
    // digits get one blank before them, and three digits fill the field.
    QTest::newRow("item 9: a blank either side") << times(8, lamp) << lamp << "\t 9 \tA  \t1  \tON \t\t0001\t\t9";
    QTest::newRow("item 10: a blank before") << times(9, lamp) << lamp << "\t 10\tA  \t1  \tON \t\t0001\t\t10";
    QTest::newRow("item 100 unchanged") << times(99, lamp) << lamp << "\t100\tA  \t1  \tON \t\t0001\t\t100";
    QTest::newRow("unit 16 and OFF") << times(0, lamp) << EditorItem{"P", "16", "OFF", "0001"}
                                     << "\t 1 \tP  \t16 \tOFF\t\t0001\t\t1";
    QTest::newRow("ALL and AUF fill their fields") << times(0, lamp) << EditorItem{"B", "ALL", "AUF", "00.5"}
                                                   << "\t 1 \tB  \tALL\tAUF\t\t00.5\t\t0.5";
    // 6039 + 100.5 = 6139.5; the pause is shown as entered even though it is longer than four
    // characters.
    QTest::newRow("long pause and total unchanged")
        << times(1, EditorItem{"A", "1", "ON", "6039"}) << EditorItem{"C", "PRE", "DIM", "100.5"}
        << "\t 2 \tC  \tPRE\tDIM\t\t100.5\t\t6139.5";
    // Adding 0.1 and 0.2 as doubles gives 0.30000000000000004, but the row must still show 0.3.
    QTest::newRow("total as listed, without binary noise")
        << times(1, EditorItem{"A", "1", "ON", "00.1"}) << EditorItem{"A", "1", "ON", "00.2"}
        << "\t 2 \tA  \t1  \tON \t\t00.2\t\t0.3";
}

void TestMacroReport::itemRow()
{
    QFETCH(QList<EditorItem>, before);
    QFETCH(EditorItem, item);
    QFETCH(QString, row);

    EditorItems items;
    // The before items come first, so item lands at position before.size() + 1.
    QVERIFY(addItems(items, before + QList<EditorItem>{item}));
    const QStringList lines = MacroReport::text(items, QStringLiteral("x.cro"), SamplePrintedAt).split(kLineBreak);
    // Four heading lines, then each item's row followed by an empty line.
    const qsizetype at = kHeadings.size() + 2 * before.size();
    QCOMPARE(lines.at(at), row);
    // The blank line that follows every row must be present too.
    QCOMPARE(lines.at(at + 1), QString());
}

void TestMacroReport::printedOn_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("lastLine");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate date(2024, 12, 13);
    QTest::newRow("evening in 24 hours") << us << SamplePrintedAt << "  Printed on 12/13/24 at 19:05";
    // Seconds are dropped, not rounded: 07:05:59 prints as 07:05.
    QTest::newRow("morning with leading zero, seconds dropped")
        << us << QDateTime(date, QTime(7, 5, 59)) << "  Printed on 12/13/24 at 07:05";
    QTest::newRow("midnight") << us << QDateTime(date, QTime(0, 0)) << "  Printed on 12/13/24 at 00:00";
    // The date takes the locale's short form with a two-digit year, while the time stays 19:05 in
    // both locales.
    QTest::newRow("the locale's short date") << QLocale(QLocale::German, QLocale::Germany) << SamplePrintedAt
                                             << "  Printed on 13.12.24 at 19:05";
}

void TestMacroReport::printedOn()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, lastLine);

    // This overrides the US default; init sets US English again before each following test.
    QLocale::setDefault(locale);
    EditorItems items;
    QVERIFY(addItems(items, sampleItems()));
    const QString report = MacroReport::text(items, QStringLiteral("x.cro"), when);
    // Only the final line is checked. The leading break stops a line that merely ends with the
    // same text from passing.
    QVERIFY(report.endsWith(kLineBreak + lastLine));
}

QTEST_GUILESS_MAIN(TestMacroReport)
#include "test_macroreport.moc"
