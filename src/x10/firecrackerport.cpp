#include "firecrackerport.h"

#include "linesignaller.h"
#include "serialcontrollines.h"
#include "simulatedfirecracker.h"
#include "waiter.h"
#include "x10codes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr int kReturnPauseMs = 150;

QString tr(const char *text)
{
    return QCoreApplication::translate("FireCrackerPort", text);
}

QString permissionAdvice(const QString &devicePath)
{
    const QString group = QFileInfo(devicePath).group();
    return tr("To use %1 you must be a member of the group '%2' that owns it (usually 'dialout'); "
              "log out and in again after joining it.")
        .arg(devicePath, group.isEmpty() ? QStringLiteral("dialout") : group);
}

QString unableMessage(const QString &portText, const QString &reason)
{
    return tr("Unable to initialize Com ") + portText + tr(".  It may by in use by another application.")
        + QLatin1Char('\n') + tr("Use the 'Setup -> Communication Port' menu option to try again.")
        + QLatin1Char('\n') + reason;
}

} // namespace

FireCrackerPort::FireCrackerPort(LinePacer &pacer, Waiter &waiter)
    : m_pacer(pacer)
    , m_waiter(waiter)
{
}

FireCrackerPort::~FireCrackerPort() = default;

QString FireCrackerPort::devicePathFor(const QString &portText)
{
    const QString text = portText.trimmed().isEmpty() ? QStringLiteral("1") : portText.trimmed();
    if (text.startsWith(QLatin1Char('/')))
        return text;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber || number < 1 || text == NotSetUp)
        return {};
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QString FireCrackerPort::openFailureMessage(const QString &portText, const QString &devicePath,
                                            QSerialPort::SerialPortError error, const QString &errorString)
{
    QString reason = devicePath + QStringLiteral(": ") + errorString;
    if (error == QSerialPort::PermissionError)
        reason += QLatin1Char('\n') + permissionAdvice(devicePath);
    return unableMessage(portText, reason);
}

bool FireCrackerPort::open(const QString &portText)
{
    close();
    m_failureMessage.clear();
    if (portText.trimmed() == NotSetUp) {
        m_failureMessage = tr("Communication Port is not set up!");
        return false;
    }
    if (portText.trimmed() == SimulatedName) {
        m_lines = &m_simulator;
        enterStandby(m_simulator);
        m_pacer.holdState();
        return true;
    }
    const QString device = devicePathFor(portText);
    if (device.isEmpty()) {
        m_failureMessage = unableMessage(portText, tr("'%1' is neither a port number nor a device path.").arg(portText));
        return false;
    }
    auto serial = std::make_unique<SerialControlLines>(device);
    if (!serial->open()) {
        m_failureMessage = openFailureMessage(portText, device, serial->error(), serial->errorString());
        return false;
    }
    attach(std::move(serial));
    return true;
}

void FireCrackerPort::close()
{
    m_lines = nullptr;
    m_ownedLines.reset();
}

void FireCrackerPort::attach(std::unique_ptr<ControlLines> lines)
{
    close();
    m_ownedLines = std::move(lines);
    m_lines = m_ownedLines.get();
    if (m_lines) {
        // The device sees standby for a whole state before the first bit.
        enterStandby(*m_lines);
        m_pacer.holdState();
    }
}

SimulatedFireCracker *FireCrackerPort::simulated()
{
    return m_lines == &m_simulator ? &m_simulator : nullptr;
}

void FireCrackerPort::sendBits(QStringView bits)
{
    if (m_lines)
        ::sendBits(bits, *m_lines, m_pacer);
}

void FireCrackerPort::sendDataBits(QStringView dataBits)
{
    sendBits(X10::frameFromDataBits(dataBits));
}

void FireCrackerPort::sendWake()
{
    sendBits(WakePattern);
}

void FireCrackerPort::frmReturn()
{
    sendBits(ReturnPattern);
    m_waiter.sleepMs(kReturnPauseMs);
    sendBits(ReturnPattern);
}
