/*
 * Checks X10::commandDataBits and X10::commandFrame against house bytes and a unit rule written
 * out here. A frame is a 16-bit header, the house byte, the function byte and an 8-bit footer, 40
 * bits in all. The tests cover sample panel commands, every unit of every house both on and off,
 * the unitless commands in the high bank, and frames built from stored data bits.
 */
#include "x10/x10codes.h"

#include <QTest>

using X10::Command;

namespace {

// The house nibbles and the unit rule written out independently of the tables.
constexpr int kHouseHex[16] = {0x60, 0x70, 0x40, 0x50, 0x80, 0x90, 0xA0, 0xB0,
                               0xE0, 0xF0, 0xC0, 0xD0, 0x00, 0x10, 0x20, 0x30};

// Eight-digit binary text, padded with zeros on the left: 0x60 gives "01100000".
QString bits(int value)
{
    return QString::number(value, 2).rightJustified(8, QLatin1Char('0'));
}

// Maps the position within the bank, k = (unit - 1) % 8, onto the function byte: k bit 0 goes to
// bit 4, k bit 1 to bit 3, k bit 2 to bit 6, and Off sets bit 5. For unit 16 Off, k = 7 gives 0x10
// | 0x08 | 0x40 | 0x20 = 0x78, "01111000", as in the M 16 Off row.
int unitFunction(int unit, bool off)
{
    const int k = (unit - 1) % 8;
    int value = 0;
    if (k & 1)
        value |= 1 << 4;
    if (k & 2)
        value |= 1 << 3;
    if (k & 4)
        value |= 1 << 6;
    if (off)
        value |= 1 << 5;
    return value;
}

} // namespace

class TestX10Codes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelCommands_data();
    void panelCommands();
    void everyUnitOfEveryHouse();
    void unitlessCommandsNeverCarryTheBankBit();
    void framesFromStoredDataBits();
};

void TestX10Codes::panelCommands_data()
{
    QTest::addColumn<int>("house");
    QTest::addColumn<bool>("bank");
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("unitInBank");
    QTest::addColumn<QString>("houseByte");
    QTest::addColumn<QString>("functionByte");

    QTest::newRow("A unit 1 On") << 1 << false << Command::UnitOn << 1 << "01100000" << "00000000";
    // Units 1 and 9 differ only in bit 2 of the house byte: 0x60 | 0x04 gives "01100100".
    QTest::newRow("A unit 9 On shares unit 1's function byte") << 1 << true << Command::UnitOn << 1 << "01100100"
                                                              << "00000000";
    QTest::newRow("M unit 16 Off") << 13 << true << Command::UnitOff << 8 << "00000100" << "01111000";
    QTest::newRow("C Bright clears the bank bit") << 3 << true << Command::Bright << 1 << "01000000" << "10001000";
    QTest::newRow("C Dim") << 3 << false << Command::Dim << 1 << "01000000" << "10011000";
    QTest::newRow("P All Units Off, low bank") << 16 << false << Command::AllUnitsOff << 1 << "00110000" << "10000000";
    QTest::newRow("P All Units Off, high bank") << 16 << true << Command::AllUnitsOff << 1 << "00110000" << "10000000";
    QTest::newRow("E All Lights On") << 5 << true << Command::AllLightsOn << 1 << "10000000" << "10010000";
    QTest::newRow("L All Lights Off") << 12 << false << Command::AllLightsOff << 1 << "11010000" << "11000000";
}

void TestX10Codes::panelCommands()
{
    QFETCH(int, house);
    QFETCH(bool, bank);
    QFETCH(Command, command);
    QFETCH(int, unitInBank);
    QFETCH(QString, houseByte);
    QFETCH(QString, functionByte);

    const QString data = X10::commandDataBits(house, bank, command, unitInBank);
    QCOMPARE(data, houseByte + functionByte);
    QCOMPARE(X10::commandFrame(house, bank, command, unitInBank),
             QStringLiteral("1101010110101010") + houseByte + functionByte + QStringLiteral("10101101"));
}

void TestX10Codes::everyUnitOfEveryHouse()
{
    for (int house = 1; house <= 16; ++house) {
        for (int unit = 1; unit <= 16; ++unit) {
            for (const bool off : {false, true}) {
                const bool bank = unit > 8;
                // Units 9 to 16 set 0x04 in the house byte; the command itself takes the unit
                // within its bank, 1 to 8.
                const QString expected = QStringLiteral("1101010110101010") + bits(kHouseHex[house - 1] | (bank ? 0x04 : 0))
                    + bits(unitFunction(unit, off)) + QStringLiteral("10101101");
                const QString frame = X10::commandFrame(house, bank, off ? Command::UnitOff : Command::UnitOn,
                                                        (unit - 1) % 8 + 1);
                QVERIFY2(frame == expected,
                         qPrintable(QStringLiteral("%1%2 %3: %4").arg(X10::houseLetter(house)).arg(unit)
                                        .arg(off ? u"Off" : u"On", frame)));
                QCOMPARE(frame.size(), X10::FrameLength);
            }
        }
    }
}

void TestX10Codes::unitlessCommandsNeverCarryTheBankBit()
{
    for (int house = 1; house <= 16; ++house) {
        for (const Command command :
             {Command::Bright, Command::Dim, Command::AllLightsOn, Command::AllLightsOff, Command::AllUnitsOff}) {
            const QString data = X10::commandDataBits(house, true, command);
            QCOMPARE(data.size(), X10::DataBitsLength);
            // With bank set, the house byte still equals the bare table value, without 0x04.
            QCOMPARE(data.left(8), bits(kHouseHex[house - 1]));
        }
    }
}

void TestX10Codes::framesFromStoredDataBits()
{
    // The frame is the header, the data bits and the footer joined together.
    QCOMPARE(X10::frameFromDataBits(u"0110000000000000"), QStringLiteral("1101010110101010011000000000000010101101"));
    // Stored bits are sent as they stand, whatever they hold.
    QCOMPARE(X10::frameFromDataBits(u"abc"), QStringLiteral("1101010110101010abc10101101"));
}

QTEST_GUILESS_MAIN(TestX10Codes)
#include "test_x10codes.moc"
