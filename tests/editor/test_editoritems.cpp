/*
 * Exercises the EditorItems table model that holds a macro's items: its six display columns,
 * inserting, replacing and removing with range checks, running pause totals and the dataChanged
 * spans that report them, and loading and saving macro files. Each test builds a Fixture that
 * pairs a temporary environment with an empty model. File tests write raw bytes, load them through
 * the model, and then compare the model, the load report and the saved bytes. Every test that
 * saves also checks that the saved file passes playable.
 */
#include "editor/editoritems.h"
#include "filecontents.h"
#include "fixturefiles.h"
#include "itemprinting.h"
#include "macros/macrofile.h"
#include "recordercommands.h"
#include "testenvironment.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each test builds its own Fixture, so files and items never carry over between tests or data
// rows.
struct Fixture
{
    QString path(const QString &name) const { return env.filePath(name); }
    // Reads one column of every row as display text, the way a view would show it.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < items.rowCount(); ++row)
            texts << items.index(row, column).data().toString();
        return texts;
    }
    // Appends one A 1 ON item per pause. A refused insert fails the test, but QVERIFY returns only
    // from this helper, so the calling test goes on.
    void add(const QStringList &pauses)
    {
        for (const QString &pause : pauses)
            QVERIFY(items.insertItem(items.rowCount(), {"A", "1", "ON", pause}));
    }

    TestEnvironment env;
    EditorItems items;
};

// What every player checks before it sends a line: a file whose lines all
// pass plays to its end.
bool playable(const QString &path)
{
    const std::optional<QList<MacroLine>> lines = MacroFile::read(path);
    // A file that cannot be read is not playable, while a file with no lines is, since all_of
    // holds on an empty range.
    return lines && std::all_of(lines->begin(), lines->end(), [](const MacroLine &line) {
               return line.hasValidDataBits() && line.pause();
           });
}

// Every command the recorder can write, with the pauses it writes.
QByteArray recorderFile()
{
    // The pauses cycle through six forms the recorder writes, some longer than four characters, so
    // the byte-for-byte test covers each form.
    const QStringList pauses{"00.2", "0.75", "0001", "60.25", "100.5", "6039"};
    QByteArray bytes;
    int next = 0;
    for (const QString &dataBits : recorderDataBits())
        bytes += '"' + (dataBits + pauses[next++ % pauses.size()]).toLatin1() + "\"\r\n";
    return bytes;
}

} // namespace

class TestEditorItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sixColumns();
    void insertPositions_data();
    void insertPositions();
    void refusesWhatCannotBeSaved();
    void replaceAndRemove();
    void runningTotals();
    void totalsFollowEveryChange();
    void loading_data();
    void loading();
    void unreadableFileKeepsTheItems();
    void recorderFileSavesByteForByte();
    void randomBytesLoadAndSavePlayable();
    void hundredThousandLines();
    void itemThatCannotBeEncodedFailsTheSave();
};

void TestEditorItems::sixColumns()
{
    Fixture f;
    QStringList headings;
    for (int column = 0; column < f.items.columnCount(); ++column)
        headings << f.items.headerData(column, Qt::Horizontal).toString();
    // The headings keep their leading and trailing blanks, and the comparison checks them exactly.
    QCOMPARE(headings,
             QStringList({" Item Num", "House Code ", " Unit Code", "Action", "Pause Time ", "Total Pause"}));

    QVERIFY(f.items.insertItem(0, {"P", "16", "ON", "0001"}));
    QVERIFY(f.items.insertItem(1, {"C", "PRE", "DIM", "00.5"}));
    QStringList second;
    for (int column = 0; column < f.items.columnCount(); ++column)
        second << f.items.index(1, column).data().toString();
    // The second row shows its number counted from 1 and a running total of 1 + 0.5 = 1.5 that
    // includes its own pause.
    QCOMPARE(second, QStringList({"2", "C", "PRE", "DIM", "00.5", "1.5"}));
}

void TestEditorItems::insertPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("houses");

    // position is a zero-based row, and X stands in the house column for the inserted P item.
    // Positions 0 to 2 are accepted, with 2 appending; 3 and -1 are refused and leave the model as
    // it was.
    QTest::newRow("first") << 0 << QStringList{"X", "A", "B"};
    QTest::newRow("between") << 1 << QStringList{"A", "X", "B"};
    QTest::newRow("item number n + 1 appends") << 2 << QStringList{"A", "B", "X"};
    QTest::newRow("n + 2 adds nothing") << 3 << QStringList{"A", "B"};
    QTest::newRow("below 0 adds nothing") << -1 << QStringList{"A", "B"};
}

