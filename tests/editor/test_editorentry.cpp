/*
 * Checks the text rules behind the editor's four entry boxes and the item check that runs when an
 * item is added, using Qt data-driven tests. Each normaliser takes raw typed text and returns the
 * text the box should show, plus a beep flag that every row here expects to be set exactly when
 * that text is empty. normaliseAction also takes the current unit text and may rewrite it, so it
 * has to run after the unit is normalised. addingTypedEntries chains the four normalisers in that
 * order and passes the item to checkItem, whose accepted items must also encode.
 */
#include "editor/editorcodes.h"
#include "editor/editorentry.h"
#include "itemprinting.h"
#include "macros/macrofile.h"

#include <QTest>

using EditorEntry::Box;

namespace {

// Turns the refused box into the short word the check_data rows use, so a Check can be compared
// with one string column; an empty optional, meaning nothing was refused, gives an empty string.
QString boxName(std::optional<Box> box)
{
    if (!box)
        return QString();
    switch (*box) {
    case Box::House:
        return QStringLiteral("house");
    case Box::Unit:
        return QStringLiteral("unit");
    case Box::Action:
        return QStringLiteral("action");
    }
    // Covers a value outside the three named cases, so the function returns on every path.
    return QString();
}

} // namespace

// Each pair of slots is a Qt data-driven test: the _data slot fills a table of named rows, and the
// slot of the same name runs once per row and reads the columns with QFETCH.
class TestEditorEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void house_data();
    void house();
    void unit_data();
    void unit();
    void action_data();
    void action();
    void pause_data();
    void pause();
    void check_data();
    void check();
    void addingTypedEntries_data();
    void addingTypedEntries();
};

void TestEditorEntry::house_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lower case b") << "b" << "B";
    QTest::newRow("first letter") << "A" << "A";
    QTest::newRow("last letter") << "p" << "P";
    // Blanks around the letter are dropped before the A to P check, and the letter comes back
    // upper-cased.
    QTest::newRow("blanks around") << " c " << "C";
    // An empty expected text means the box refuses the input; house() then also expects the beep.
    QTest::newRow("Q is past P") << "Q" << "";
    QTest::newRow("a digit") << "1" << "";
    QTest::newRow("empty") << "" << "";
    // Sorts between A and P, yet names no house.
    QTest::newRow("two letters") << "AB" << "";
    // '[' lies just past 'Z' in character codes and must be refused like any other non-letter.
    QTest::newRow("bracket after Z") << "[" << "";
}

void TestEditorEntry::house()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    const EditorEntry::Normalised result = EditorEntry::normaliseHouse(typed);
    QCOMPARE(result.text, expected);
    // The beep is compared with expected.isEmpty(), so every refused entry must beep and every
    // accepted one must stay silent.
    QCOMPARE(result.beep, expected.isEmpty());
}

void TestEditorEntry::unit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lowest") << "1" << "1";
    QTest::newRow("highest") << "16" << "16";
    // The two words are accepted in any case and upper-cased.
    QTest::newRow("all") << "all" << "ALL";
    QTest::newRow("pre") << "Pre" << "PRE";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("seventeen") << "17" << "";
    // The unit is read as a number and written back plainly: 05 gives 5, 1E1 gives 10 and 16.0
    // gives 16.
    QTest::newRow("leading zero") << "05" << "5";
    QTest::newRow("exponent") << "1E1" << "10";
    QTest::newRow("lower-case exponent") << "1e1" << "10";
    QTest::newRow("whole number with decimals") << "16.0" << "16";
    QTest::newRow("sign and blank") << " +3" << "3";
    // A number that is not whole, lies outside 1 to 16, is NaN or is infinite gives an empty text.
    QTest::newRow("fraction") << "2.5" << "";
    QTest::newRow("below one") << "0.5" << "";
    QTest::newRow("negative") << "-1" << "";
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("not a number either") << "nan" << "";
    QTest::newRow("infinite") << "inf" << "";
    QTest::newRow("empty") << "" << "";
}

void TestEditorEntry::unit()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    const EditorEntry::Normalised result = EditorEntry::normaliseUnit(typed);
    QCOMPARE(result.text, expected);
    QCOMPARE(result.beep, expected.isEmpty());
}

