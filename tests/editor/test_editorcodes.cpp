/*
 * Checks the two-way conversion between editor items (house, unit, action and pause texts) and
 * macro fields, which are sixteen binary digits followed by the pause text as it stands. The first
 * eight digits act as the house byte and the next eight as the function byte. Table-driven cases
 * pin down encoding, decoding and the inputs either side refuses. Two exhaustive round trips then
 * cover every command the recorder can publish and every sixteen-bit pattern. The `toString` from
 * `itemprinting.h` lets `QCOMPARE` print the items that differ.
 */
#include "editor/editorcodes.h"
#include "itemprinting.h"
#include "recordercommands.h"

#include <QTest>

namespace {

// Writes `value` in binary, padded on the left with zeros to `length`; `rightJustified` does not
// cut a longer number. Example: `bits(5, 16)` gives "0000000000000101".
QString bits(int value, int length)
{
    return QString::number(value, 2).rightJustified(length, QLatin1Char('0'));
}

} // namespace

class TestEditorCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void unencodableItems_data();
    void unencodableItems();
    void decode_data();
    void decode();
    void linesWithoutDataBits_data();
    void linesWithoutDataBits();
    void everyRecorderCommandComesBackUnchanged();
    void everySixteenBitPatternIsKept();
};

// Unit 9 differs from unit 8 only by one set bit in the house byte: A's byte 01100000 becomes
// 01100100. Unitless commands leave that bit clear, so their house byte ends in 000. Eight binary
// digits given as the house or action pass straight through as that byte. The pause is appended
// unchanged, whatever its length ("100.5" or "1").
void TestEditorCodes::encode_data()
{
    QTest::addColumn<EditorItem>("item");
    QTest::addColumn<QString>("field");

    QTest::newRow("P 16 ON") << EditorItem{"P", "16", "ON", "0001"} << "0011010001011000" "0001";
    QTest::newRow("A 9 OFF sets the bank bit") << EditorItem{"A", "9", "OFF", "00.5"} << "0110010000100000" "00.5";
    QTest::newRow("A 8 OFF without it") << EditorItem{"A", "8", "OFF", "0001"} << "0110000001111000" "0001";
    QTest::newRow("M 16 OFF") << EditorItem{"M", "16", "OFF", "0001"} << "0000010001111000" "0001";
    QTest::newRow("C PRE DIM") << EditorItem{"C", "PRE", "DIM", "0001"} << "0100000010011000" "0001";
    QTest::newRow("A ALL AUF ends in 000") << EditorItem{"A", "ALL", "AUF", "0.75"} << "0110000010000000" "0.75";
    QTest::newRow("I ALL ALN") << EditorItem{"I", "ALL", "ALN", "6039"} << "1110000010010000" "6039";
    QTest::newRow("P ALL ALF") << EditorItem{"P", "ALL", "ALF", "00.3"} << "0011000011000000" "00.3";
    QTest::newRow("a long pause as it stands") << EditorItem{"A", "1", "ON", "100.5"} << "0110000000000000" "100.5";
    QTest::newRow("house byte kept in digits") << EditorItem{"01100001", "1", "ON", "0001"}
                                               << "0110000100000000" "0001";
    QTest::newRow("function byte kept in digits") << EditorItem{"A", "", "10100000", "0002"}
                                                  << "0110000010100000" "0002";
    QTest::newRow("both bytes kept") << EditorItem{"01100100", "", "11111111", "1"} << "0110010011111111" "1";
}

void TestEditorCodes::encode()
{
    QFETCH(EditorItem, item);
    QFETCH(QString, field);

    QCOMPARE(EditorCodes::encodeItem(item), field);
}

// Each row breaks exactly one rule: the house, the unit, the pairing of unit and action, the
// function digits, or the pause. So each row shows a single cause for `encodeItem` returning
// `std::nullopt`.
void TestEditorCodes::unencodableItems_data()
{
    QTest::addColumn<EditorItem>("item");

    QTest::newRow("no house") << EditorItem{"", "1", "ON", "0001"};
    QTest::newRow("house Q") << EditorItem{"Q", "1", "ON", "0001"};
    QTest::newRow("lower-case house") << EditorItem{"a", "1", "ON", "0001"};
    QTest::newRow("house digits too short") << EditorItem{"0110000", "1", "ON", "0001"};
    QTest::newRow("unit with leading zero") << EditorItem{"A", "05", "ON", "0001"};
    QTest::newRow("unit 17") << EditorItem{"A", "17", "ON", "0001"};
    QTest::newRow("unit 2.5") << EditorItem{"A", "2.5", "OFF", "0001"};
    QTest::newRow("PRE with ON") << EditorItem{"A", "PRE", "ON", "0001"};
    QTest::newRow("ALL with BRI") << EditorItem{"A", "ALL", "BRI", "0001"};
    QTest::newRow("no action word") << EditorItem{"A", "1", "XYZ", "0001"};
    QTest::newRow("function digits with a unit") << EditorItem{"A", "5", "10100000", "0001"};
    QTest::newRow("function digits not binary") << EditorItem{"A", "", "1010000x", "0001"};
    QTest::newRow("no pause") << EditorItem{"A", "1", "ON", ""};
    QTest::newRow("pause abc") << EditorItem{"A", "1", "ON", "abc"};
    QTest::newRow("padded sign") << EditorItem{"A", "1", "ON", "00+5"};
}

void TestEditorCodes::unencodableItems()
{
    QFETCH(EditorItem, item);

    QCOMPARE(EditorCodes::encodeItem(item), std::nullopt);
}

