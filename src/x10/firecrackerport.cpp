/*
 * Drives the FireCracker through one of three outputs: serial control lines, the port's own
 * simulated device, or a FrameRelay. open picks the output from the port text and turns each
 * failure into a message for the user. Every send passes through deliver, which queues sends made
 * while one is already under way, so no frame is cut into; transmit then routes the send by kind.
 * Frames on the lines keep the configured gap. A failed line change releases the lines and emits
 * stateChanged and lineChangeFailed, and a failed relay is dropped.
 */
#include "firecrackerport.h"

#include "x10/framerelay.h"
#include "x10/linesignaller.h"
#include "x10/portholder.h"
#include "x10/serialcontrollines.h"
#include "x10/simulatedfirecracker.h"
#include "x10/waiter.h"
#include "x10/x10codes.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// The pause between the two copies of the return pattern in a ReturnPair.
constexpr int kReturnPauseMs = 150;

QString tr(const char *text)
{
    return QCoreApplication::translate("FireCrackerPort", text);
}

QString permissionAdvice(const QString &devicePath)
{
    // When the owning group cannot be read, the advice names dialout.
    const QString group = QFileInfo(devicePath).group();
    return tr("To use %1 you must be a member of the group '%2' that owns it (usually 'dialout'); "
              "log out and in again after joining it.")
        .arg(devicePath, group.isEmpty() ? QStringLiteral("dialout") : group);
}

// The serial port library reports a device that another process holds as a
// permission problem; only a real refusal gets the group advice.
QString permissionReason(const QString &devicePath, const QString &errorString)
{
    // Checked in order: a process named as holder, then no writable lock folder, then a lock file
    // or the EBUSY text. Only after all of these does the group advice apply.
    const QString holder = PortHolder::holderOf(devicePath);
    if (!holder.isEmpty())
        return tr("%1 is in use by %2.").arg(devicePath, holder);
    const QString lockFile = PortHolder::lockFilePath(devicePath);
    if (lockFile.isEmpty())
        return devicePath + QStringLiteral(": ") + errorString
            + tr(" (no lock folder such as /var/lock may be written)");
    if (QFileInfo::exists(lockFile) || errorString == QString::fromLocal8Bit(std::strerror(EBUSY)))
        return tr("%1 is in use by another program (%2).").arg(devicePath, errorString);
    return devicePath + QStringLiteral(": ") + errorString + QLatin1Char('\n') + permissionAdvice(devicePath);
}

QString unableMessage(const QString &portText, const QString &reason)
{
    return tr("Unable to initialize Com ") + portText + tr(".  It may by in use by another application.")
        + QLatin1Char('\n') + tr("Use the 'Setup -> Communication Port' menu option to try again.")
        + QLatin1Char('\n') + reason;
}

} // namespace

FireCrackerPort::FireCrackerPort(LinePacer &pacer, Waiter &waiter)
    : QObject(nullptr)
    , m_pacer(pacer)
    , m_waiter(waiter)
{
}

FireCrackerPort::~FireCrackerPort() = default;

QString FireCrackerPort::devicePathFor(const QString &portText)
{
    // Empty text counts as port 1. "3" gives "/dev/ttyS2", and text starting with '/' is used as
    // given. "0", negatives, non-numbers and NotSetUp give an empty path.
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
    if (error == QSerialPort::PermissionError)
        return unableMessage(portText, permissionReason(devicePath, errorString));
    return unableMessage(portText, devicePath + QStringLiteral(": ") + errorString);
}