void TestEditorEntry::action_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unitBefore");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("unitAfter");

    // unitBefore is the unit box as it stood and unitAfter is what normaliseAction leaves in it.
    // ON and OFF keep a numeric unit but empty ALL or PRE, DIM and BRI set PRE, and ALN, ALF and
    // AUF set ALL, even over an empty unit.
    QTest::newRow("n with ALL: unit emptied") << "n" << "ALL" << "ON" << "";
    QTest::newRow("on with PRE: unit emptied") << "on" << "PRE" << "ON" << "";
    QTest::newRow("f keeps a numeric unit") << "f" << "5" << "OFF" << "5";
    QTest::newRow("off keeps unit 12") << "Off" << "12" << "OFF" << "12";
    QTest::newRow("d sets PRE") << "d" << "ALL" << "DIM" << "PRE";
    QTest::newRow("b sets PRE") << "b" << "3" << "BRI" << "PRE";
    QTest::newRow("aln sets ALL") << "aln" << "5" << "ALN" << "ALL";
    QTest::newRow("alf on an empty unit") << "alf" << "" << "ALF" << "ALL";
    QTest::newRow("auf replaces PRE") << "AUF" << "PRE" << "AUF" << "ALL";
    // A refused action leaves the unit untouched, whatever it held; only the single letters and
    // the full words are taken, so ONN is refused.
    QTest::newRow("X refused, unit kept") << "X" << "5" << "" << "5";
    QTest::newRow("empty refused") << "" << "ALL" << "" << "ALL";
    QTest::newRow("a word too long") << "ONN" << "5" << "" << "5";
}

void TestEditorEntry::action()
{
    QFETCH(QString, typed);
    QFETCH(QString, unitBefore);
    QFETCH(QString, expected);
    QFETCH(QString, unitAfter);

    const EditorEntry::NormalisedAction result = EditorEntry::normaliseAction(typed, unitBefore);
    QCOMPARE(result.action, expected);
    QCOMPARE(result.unit, unitAfter);
    // As with house and unit, the beep is expected exactly when no action is accepted.
    QCOMPARE(result.beep, expected.isEmpty());
}

void TestEditorEntry::pause_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // Every accepted row comes out four characters long, padded with leading zeros: 5 gives 0005
    // and .3 gives 00.3.
    QTest::newRow("5") << "5" << "0005";
    QTest::newRow("7") << "7" << "0007";
    QTest::newRow(".3") << ".3" << "00.3";
    QTest::newRow("0.3") << "0.3" << "00.3";
    // Anything below 0.3, zero and negatives included, is raised to 00.3.
    QTest::newRow("0.1 raised to 0.3") << "0.1" << "00.3";
    QTest::newRow("zero raised") << "0" << "00.3";
    QTest::newRow("negative raised") << "-5" << "00.3";
    // A value already four characters long is kept as typed.
    QTest::newRow("0.75 unchanged") << "0.75" << "0.75";
    QTest::newRow("12.5 unchanged") << "12.5" << "12.5";
    QTest::newRow("120") << "120" << "0120";
    QTest::newRow("6039") << "6039" << "6039";
    // A plus sign and surrounding blanks are dropped before padding.
    QTest::newRow("plus sign dropped") << "+5" << "0005";
    QTest::newRow("blanks dropped") << " 8 " << "0008";
    // A trailing point is kept and padded, so 5. becomes 005.
    QTest::newRow("trailing point") << "5." << "005.";
    QTest::newRow("abc") << "abc" << "";
    QTest::newRow("empty") << "" << "";
    // An exponent, a decimal comma or two numbers give an empty text, the pause's only sign of
    // refusal since it has no beep flag.
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("decimal comma") << "1,5" << "";
    QTest::newRow("two numbers") << "1 2" << "";
    // A 401-digit number is too large for a double and is refused; a value with 400 zeros after
    // the point is too small for one and is raised to 00.3 like any tiny pause.
    QTest::newRow("more digits than a double holds") << QLatin1Char('1') + QString(400, u'0') << "";
    QTest::newRow("too small for a double raised") << QStringLiteral("0.") + QString(400, u'0') + QLatin1Char('1')
                                                    << "00.3";
}

void TestEditorEntry::pause()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    const QString pause = EditorEntry::normalisePause(typed);
    QCOMPARE(pause, expected);
    // The players read the pause as a number; a padded sign or exponent would stop them.
    if (!pause.isEmpty())
        QVERIFY(MacroLine({QString(), pause}).pause());
}

