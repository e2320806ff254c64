/*
 * Reads frames from RTS and DTR changes. Each drop of a single line out of standby is one bit.
 * Bits shift through a 16-bit window until it equals the header, then 24 body bits are collected.
 * A complete body is checked, decoded, applied to the unit states and reported by signal, and
 * faults are reported as malformed frames. receiveDataBits takes 16 data bits through the same
 * decode without any line changes.
 */
#include "simulatedfirecracker.h"

namespace {

constexpr std::uint16_t kHeader = 0xD5AA;
constexpr std::uint8_t kFooter = 0xAD;
constexpr int kBodyBits = 24;
constexpr std::uint8_t kBankBit = 0x04;

std::uint8_t byteValue(const QString &bits)
{
    return std::uint8_t(bits.toUInt(nullptr, 2));
}

QString bitText(std::uint32_t value, int width)
{
    return QString::number(value, 2).rightJustified(width, QLatin1Char('0'));
}

int houseIndexOf(std::uint8_t houseByte)
{
    for (int house = 1; house <= X10::HouseCount; ++house) {
        // Only the high nibble is compared, so the bank bit does not change the house; 0 means no
        // house code matched.
        if (byteValue(X10::houseCode(house)) == (houseByte & 0xF0))
            return house;
    }
    return 0;
}

// Decodes house and function byte; false when the function byte is none we know.
bool decode(std::uint8_t houseByte, std::uint8_t function, DecodedCommand &command)
{
    command.houseIndex = houseIndexOf(houseByte);
    // With the bank bit set, matches count from BankSize + 1, so unit 3 in that bank decodes as 3
    // + BankSize.
    const int bankOffset = (houseByte & kBankBit) ? X10::BankSize : 0;
    for (int unit = 1; unit <= X10::BankSize; ++unit) {
        if (function == byteValue(X10::functionByte(X10::Command::UnitOn, unit))) {
            // The aggregate replaces the whole struct, so houseIndex has to be read from it
            // beforehand; that is why it is set first.
            command = {command.houseIndex, unit + bankOffset, X10::Command::UnitOn, {}};
            return true;
        }
        if (function == byteValue(X10::functionByte(X10::Command::UnitOff, unit))) {
            command = {command.houseIndex, unit + bankOffset, X10::Command::UnitOff, {}};
            return true;
        }
    }
    for (const X10::Command other : {X10::Command::Bright, X10::Command::Dim, X10::Command::AllLightsOn,
                                     X10::Command::AllLightsOff, X10::Command::AllUnitsOff}) {
        if (function == byteValue(X10::functionByte(other))) {
            command = {command.houseIndex, 0, other, {}};
            return true;
        }
    }
    return false;
}

} // namespace

SimulatedFireCracker::SimulatedFireCracker(QObject *parent)
    : QObject(parent)
{
}

std::optional<DecodedCommand> SimulatedFireCracker::decodeDataBits(QStringView dataBits)
{
    bool houseOk = false;
    bool functionOk = false;
    const auto houseByte = std::uint8_t(dataBits.left(8).toUInt(&houseOk, 2));
    const auto function = std::uint8_t(dataBits.mid(8, 8).toUInt(&functionOk, 2));
    DecodedCommand command;
    // The size is checked in the same condition as the parses, so a string of the wrong length is
    // rejected even though both bytes were read. Characters other than 0 and 1 make base-2 toUInt
    // fail.
    if (dataBits.size() != X10::DataBitsLength || !houseOk || !functionOk || (houseByte & 0x0B)
        || !decode(houseByte, function, command))
        return std::nullopt;
    command.dataBits = dataBits.toString();
    return command;
}

void SimulatedFireCracker::receiveDataBits(QStringView dataBits)
{
    const std::optional<DecodedCommand> command = decodeDataBits(dataBits);
    if (!command) {
        // Relayed bits have no header or footer, so every failure is put down to the house or
        // function byte.
        Q_EMIT malformedFrame(dataBits.toString(), tr("unknown house or function byte"));
        return;
    }
    applyCommand(*command);
    Q_EMIT commandDecoded(*command);
}

void SimulatedFireCracker::setRts(bool on)
{
    m_rts = on;
    linesChanged();
}

void SimulatedFireCracker::setDtr(bool on)
{
    m_dtr = on;
    linesChanged();
}