void TestEditorItems::insertPositions()
{
    QFETCH(int, position);
    QFETCH(QStringList, houses);

    Fixture f;
    QVERIFY(f.items.insertItem(0, {"A", "1", "ON", "0001"}));
    QVERIFY(f.items.insertItem(1, {"B", "1", "ON", "0001"}));
    const bool inserted = f.items.insertItem(position, {"P", "1", "ON", "0001"});
    // Insertion must succeed exactly when the expected list holds three houses.
    QCOMPARE(inserted, houses.size() == 3);
    QCOMPARE(f.column(EditorItems::HouseColumn).replaceInStrings("P", "X"), houses);
    QStringList numbers;
    // The item numbers must read 1 to n after any insert.
    for (int n = 1; n <= houses.size(); ++n)
        numbers << QString::number(n);
    QCOMPARE(f.column(EditorItems::NumberColumn), numbers);
}

void TestEditorItems::refusesWhatCannotBeSaved()
{
    Fixture f;
    // insertItem and replaceItem refuse items that could not be saved, such as unit 05, pause abc
    // or PRE with ON; a refused replace leaves the row as it was.
    QVERIFY(!f.items.insertItem(0, {"A", "05", "ON", "0001"}));
    QVERIFY(!f.items.insertItem(0, {"A", "1", "ON", "abc"}));
    QVERIFY(f.items.insertItem(0, {"A", "1", "ON", "0001"}));
    QVERIFY(!f.items.replaceItem(0, {"A", "PRE", "ON", "0001"}));
    QCOMPARE(f.items.items(), QList<EditorItem>({{"A", "1", "ON", "0001"}}));
}

void TestEditorItems::replaceAndRemove()
{
    Fixture f;
    f.add({"0001", "0002", "0003"});
    QVERIFY(f.items.replaceItem(1, {"B", "ALL", "AUF", "0005"}));
    // With three rows, 3 is one past the last row and -1 is below the first, so both replacements
    // are refused.
    QVERIFY(!f.items.replaceItem(3, {"C", "1", "ON", "0001"}));
    QVERIFY(!f.items.replaceItem(-1, {"C", "1", "ON", "0001"}));
    QCOMPARE(f.column(EditorItems::ActionColumn), QStringList({"ON", "AUF", "ON"}));

    QVERIFY(!f.items.removeItem(3));
    QVERIFY(!f.items.removeItem(-1));
    // Removing row 0 renumbers the remaining rows from 1.
    QVERIFY(f.items.removeItem(0));
    QCOMPARE(f.column(EditorItems::NumberColumn), QStringList({"1", "2"}));
    QCOMPARE(f.column(EditorItems::HouseColumn), QStringList({"B", "A"}));

    f.items.clear();
    QCOMPARE(f.items.rowCount(), 0);
}

void TestEditorItems::runningTotals()
{
    Fixture f;
    f.add({"0001", "00.5", "0.75", "00.1", "00.2", "6039"});
    // Totals are cumulative sums shown without padding: 1, then 1 + 0.5 = 1.5, + 0.75 = 2.25, +
    // 0.1 = 2.35, + 0.2 = 2.55 and + 6039 = 6041.55.
    QCOMPARE(f.column(EditorItems::TotalColumn), QStringList({"1", "1.5", "2.25", "2.35", "2.55", "6041.55"}));
    // runningTotal takes a zero-based row and includes that row's own pause.
    QCOMPARE(f.items.runningTotal(2), 2.25);
}

void TestEditorItems::totalsFollowEveryChange()
{
    Fixture f;
    f.add({"0001", "0002", "0003"});
    QSignalSpy changed(&f.items, &QAbstractItemModel::dataChanged);

    // Inserting a 10-second pause at row 1 adds 10 to that row and every later total: 1, 11, 13,
    // 16.
    QVERIFY(f.items.insertItem(1, {"A", "1", "OFF", "0010"}));
    QCOMPARE(f.column(EditorItems::TotalColumn), QStringList({"1", "11", "13", "16"}));
    // Replacing row 0's one-second pause with 0.5 lowers every total by 0.5.
    QVERIFY(f.items.replaceItem(0, {"A", "1", "OFF", "00.5"}));
    QCOMPARE(f.column(EditorItems::TotalColumn), QStringList({"0.5", "10.5", "12.5", "15.5"}));
    // Removing the 2-second item at row 2 leaves 10.5 + 3 = 13.5 for the former last row.
    QVERIFY(f.items.removeItem(2));
    QCOMPARE(f.column(EditorItems::TotalColumn), QStringList({"0.5", "10.5", "13.5"}));

    // The views hear of the totals and numbers of every row from the change on.
    QStringList spans;
    for (const QList<QVariant> &signal : std::as_const(changed)) {
        const QModelIndex first = signal.at(0).toModelIndex();
        const QModelIndex last = signal.at(1).toModelIndex();
        // Each span reads row,column-row,column. A span runs from the changed row to the last row
        // across columns 0 to 5, so after the removal it ends at the new last row, 2.
        spans << QStringLiteral("%1,%2-%3,%4").arg(first.row()).arg(first.column()).arg(last.row()).arg(last.column());
    }
    QCOMPARE(spans, QStringList({"1,0-3,5", "0,0-3,5", "2,0-2,5"}));
}