void TestEditorEntry::check_data()
{
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("acceptedPause");

    // refused names the blamed box as boxName spells it, and acceptedPause is the pause the
    // accepted item ends up with.
    const QString houseMessage = QStringLiteral("Incorrect or missing HouseCode");
    const QString unitMessage = QStringLiteral("Incorrect or missing Unit Code");
    const QString actionMessage = QStringLiteral("Incorrect or missing Action");

    QTest::newRow("complete item") << "A" << "1" << "ON" << "0005" << "" << "" << "0005";
    // An empty or unreadable pause is not refused; the accepted item waits one second, 0001.
    QTest::newRow("empty pause waits one second") << "P" << "16" << "OFF" << "" << "" << "" << "0001";
    QTest::newRow("unreadable pause waits one second") << "B" << "PRE" << "DIM" << "abc" << "" << "" << "0001";
    QTest::newRow("all-unit command") << "C" << "ALL" << "AUF" << "0.75" << "" << "" << "0.75";
    // With every box empty only the house is blamed, so the check looks at the house first, then
    // the unit, then the action.
    QTest::newRow("house checked first") << "" << "" << "" << "" << "house" << houseMessage << "";
    QTest::newRow("house not A to P") << "Q" << "1" << "ON" << "0001" << "house" << houseMessage << "";
    QTest::newRow("unit before action") << "A" << "" << "" << "" << "unit" << unitMessage << "";
    QTest::newRow("action empty") << "A" << "1" << "" << "0001" << "action" << actionMessage << "";
    QTest::newRow("action no word") << "A" << "1" << "XYZ" << "0001" << "action" << actionMessage << "";
    // Unit and action are judged together: ON with ALL, or BRI with a number, blames the unit box
    // rather than the action.
    QTest::newRow("ON with ALL") << "A" << "ALL" << "ON" << "0001" << "unit" << unitMessage << "";
    QTest::newRow("BRI with a number") << "A" << "5" << "BRI" << "0001" << "unit" << unitMessage << "";
    // checkItem takes the unit exactly as given, so 05, which normaliseUnit would rewrite to 5, is
    // refused here.
    QTest::newRow("unit with leading zero") << "A" << "05" << "ON" << "0001" << "unit" << unitMessage << "";
    QTest::newRow("unit with decimals") << "A" << "2.5" << "OFF" << "0001" << "unit" << unitMessage << "";
}

void TestEditorEntry::check()
{
    QFETCH(QString, house);
    QFETCH(QString, unit);
    QFETCH(QString, action);
    QFETCH(QString, pause);
    QFETCH(QString, refused);
    QFETCH(QString, message);
    QFETCH(QString, acceptedPause);

    // The item is built from the four boxes in house, unit, action and pause order.
    const EditorEntry::Check check = EditorEntry::checkItem({house, unit, action, pause});
    QCOMPARE(boxName(check.refused), refused);
    QCOMPARE(check.message(), message);
    // accepted() must agree with there being no refused box.
    QCOMPARE(check.accepted(), refused.isEmpty());
    // An accepted item matches the typed one, with at most its pause replaced, and encodeItem must
    // succeed on it, so every item the check accepts can also be encoded.
    if (check.accepted()) {
        QCOMPARE(check.item, EditorItem({house, unit, action, acceptedPause}));
        QVERIFY(EditorCodes::encodeItem(check.item));
    }
}

void TestEditorEntry::addingTypedEntries_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("message");

    // added holds the item expected after normalising and is empty for refused rows, where message
    // is the refusal text.
    QTest::newRow("lower case with abbreviation")
        << QStringList{"p", "16", "n", "1"} << QStringList{"P", "16", "ON", "0001"} << "";
    QTest::newRow("dim sets PRE") << QStringList{"c", "7", "d", ""} << QStringList{"C", "PRE", "DIM", "0001"} << "";
    // A unit of 1E1 is saved as 10, and a 0.1 pause is raised to 00.3.
    QTest::newRow("exponent unit written plain")
        << QStringList{"a", "1E1", "f", "0.1"} << QStringList{"A", "10", "OFF", "00.3"} << "";
    // The action box does not refuse ON with ALL; it empties the unit instead, and checkItem then
    // refuses that empty unit.
    QTest::newRow("ALL with ON loses its unit")
        << QStringList{"A", "ALL", "ON", "5"} << QStringList() << "Incorrect or missing Unit Code";
    QTest::newRow("unit 2.5 refused")
        << QStringList{"A", "2.5", "ON", "5"} << QStringList() << "Incorrect or missing Unit Code";
    // The digit 1 in the house box normalises to an empty house, which is checked first.
    QTest::newRow("no house") << QStringList{"1", "1", "ON", "5"} << QStringList() << "Incorrect or missing HouseCode";
    QTest::newRow("X as action")
        << QStringList{"A", "1", "X", "5"} << QStringList() << "Incorrect or missing Action";
}

// Add leaves the four boxes in order, each normalising its text, then checks.
void TestEditorEntry::addingTypedEntries()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, added);
    QFETCH(QString, message);

    EditorItem item;
    item.house = EditorEntry::normaliseHouse(typed[0]).text;
    item.unit = EditorEntry::normaliseUnit(typed[1]).text;
    // The action is normalised against the already normalised unit and may replace it, so
    // item.unit is written twice and these steps must keep this order.
    const EditorEntry::NormalisedAction action = EditorEntry::normaliseAction(typed[2], item.unit);
    item.action = action.action;
    item.unit = action.unit;
    item.pause = EditorEntry::normalisePause(typed[3]);

    const EditorEntry::Check check = EditorEntry::checkItem(item);
    QCOMPARE(check.message(), message);
    // Only an accepted item is compared; a refused one is judged by its message alone.
    if (check.accepted()) {
        QCOMPARE(check.item, EditorItem({added[0], added[1], added[2], added[3]}));
        QVERIFY(EditorCodes::encodeItem(check.item));
    }
}

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, since no widgets are made.
QTEST_GUILESS_MAIN(TestEditorEntry)
#include "test_editorentry.moc"