bool SimulatedFireCracker::isOn(int houseIndex, int unit) const
{
    if (houseIndex < 1 || houseIndex > X10::HouseCount || unit < 1 || unit > 16)
        return false;
    return m_units[houseIndex - 1][unit - 1];
}

void SimulatedFireCracker::linesChanged()
{
    // Both lines up means standby, which arms the next single-line drop to count as a bit.
    if (m_rts && m_dtr) {
        m_standby = true;
        return;
    }
    if (!m_rts && !m_dtr) {
        // Both lines down resets the device and drops whatever it had received.
        if (m_frameBitCount > 0)
            Q_EMIT malformedFrame(receivedBits(), tr("reset in the middle of a frame"));
        m_standby = false;
        m_headerWindow = 0;
        m_frameBitCount = -1;
        return;
    }
    // A bit is one line dropping out of standby: DTR for a 1, RTS for a 0.
    if (m_standby) {
        m_standby = false;
        receiveBit(m_rts);
    }
}

void SimulatedFireCracker::receiveBit(bool bit)
{
    if (m_frameBitCount < 0) {
        m_headerWindow = std::uint16_t((m_headerWindow << 1) | (bit ? 1 : 0));
        // The window keeps the last 16 bits, so a header is found whatever came before it. It is
        // cleared after a frame or a reset.
        if (m_headerWindow == kHeader) {
            m_frameBitCount = 0;
            m_frameBody = 0;
        }
        return;
    }
    m_frameBody = (m_frameBody << 1) | (bit ? 1u : 0u);
    // The 24 body bits are the house byte, the function byte and the footer, most significant bit
    // first.
    if (++m_frameBitCount == kBodyBits)
        finishFrame();
}

void SimulatedFireCracker::finishFrame()
{
    // This is taken while m_frameBitCount still reads 24, before it is reset.
    const QString bits = receivedBits();
    m_frameBitCount = -1;
    m_headerWindow = 0;

    const auto houseByte = std::uint8_t(m_frameBody >> 16);
    const auto function = std::uint8_t(m_frameBody >> 8);
    // The checks run footer, house mask, function byte in that order, and the first one that fails
    // names the reason.
    if (std::uint8_t(m_frameBody) != kFooter) {
        Q_EMIT malformedFrame(bits, tr("wrong footer"));
        return;
    }
    if (houseByte & 0x0B) {
        Q_EMIT malformedFrame(bits, tr("unknown house byte"));
        return;
    }
    DecodedCommand command;
    if (!decode(houseByte, function, command)) {
        Q_EMIT malformedFrame(bits, tr("unknown function byte"));
        return;
    }
    // This skips the 16 header characters and keeps only the house and function bits.
    command.dataBits = bits.mid(16, X10::DataBitsLength);
    applyCommand(command);
    Q_EMIT commandDecoded(command);
}

void SimulatedFireCracker::applyCommand(const DecodedCommand &command)
{
    switch (command.command) {
    case X10::Command::UnitOn:
    case X10::Command::UnitOff:
        setUnit(command.houseIndex, command.unit, command.command == X10::Command::UnitOn);
        break;
    case X10::Command::AllLightsOn:
    case X10::Command::AllLightsOff:
    // All Lights Off and All Units Off both clear every unit, and Bright and Dim change no state.
    case X10::Command::AllUnitsOff:
        for (int unit = 1; unit <= 16; ++unit)
            setUnit(command.houseIndex, unit, command.command == X10::Command::AllLightsOn);
        break;
    case X10::Command::Bright:
    case X10::Command::Dim:
        break;
    }
}

void SimulatedFireCracker::setUnit(int houseIndex, int unit, bool on)
{
    bool &state = m_units[houseIndex - 1][unit - 1];
    // Only real changes are signalled, so a repeated command emits commandDecoded but no
    // unitStateChanged.
    if (state == on)
        return;
    state = on;
    Q_EMIT unitStateChanged(houseIndex, unit, on);
}

QString SimulatedFireCracker::receivedBits() const
{
    // On a reset in mid-frame this gives the header plus the bits so far, for example 16 + 5
    // characters after 5 body bits.
    const int bodyBits = m_frameBitCount < 0 ? kBodyBits : m_frameBitCount;
    return bitText(kHeader, 16) + (bodyBits > 0 ? bitText(m_frameBody, bodyBits) : QString());
}
