#pragma once

#include "controllines.h"

#include <QSerialPort>

// RTS and DTR of a real serial port. Nothing is ever written to its data line.
// Setting a line on a closed (or vanished) port has no effect.
class SerialControlLines final : public ControlLines
{
public:
    explicit SerialControlLines(const QString &devicePath);

    // Opens the port at 9600,N,8,1 and leaves both lines up, powering the device.
    bool open();
    bool isOpen() const { return m_port.isOpen(); }
    QSerialPort::SerialPortError error() const { return m_port.error(); }
    QString errorString() const { return m_port.errorString(); }
    QString devicePath() const { return m_devicePath; }
    QSerialPort::PinoutSignals pinoutSignals() { return m_port.pinoutSignals(); }

    void setRts(bool on) override;
    void setDtr(bool on) override;

private:
    QString m_devicePath;
    QSerialPort m_port;
};