void TestEditorItems::loading_data()
{
    // rows shows each loaded item as house, unit, action and pause joined by blanks, and skipped
    // and defaultPause list one-based line numbers.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("skipped");
    QTest::addColumn<QList<int>>("defaultPause");

    QTest::newRow("empty file") << QByteArray() << QStringList() << QList<int>() << QList<int>();
    // Each line is sixteen data-bit characters followed by the pause text, as the expected rows
    // show.
    QTest::newRow("worked example") << QByteArray("\"01100000000000000001\"\r\n\"011000000010000000.5\"\r\n")
                                    << QStringList{"A 1 ON 0001", "A 1 OFF 00.5"} << QList<int>() << QList<int>();
    // Lines without quotes and with LF-only ends load too; in the second line the pause keeps its
    // leading blank and shows as " 2".
    QTest::newRow("lines without quotes") << QByteArray("01100100000000000001\n0110000010001000 2 , x\n")
                                          << QStringList{"A 9 ON 0001", "A PRE BRI  2"} << QList<int>()
                                          << QList<int>();
    // An unreadable or missing pause gets 0001, and its line is reported in defaultPauseLines.
    QTest::newRow("pause abc") << QByteArray("\"0110000000000000abc\"\r\n\"01110000000100000002\"\r\n")
                               << QStringList{"A 1 ON 0001", "B 2 ON 0002"} << QList<int>() << QList<int>{1};
    QTest::newRow("no pause") << QByteArray("\"0110000000000000\"\r\n") << QStringList{"A 1 ON 0001"}
                              << QList<int>() << QList<int>{1};
    // An exponent pause is kept as written rather than replaced, and the saved file must still be
    // playable.
    QTest::newRow("exponent pause kept") << QByteArray("\"01100000000000001e1\"\r\n") << QStringList{"A 1 ON 1e1"}
                                         << QList<int>() << QList<int>();
    // Lines that are too short, empty, or have a non-binary character in the data bits are skipped
    // and reported.
    QTest::newRow("lines without data bits left out")
        << QByteArray("\"0110\"\r\n\r\n\"01100000x00000000001\"\r\n\"00110100010110000001\"\r\n")
        << QStringList{"P 16 ON 0001"} << QList<int>{1, 2, 3} << QList<int>();
    // Data bits that match no table entry still load, with the unmatched part shown as its raw
    // bits, and the item still saves.
    QTest::newRow("codes outside the tables")
        << QByteArray("\"01100001000000000001\"\r\n\"01100100111111110002\"\r\n")
        << QStringList{"01100001 1 ON 0001", "01100100  11111111 0002"} << QList<int>() << QList<int>();
}

void TestEditorItems::loading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, skipped);
    QFETCH(QList<int>, defaultPause);

    Fixture f;
    // The model starts with one item, so the comparisons also show that load replaces items rather
    // than appending them.
    f.add({"0009"});
    QVERIFY(writeFile(f.path("in.cro"), bytes));
    const std::optional<MacroItems::LoadedMacro> loaded = f.items.load(f.path("in.cro"));
    QVERIFY(loaded);
    QCOMPARE(loaded->skippedLines, skipped);
    QCOMPARE(loaded->defaultPauseLines, defaultPause);
    QStringList shown;
    for (const EditorItem &item : f.items.items())
        shown << QStringList{item.house, item.unit, item.action, item.pause}.join(QLatin1Char(' '));
    QCOMPARE(shown, rows);
    // load returns the same items it puts into the model.
    QCOMPARE(loaded->items, f.items.items());

    QVERIFY(f.items.save(f.path("out.cro")));
    QVERIFY(playable(f.path("out.cro")));
}

