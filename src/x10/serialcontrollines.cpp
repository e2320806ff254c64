#include "serialcontrollines.h"

#include <QCoreApplication>

SerialControlLines::SerialControlLines(const QString &devicePath)
    : m_devicePath(devicePath)
{
    m_port.setPortName(devicePath);
}

bool SerialControlLines::open()
{
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    // Hardware flow control would take RTS away from us.
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    setRts(true);
    setDtr(true);
    return true;
}

void SerialControlLines::setRts(bool on)
{
    // After a failure every later change would fail the same way, a few
    // hundred times a frame.
    if (!m_failure.isEmpty())
        return;
    if (!m_port.isOpen() || !m_port.setRequestToSend(on))
        noteFailure();
}

void SerialControlLines::setDtr(bool on)
{
    if (!m_failure.isEmpty())
        return;
    if (!m_port.isOpen() || !m_port.setDataTerminalReady(on))
        noteFailure();
}

void SerialControlLines::noteFailure()
{
    m_failure = m_port.isOpen() ? m_port.errorString() : QCoreApplication::translate("SerialControlLines", "the port was closed");
}