// Decoding mirrors encoding. For unitless function bytes the bank bit is ignored. An unknown house
// byte or function byte comes back as its eight digits. A field of exactly sixteen digits gives an
// empty pause. In the last row the bank bit still turns unit 1 into 9, while the house is kept as
// all eight digits.
void TestEditorCodes::decode_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<EditorItem>("item");

    QTest::newRow("P 16 ON") << "0011010001011000" "0001" << EditorItem{"P", "16", "ON", "0001"};
    QTest::newRow("A 1 ON") << "0110000000000000" "0001" << EditorItem{"A", "1", "ON", "0001"};
    QTest::newRow("bank bit: unit 9") << "0110010000100000" "00.5" << EditorItem{"A", "9", "OFF", "00.5"};
    QTest::newRow("bank bit ignored for ALN") << "0110010010010000" "0001" << EditorItem{"A", "ALL", "ALN", "0001"};
    QTest::newRow("bank bit ignored for BRI") << "0100010010001000" "0001" << EditorItem{"C", "PRE", "BRI", "0001"};
    QTest::newRow("long pause read whole") << "0110000000000000" "100.5" << EditorItem{"A", "1", "ON", "100.5"};
    QTest::newRow("pause left as it stands") << "0110000000000000" "abc" << EditorItem{"A", "1", "ON", "abc"};
    QTest::newRow("no pause") << "0110000000000000" << EditorItem{"A", "1", "ON", ""};
    QTest::newRow("unknown function byte") << "0110000010100000" "0002" << EditorItem{"A", "", "10100000", "0002"};
    QTest::newRow("unknown function with bank bit")
        << "0110010011111111" "1" << EditorItem{"01100100", "", "11111111", "1"};
    QTest::newRow("unknown house byte") << "0110000100000000" "0001" << EditorItem{"01100001", "1", "ON", "0001"};
    QTest::newRow("unknown house byte ending in 100")
        << "0110110000000000" "0001" << EditorItem{"01101100", "9", "ON", "0001"};
}

void TestEditorCodes::decode()
{
    QFETCH(QString, field);
    QFETCH(EditorItem, item);

    QCOMPARE(EditorCodes::decodeLine(field), item);
}

// A field yields no item when its first sixteen characters are missing or are not all binary
// digits.
void TestEditorCodes::linesWithoutDataBits_data()
{
    QTest::addColumn<QString>("field");

    QTest::newRow("empty") << "";
    QTest::newRow("short") << "0110";
    QTest::newRow("not binary") << "01100000x0000000" "0001";
    QTest::newRow("text") << "abcdefghijklmnopqrstuvwxyz";
}

void TestEditorCodes::linesWithoutDataBits()
{
    QFETCH(QString, field);

    QCOMPARE(EditorCodes::decodeLine(field), std::nullopt);
}

// The recorder's commands, each tried with pauses of several widths, must come back as the same
// field. Each must also decode to a house letter and to a command word that has a function byte.
void TestEditorCodes::everyRecorderCommandComesBackUnchanged()
{
    const QStringList pauses{"00.2", "00.5", "0.75", "0001", "1.25", "0090", "60.25", "100.5", "6039"};
    const QStringList commands = recorderDataBits();
    // 16 houses × 2 banks × (8 units × On/Off + 5 unitless commands) = 16 × 2 × 21 = 672.
    QCOMPARE(commands.size(), 16 * 2 * 21);
    for (const QString &dataBits : commands) {
        for (const QString &pause : pauses) {
            const QString field = dataBits + pause;
            const std::optional<EditorItem> item = EditorCodes::decodeLine(field);
            QVERIFY2(item, qPrintable(field));
            // Shown as a command, never as digits.
            QCOMPARE(item->house.size(), 1);
            QVERIFY2(!EditorCodes::functionByte(item->commandWord()).isEmpty(), qPrintable(field));
            QCOMPARE(EditorCodes::encodeItem(*item), field);
        }
    }
}

// Loading and saving loses no command: the only line that changes is a
// unitless command carrying a bank bit, which is written as the recorder does.
void TestEditorCodes::everySixteenBitPatternIsKept()
{
    // The unitless function bytes. When one of these comes with a banked house byte, encoding
    // drops the bank bit.
    const QStringList unitless{"10001000", "10011000", "10010000", "11000000", "10000000"};
    int rewritten = 0;
    // All 65536 patterns, each followed by the pause "0001". Every pattern must decode, and the
    // decoded item must encode again.
    for (int value = 0; value < 1 << 16; ++value) {
        const QString field = bits(value, 16) + QStringLiteral("0001");
        const std::optional<EditorItem> item = EditorCodes::decodeLine(field);
        QVERIFY(item);
        const std::optional<QString> encoded = EditorCodes::encodeItem(*item);
        QVERIFY2(encoded, qPrintable(field));
        if (*encoded == field)
            continue;
        const QString houseByte = field.left(8);
        QVERIFY2(unitless.contains(field.mid(8, 8)) && !EditorCodes::houseLetter(houseByte).isEmpty(),
                 qPrintable(field));
        // The rewrite keeps the first five house bits and zeroes the last three. Example: 01100100
        // 10010000 is written back as 01100000 10010000.
        QCOMPARE(*encoded, houseByte.left(5) + QStringLiteral("000") + field.mid(8));
        ++rewritten;
    }
    // One rewrite for each house letter and each unitless byte: 16 × 5 = 80.
    QCOMPARE(rewritten, 16 * int(unitless.size()));
}

QTEST_GUILESS_MAIN(TestEditorCodes)
#include "test_editorcodes.moc"
