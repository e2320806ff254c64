/*
 * Builds commands as text bit strings. The house byte comes from the house table, with the bank
 * bit set at character 5, and the function byte comes from the function table or from fixed
 * strings. Together they form 16 data bits, which FrameHeader and FrameFooter wrap into a frame.
 * Indices are 1-based and are checked only by Q_ASSERT.
 */
#include "x10codes.h"

#include <array>

namespace X10 {

namespace {

constexpr std::array<const char *, HouseCount> kHouseCodes = {
    "01100000", "01110000", "01000000", "01010000", "10000000", "10010000", "10100000", "10110000",
    "11100000", "11110000", "11000000", "11010000", "00000000", "00010000", "00100000", "00110000",
};

// UnitOn takes entry unitInBank and UnitOff takes entry unitInBank + 9, so unit 3 uses entries 3
// and 12; entries 9 and 18 serve Bright and Dim.
constexpr std::array<const char *, 18> kFunctionCodes = {
    "00000000", "00010000", "00001000", "00011000", "01000000", "01010000", "01001000", "01011000",
    "10001000",
    "00100000", "00110000", "00101000", "00111000", "01100000", "01110000", "01101000", "01111000",
    "10011000",
};

constexpr int kBrightEntry = 9;
constexpr int kDimEntry = 18;
// Counting from 0 at the left, character 5 of the eight is the bit worth 0x04, which the simulated
// device reads as kBankBit.
constexpr int kBankBitPosition = 5;

} // namespace

QString houseCode(int houseIndex)
{
    Q_ASSERT(houseIndex >= 1 && houseIndex <= HouseCount);
    return QString::fromLatin1(kHouseCodes[houseIndex - 1]);
}

QString functionCode(int entry)
{
    Q_ASSERT(entry >= 1 && entry <= int(kFunctionCodes.size()));
    return QString::fromLatin1(kFunctionCodes[entry - 1]);
}

QString currentHouseByte(int houseIndex, bool bankFlag)
{
    QString byte = houseCode(houseIndex);
    if (bankFlag)
        byte[kBankBitPosition] = QLatin1Char('1');
    return byte;
}

QString unitlessHouseByte(QStringView currentHouseByte)
{
    // Keeping five characters also clears the bank bit at character 5, so house-wide commands
    // carry no bank.
    return currentHouseByte.left(5).toString() + QStringLiteral("000");
}

QString functionByte(Command command, int unitInBank)
{
    // The assert applies to every command, including those that ignore the unit.
    Q_ASSERT(unitInBank >= 1 && unitInBank <= BankSize);
    switch (command) {
    case Command::UnitOn:
        return functionCode(unitInBank);
    case Command::UnitOff:
        return functionCode(unitInBank + 9);
    case Command::Bright:
        return functionCode(kBrightEntry);
    case Command::Dim:
        return functionCode(kDimEntry);
    case Command::AllLightsOn:
        return QStringLiteral("10010000");
    case Command::AllLightsOff:
        return QStringLiteral("11000000");
    case Command::AllUnitsOff:
        return QStringLiteral("10000000");
    }
    Q_UNREACHABLE();
}

QString buildFrame(QStringView houseByte, QStringView functionByte)
{
    QString frame;
    frame.reserve(FrameLength);
    return frame.append(FrameHeader).append(houseByte).append(functionByte).append(FrameFooter);
}

QString frameFromDataBits(QStringView dataBits)
{
    QString frame;
    frame.reserve(FrameLength);
    return frame.append(FrameHeader).append(dataBits).append(FrameFooter);
}

QString commandDataBits(int houseIndex, bool bankFlag, Command command, int unitInBank)
{
    const QString current = currentHouseByte(houseIndex, bankFlag);
    const bool unitCommand = command == Command::UnitOn || command == Command::UnitOff;
    // Only On and Off keep the bank bit; every other command uses the unitless house byte.
    return (unitCommand ? current : unitlessHouseByte(current)) + functionByte(command, unitInBank);
}

QString commandFrame(int houseIndex, bool bankFlag, Command command, int unitInBank)
{
    return frameFromDataBits(commandDataBits(houseIndex, bankFlag, command, unitInBank));
}

QChar houseLetter(int houseIndex)
{
    // 1 gives 'A', 2 gives 'B', and so on.
    return QChar(u'A' + houseIndex - 1);
}

} // namespace X10
