#include "serialcontrollines.h"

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
    m_port.setRequestToSend(true);
    m_port.setDataTerminalReady(true);
    return true;
}

void SerialControlLines::setRts(bool on)
{
    if (m_port.isOpen())
        m_port.setRequestToSend(on);
}

void SerialControlLines::setDtr(bool on)
{
    if (m_port.isOpen())
        m_port.setDataTerminalReady(on);
}
