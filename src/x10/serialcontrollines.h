#pragma once

#include "x10/controllines.h"

#include <QSerialPort>

// RTS and DTR of a real serial port. Nothing is ever written to its data line.
// The first line change that fails (a device pulled out, an adapter without
// modem lines) is kept as the failure; the lines are left alone from then on.
class SerialControlLines final : public ControlLines
{
public:
    explicit SerialControlLines(const QString &devicePath);

    // Opens the port at 9600,N,8,1 and raises both lines, powering the device.
    // False when the device does not open; lines that cannot be raised show in failure().
    bool open();
    bool isOpen() const { return m_port.isOpen(); }
    QSerialPort::SerialPortError error() const { return m_port.error(); }
    QString errorString() const { return m_port.errorString(); }
    QString devicePath() const { return m_devicePath; }
    QSerialPort::PinoutSignals pinoutSignals() { return m_port.pinoutSignals(); }

    void setRts(bool on) override;
    void setDtr(bool on) override;
    QString failure() const override { return m_failure; }

private:
    void noteFailure();

    QString m_devicePath;
    QSerialPort m_port;
    QString m_failure;
};
