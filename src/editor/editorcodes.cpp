/*
 * Translates between editor items (house, unit, action and pause) and the bit fields of macro
 * lines. A set of lookup tables, built once, maps house bytes to letters, unit and action words to
 * function bytes, and function bytes back to a unit and action. encodeItem and decodeLine use
 * these tables in opposite directions. Units above the bank size share function bytes with the
 * lower units, and the bank ending on the house byte tells them apart. Bytes that are not in the
 * tables pass through as raw eight-bit text.
 */
#include "editorcodes.h"

#include "macros/macrofile.h"
#include "x10/x10codes.h"

#include <QHash>

#include <algorithm>

namespace EditorCodes {

namespace {

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
const QString kPre = QStringLiteral("PRE");
const QString kAll = QStringLiteral("ALL");
// These bits replace the last three of a house byte to address the upper bank; a house byte ending
// in them decodes to an upper unit.
const QString kBankEnding = QStringLiteral("100");
constexpr int kByteLength = 8;

struct Tables
{
    QHash<QString, QString> letterOfHouseByte;
    QHash<QString, QString> functionOfCommandWord;
    QHash<QString, UnitAction> decode;

    Tables()
    {
        for (int house = 1; house <= X10::HouseCount; ++house) {
            const QString letter(X10::houseLetter(house));
            // Both bytes currentHouseByte gives for a house map to the same letter, so the letter
            // is found either way.
            letterOfHouseByte.insert(X10::currentHouseByte(house, false), letter);
            letterOfHouseByte.insert(X10::currentHouseByte(house, true), letter);
        }
        for (int unit = 1; unit <= X10::BankSize; ++unit) {
            const QString on = X10::functionByte(X10::Command::UnitOn, unit);
            const QString off = X10::functionByte(X10::Command::UnitOff, unit);
            add(QString::number(unit), kOn, on);
            add(QString::number(unit), kOff, off);
            // Units 9 to 16 share the bytes; the bank bit of the house byte tells them apart.
            const QString upper = QString::number(unit + X10::BankSize);
            // Upper units go only into the encoding table; decode gives the lower unit, and
            // decodeLine adds the bank size back.
            functionOfCommandWord.insert(upper + kOn, on);
            functionOfCommandWord.insert(upper + kOff, off);
        }
        add(kPre, QStringLiteral("BRI"), X10::functionByte(X10::Command::Bright));
        add(kPre, QStringLiteral("DIM"), X10::functionByte(X10::Command::Dim));
        // The bare action words as well, as the command word table has them.
        functionOfCommandWord.insert(QStringLiteral("BRI"), X10::functionByte(X10::Command::Bright));
        functionOfCommandWord.insert(QStringLiteral("DIM"), X10::functionByte(X10::Command::Dim));
        add(kAll, QStringLiteral("ALN"), X10::functionByte(X10::Command::AllLightsOn));
        add(kAll, QStringLiteral("ALF"), X10::functionByte(X10::Command::AllLightsOff));
        add(kAll, QStringLiteral("AUF"), X10::functionByte(X10::Command::AllUnitsOff));
    }

    void add(const QString &unit, const QString &action, const QString &function)
    {
        functionOfCommandWord.insert(unit + action, function);
        // Only entries added here go into decode, so the bare BRI and DIM words and the upper
        // units are never decoded to.
        decode.insert(function, {unit, action});
    }
};

const Tables &tables()
{
    // Built on first use and shared; since C++11, a function-local static is initialised only
    // once, even across threads.
    static const Tables instance;
    return instance;
}

bool isByte(QStringView text)
{
    return text.size() == kByteLength
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

} // namespace

QString houseByte(QStringView letter)
{
    // For example, "C" gives houseCode(3), while a lowercase letter or more than one character
    // gives an empty string.
    if (letter.size() != 1 || letter[0] < u'A' || letter[0] > u'P')
        return QString();
    return X10::houseCode(letter[0].unicode() - u'A' + 1);
}

QString houseLetter(QStringView houseByte)
{
    return tables().letterOfHouseByte.value(houseByte.toString());
}

QString functionByte(QStringView commandWord)
{
    return tables().functionOfCommandWord.value(commandWord.toString());
}

std::optional<UnitAction> decodeFunction(QStringView functionByte)
{
    const auto found = tables().decode.constFind(functionByte.toString());
    if (found == tables().decode.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> encodeItem(const EditorItem &item)
{
    QString house = houseByte(item.house);
    // A raw eight-bit house byte is accepted when it is not a letter.
    if (house.isEmpty() && isByte(item.house))
        house = item.house;
    QString function = functionByte(item.commandWord());
    // A raw function byte is taken only when there is no unit, since a unit means a word from the
    // tables.
    if (function.isEmpty() && item.unit.isEmpty() && isByte(item.action))
        function = item.action;
    const MacroLine line{house + function, item.pause};
    // Invalid bits, or a pause that does not parse, make the item impossible to encode.
    if (!line.hasValidDataBits() || !line.pause())
        return std::nullopt;
    // For units 9 to 16, the last three bits of the house byte become the bank ending; unit 12 ON,
    // for example, sends unit 4's ON byte after it.
    if (item.unit.toInt() > X10::BankSize)
        return house.left(5) + kBankEnding + function + item.pause;
    return line.field();
}

std::optional<EditorItem> decodeLine(const QString &field)
{
    const MacroLine line = MacroFile::splitField(field);
    if (!line.hasValidDataBits())
        return std::nullopt;
    // The first byte is the house, and the rest is the function.
    const QString houseBits = line.dataBits.left(kByteLength);
    const QString functionBits = line.dataBits.mid(kByteLength);
    const bool bank = houseBits.endsWith(kBankEnding);

    EditorItem item;
    item.pause = line.pauseText;
    if (const std::optional<UnitAction> decoded = decodeFunction(functionBits)) {
        item.unit = decoded->unit;
        item.action = decoded->action;
        bool numeric = false;
        const int unit = item.unit.toInt(&numeric);
        // Only numeric units are lifted by the bank bit; PRE and ALL stay as they are.
        if (numeric && bank)
            item.unit = QString::number(unit + X10::BankSize);
        item.house = houseLetter(houseBits);
    } else {
        // A command outside the tables keeps its bits: its action shows the
        // function byte, and a house byte with the bank bit stays in digits,
        // since the letter alone would write it back without that bit.
        item.action = functionBits;
        if (!bank)
            item.house = houseLetter(houseBits);
    }
    // A house byte that is not in the tables stays as its bits, which encodeItem accepts back.
    if (item.house.isEmpty())
        item.house = houseBits;
    return item;
}

} // namespace EditorCodes