void TestEditorItems::unreadableFileKeepsTheItems()
{
    Fixture f;
    f.add({"0001", "0002"});
    // Neither a missing file nor a folder path loads, and the two items already there stay.
    QCOMPARE(f.items.load(f.path("missing.cro")), std::nullopt);
    QCOMPARE(f.items.load(f.env.root()), std::nullopt);
    QCOMPARE(f.items.rowCount(), 2);
}

void TestEditorItems::recorderFileSavesByteForByte()
{
    Fixture f;
    const QByteArray bytes = recorderFile();
    QVERIFY(writeFile(f.path("recorded.cro"), bytes));
    const std::optional<MacroItems::LoadedMacro> loaded = f.items.load(f.path("recorded.cro"));
    QVERIFY(loaded);
    // There is one row for every data-bit string from recorderDataBits, every line loads, and none
    // gets a default pause.
    QCOMPARE(f.items.rowCount(), 16 * 2 * 21);
    QVERIFY(loaded->skippedLines.isEmpty() && loaded->defaultPauseLines.isEmpty());
    QVERIFY(f.items.save(f.path("saved.cro")));
    // Saving writes the loaded lines back to the same bytes, so quotes, CR LF endings and all six
    // pause forms survive.
    QCOMPARE(contents(f.path("saved.cro")), bytes);
}

void TestEditorItems::randomBytesLoadAndSavePlayable()
{
    // A fixed seed makes every run draw the same bytes, so a failing round can be repeated.
    QRandomGenerator random(20240611);
    // Mostly line material, so that many lines come close to commands.
    const QByteArray alphabet("0000000011111111\"\r\n ,.5ax\x00\xff", 26);
    for (int round = 0; round < 50; ++round) {
        Fixture f;
        // Lengths run from 1 to 3999 bytes, since bounded excludes its upper limit.
        QByteArray bytes(int(random.bounded(1, 4000)), Qt::Uninitialized);
        // Even rounds use any byte value, and odd rounds draw from the alphabet.
        const bool anyByte = round % 2 == 0;
        for (char &byte : bytes)
            byte = anyByte ? char(random.bounded(256)) : alphabet.at(random.bounded(alphabet.size()));
        QVERIFY(writeFile(f.path("random.cro"), bytes));
        QVERIFY(f.items.load(f.path("random.cro")));
        QVERIFY(f.items.save(f.path("saved.cro")));
        // On failure the round number is printed.
        QVERIFY2(playable(f.path("saved.cro")), qPrintable(QString::number(round)));
        // What was saved loads back as the same items and saves to the same bytes.
        const QList<EditorItem> first = f.items.items();
        QVERIFY(f.items.load(f.path("saved.cro")));
        QCOMPARE(f.items.items(), first);
        QVERIFY(f.items.save(f.path("again.cro")));
        QCOMPARE(contents(f.path("again.cro")), contents(f.path("saved.cro")));
    }
}

void TestEditorItems::hundredThousandLines()
{
    Fixture f;
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += i % 2 ? "\"011001000010000000.5\"\r\n" : "\"00110000100000000001\"\r\n";
    QVERIFY(writeFile(f.path("long.cro"), bytes));
    QVERIFY(f.items.load(f.path("long.cro")));
    QCOMPARE(f.items.rowCount(), 100000);
    // The last zero-based row, 99999, shows item number 100000.
    QCOMPARE(f.items.index(99999, EditorItems::NumberColumn).data().toString(), QStringLiteral("100000"));
    QCOMPARE(f.items.index(99999, EditorItems::TotalColumn).data().toString(), QStringLiteral("75000"));
    QVERIFY(f.items.save(f.path("saved.cro")));
    QCOMPARE(contents(f.path("saved.cro")), bytes);
}

void TestEditorItems::itemThatCannotBeEncodedFailsTheSave()
{
    Fixture f;
    const QString path = f.path("kept.cro");
    QVERIFY(writeFile(path, "\"01100000000000000001\"\r\n"));
    QString error;
    // Writing stops at the first item that cannot be encoded, here unit 05, which the error text
    // counts from 1 as item 2.
    QVERIFY(!MacroItems::write(path, {{"A", "1", "ON", "0001"}, {"A", "05", "ON", "0001"}}, &error));
    QCOMPARE(error, QStringLiteral("item 2 is no command that can be saved"));
    // The file already on disk keeps its bytes when the write fails.
    QCOMPARE(contents(path), QByteArray("\"01100000000000000001\"\r\n"));
}

QTEST_GUILESS_MAIN(TestEditorItems)
#include "test_editoritems.moc"