bool FireCrackerPort::open(const QString &portText)
{
    // Closing first means a failed open leaves nothing attached.
    close();
    m_failureMessage.clear();
    if (portText.trimmed() == NotSetUp) {
        m_failureMessage = tr("Communication Port is not set up!");
        return false;
    }
    if (portText.trimmed() == SimulatedName) {
        m_deviceName = SimulatedName;
        // The simulator is a member, so m_ownedLines stays empty and releaseLines only clears the
        // pointer to it.
        m_lines = &m_simulator;
        enterStandby(m_simulator);
        // Like attach, this holds standby for a whole state before any bit. Unlike attach, the
        // simulator's lines are not checked here.
        m_pacer.holdState();
        Q_EMIT stateChanged();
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
    attach(std::move(serial), device);
    // attach has already released the lines if setting standby failed. m_lineFailure then holds
    // the reason.
    if (linesFailed()) {
        m_failureMessage = unableMessage(portText, m_lineFailure);
        Q_EMIT stateChanged();
        return false;
    }
    return true;
}

void FireCrackerPort::close()
{
    // Computed before releaseLines clears everything. stateChanged fires only if an output was
    // attached or a failure was showing.
    const bool changed = m_lines || m_relay || linesFailed();
    releaseLines();
    m_lineFailure.clear();
    if (changed)
        Q_EMIT stateChanged();
}

void FireCrackerPort::releaseLines()
{
    // The pointers that do not own anything are cleared before the owned lines are destroyed.
    m_relay = nullptr;
    m_lines = nullptr;
    m_ownedLines.reset();
}

void FireCrackerPort::attach(std::unique_ptr<ControlLines> lines, const QString &deviceName)
{
    close();
    m_deviceName = deviceName;
    m_ownedLines = std::move(lines);
    m_lines = m_ownedLines.get();
    // Null lines leave the port closed but with the device name set.
    if (!m_lines)
        return;
    // The device sees standby for a whole state before the first bit.
    enterStandby(*m_lines);
    // Standby is held only if the lines took it; otherwise checkLines has already released them.
    if (checkLines())
        m_pacer.holdState();
    Q_EMIT stateChanged();
}

void FireCrackerPort::relayTo(FrameRelay &relay, const QString &deviceName)
{
    close();
    m_deviceName = deviceName;
    m_relay = &relay;
    Q_EMIT stateChanged();
}

bool FireCrackerPort::checkLines()
{
    const QString failure = m_lines->failure();
    if (failure.isEmpty())
        return true;
    const QString reason = tr("the control lines RTS and DTR cannot be set (%1)").arg(failure);
    // The reason is prefixed with the device name when one is known, for example "/dev/ttyS0: the
    // control lines ...".
    m_lineFailure = m_deviceName.isEmpty() ? reason : m_deviceName + QStringLiteral(": ") + reason;
    // Nothing more goes to a device that does not follow, and it is free for
    // whoever tries it next.
    releaseLines();
    return false;
}

SimulatedFireCracker *FireCrackerPort::simulated()
{
    // Returns the simulator only while it is the active output.
    return m_lines == &m_simulator ? &m_simulator : nullptr;
}

void FireCrackerPort::sendBits(QStringView bits)
{
    deliver(Transmission::Frame, bits);
}

void FireCrackerPort::sendDataBits(QStringView dataBits)
{
    deliver(Transmission::Command, dataBits);
}

void FireCrackerPort::sendWake()
{
    deliver(Transmission::Frame, WakePattern);
}

void FireCrackerPort::frmReturn()
{
    deliver(Transmission::ReturnPair, ReturnPattern);
}

void FireCrackerPort::deliver(Transmission kind, QStringView bits)
{
    // m_sending is set while transmit runs. A call made from inside it, such as a simulated
    // device's slot, is queued and sent after the outer send in arrival order.
    if (m_sending) {
        // A slot of the simulated device sends while a frame is on the lines:
        // its frames would cut into that one, so they follow the send under way.
        m_deferred.append({kind, bits.toString()});
        return;
    }
    m_sending = true;
    transmit(kind, bits);
    m_sending = false;
    while (!m_deferred.isEmpty()) {
        const Deferred next = m_deferred.takeFirst();
        // Each queued send goes through deliver again, so it too runs with m_sending set. Anything
        // it queues is appended to the same list and drained by this loop.
        deliver(next.kind, next.bits);
    }
}

void FireCrackerPort::transmit(Transmission kind, QStringView bits)
{
    // With a relay, only commands go on; frames, wake and return pairs are dropped.
    if (m_relay) {
        if (kind == Transmission::Command)
            relayCommand(bits);
        return;
    }
    switch (kind) {
    case Transmission::Frame:
        sendFrame(bits);
        return;
    case Transmission::Command:
        sendCommand(bits);
        return;
    case Transmission::ReturnPair:
        sendFrame(bits);
        m_waiter.sleepMs(kReturnPauseMs);
        sendFrame(bits);
        return;
    }
}

void FireCrackerPort::sendCommand(QStringView dataBits)
{
    if (!m_lines)
        return;
    // The frame is built once and sent repeat times.
    const QString frame = X10::frameFromDataBits(dataBits);
    const QString sent = dataBits.toString();
    // A sleep, not a wait: no other handler may send between the copies.
    for (int copy = 0; copy < m_delivery.repeat && m_lines; ++copy) {
        // With repeat 3, copies start at 0 ms, then 550 ms and 550 ms after each frame ends, plus
        // any gap keepGap adds.
        if (copy > 0)
            m_waiter.sleepMs(int(Delivery::TransmissionTime.count()));
        sendFrame(frame);
        // dataBitsSent is emitted once for each copy that left the lines in place.
        if (m_lines)
            Q_EMIT dataBitsSent(sent);
    }
}

void FireCrackerPort::relayCommand(QStringView dataBits)
{
    // relayDataBits returns a reason only on failure. The relay is then detached and the reason
    // kept as m_lineFailure.
    if (const std::optional<QString> failure = m_relay->relayDataBits(dataBits))
        dropRelay(*failure);
}

void FireCrackerPort::dropRelay(const QString &why)
{
    if (!m_relay)
        return;
    m_relay = nullptr;
    m_lineFailure = why;
    Q_EMIT stateChanged();
}

void FireCrackerPort::sendFrame(QStringView bits)
{
    if (!m_lines)
        return;
    keepGap();
    ::sendBits(bits, *m_lines, m_pacer);
    // The end time is recorded even when the lines failed, so keepGap measures from the last frame
    // that went out.
    m_lastFrameEnd = std::chrono::steady_clock::now();
    if (checkLines())
        return;
    // checkLines has already released the lines and set m_lineFailure. Listeners see the new state
    // first, then the reason.
    Q_EMIT stateChanged();
    Q_EMIT lineChangeFailed(m_lineFailure);
}

void FireCrackerPort::keepGap()
{
    using namespace std::chrono;
    // Nothing to wait for when no gap is set or no frame has been sent yet.
    if (m_delivery.gap <= milliseconds::zero() || !m_lastFrameEnd)
        return;
    // Rounds up so the gap is never cut short. With a gap of 500 ms and 120.3 ms since the last
    // frame ended, it sleeps ceil(379.7) = 380 ms.
    const auto left = ceil<milliseconds>(m_delivery.gap - (steady_clock::now() - *m_lastFrameEnd));
    if (left > milliseconds::zero())
        m_waiter.sleepMs(int(left.count()));
}
