#pragma once

#include "x10/controllines.h"
#include "x10/x10codes.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <optional>

struct DecodedCommand
{
    int houseIndex = 0; // 1 (A) to 16 (P)
    int unit = 0;       // 1 to 16 for unit On and Off, 0 otherwise
    X10::Command command = X10::Command::AllUnitsOff;
    QString dataBits;
};

// A FireCracker in software: it watches the control lines as the device
// would, finds frames by their header, checks the footer, decodes house, unit
// and function, and keeps each module's on/off state. Used where no device is
// attached, and by the monitor window that shows what TRB sends.
class SimulatedFireCracker final : public QObject, public ControlLines
{
    Q_OBJECT

public:
    explicit SimulatedFireCracker(QObject *parent = nullptr);

    // What 16 data bits (house byte, function byte) command, as the device
    // decodes a frame; nothing for a byte it does not know.
    static std::optional<DecodedCommand> decodeDataBits(QStringView dataBits);

    // A command another process's device received, taken as if this one had.
    void receiveDataBits(QStringView dataBits);

    void setRts(bool on) override;
    void setDtr(bool on) override;

    bool rts() const { return m_rts; }
    bool dtr() const { return m_dtr; }
    bool isOn(int houseIndex, int unit) const;

Q_SIGNALS:
    void commandDecoded(const DecodedCommand &command);
    void malformedFrame(const QString &bits, const QString &reason);
    void unitStateChanged(int houseIndex, int unit, bool on);

private:
    void linesChanged();
    void receiveBit(bool bit);
    void finishFrame();
    void applyCommand(const DecodedCommand &command);
    void setUnit(int houseIndex, int unit, bool on);
    QString receivedBits() const;

    bool m_rts = false;
    bool m_dtr = false;
    bool m_standby = false;
    std::uint16_t m_headerWindow = 0;
    int m_frameBitCount = -1; // bits after the header; -1 while looking for one
    std::uint32_t m_frameBody = 0;
    std::array<std::array<bool, 16>, X10::HouseCount> m_units{};
};
