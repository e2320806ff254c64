#pragma once

#include <QString>
#include <QStringView>

// The X10 code tables and the 40-character FireCracker frame. Every byte is a
// text of eight "0"/"1" characters, most significant bit first; files, the
// recorders and the line signalling all carry this form.
namespace X10 {

inline constexpr int HouseCount = 16;
inline constexpr int BankSize = 8;
inline constexpr int FrameLength = 40;
inline constexpr int DataBitsLength = 16;

inline const QString FrameHeader = QStringLiteral("1101010110101010");
inline const QString FrameFooter = QStringLiteral("10101101");

enum class Command { UnitOn, UnitOff, Bright, Dim, AllLightsOn, AllLightsOff, AllUnitsOff };

// House byte of house index 1 (A) to 16 (P), low nibble 0.
QString houseCode(int houseIndex);
// Function table entry 1 to 18: units 1-8 On, Bright, units 1-8 Off, Dim.
QString functionCode(int entry);

// House byte for unit On/Off frames: the bank bit (character 6) marks units 9 to 16.
QString currentHouseByte(int houseIndex, bool bankFlag);
// The house byte without the bank bit, for Bright, Dim and the all-unit commands.
QString unitlessHouseByte(QStringView currentHouseByte);

// Function byte of a command; unitInBank (1 to 8) matters only for UnitOn and UnitOff.
QString functionByte(Command command, int unitInBank = 1);

QString buildFrame(QStringView houseByte, QStringView functionByte);
QString frameFromDataBits(QStringView dataBits);

// The 16 data bits of a unit panel command: house byte then function byte.
QString commandDataBits(int houseIndex, bool bankFlag, Command command, int unitInBank = 1);
QString commandFrame(int houseIndex, bool bankFlag, Command command, int unitInBank = 1);

// "A" to "P" for house index 1 to 16.
QChar houseLetter(int houseIndex);

} // namespace X10
