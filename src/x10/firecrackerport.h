#pragma once

#include "x10/delivery.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10sender.h"

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class ControlLines;
class FrameRelay;
class LinePacer;
class Waiter;

// The one port through which TRB talks to the FireCracker: a real serial port
// chosen by COM number or device path, or the simulated device ("sim").
// Sends have no failure path to their callers, but the port notices when its
// lines stop following: it sends nothing more until it is opened again, says
// why, and signals the change.
// Frames never interleave: the port waits between frames and copies with
// blocking sleeps, and a send asked for while a frame is on the lines (from a
// slot of the simulated device) goes out after the send under way.
class FireCrackerPort final : public QObject, public X10Sender
{
    Q_OBJECT

public:
    static inline const QString WakePattern = QStringLiteral("1000000000000000000000001");
    static inline const QString ReturnPattern = QStringLiteral("10000000000000000000000000000001");
    static inline const QString NotSetUp = QStringLiteral("99");
    static inline const QString SimulatedName = QStringLiteral("sim");

    FireCrackerPort(LinePacer &pacer, Waiter &waiter);
    ~FireCrackerPort() override;

    // Closes the current port and opens the one the text names: empty means
    // port 1, a number n is /dev/ttyS{n-1}, a path is taken as it stands. On
    // failure, also when its lines cannot be raised, the port stays closed and
    // failureMessage() says why.
    bool open(const QString &portText);
    void close();
    // Takes over already opened lines, as open() does; for tests and tools.
    // The device name goes into what the port says of them.
    void attach(std::unique_ptr<ControlLines> lines, const QString &deviceName = {});

    // Commands go to the process that owns the device, frame by frame; the
    // patterns around them stay with that owner. Open until closed or the
    // relay fails, which makes it a failed port without lineChangeFailed:
    // the relay tells its own owner.
    void relayTo(FrameRelay &relay, const QString &deviceName);
    bool relayed() const { return m_relay != nullptr; }
    // The relay's owner is gone: a failed port from now on, as when a
    // relayed command fails.
    void dropRelay(const QString &why);

    bool isOpen() const { return m_lines != nullptr || m_relay != nullptr; }
    QString failureMessage() const { return m_failureMessage; }
    // The device the port was last opened on: a path, or "sim".
    QString deviceName() const { return m_deviceName; }
    // Set from the first line change that fails until the port is opened
    // again: the device and the system's reason.
    QString lineFailure() const { return m_lineFailure; }
    bool linesFailed() const { return !m_lineFailure.isEmpty(); }
    // The simulated device while it is the open port, else null.
    SimulatedFireCracker *simulated();
    // The one simulated device of the run: its modules keep their state while
    // the port is switched to a real device and back.
    SimulatedFireCracker &simulator() { return m_simulator; }

    // Copies of each command and the gap between frames; one copy and no gap
    // until set.
    void setDelivery(const Delivery &delivery) { m_delivery = delivery; }
    const Delivery &delivery() const { return m_delivery; }

    // Sending on a closed port does nothing and reports nothing.
    void sendBits(QStringView bits);
    // The command's frame as many times as the delivery says, the device's
    // transmission time between the copies.
    void sendDataBits(QStringView dataBits) override;
    void sendWake() override;
    void frmReturn() override;
    void sendReturnPattern() override { sendBits(ReturnPattern); }

    static QString devicePathFor(const QString &portText);
    // What the user reads when the port cannot be opened, the system's reason on its last line.
    static QString openFailureMessage(const QString &portText, const QString &devicePath,
                                      QSerialPort::SerialPortError error, const QString &errorString);

Q_SIGNALS:
    // Lines that worked stopped following while sending; emitted once, the
    // port is closed by then. Opening fails instead when its lines never work.
    void lineChangeFailed(const QString &failure);
    // Opened, closed, or its lines failed.
    void stateChanged();
    // A frame with these data bits went out on the open port.
    void dataBitsSent(const QString &dataBits);

private:
    enum class Transmission { Frame, Command, ReturnPair };
    struct Deferred
    {
        Transmission kind;
        QString bits;
    };

    void deliver(Transmission kind, QStringView bits);
    void transmit(Transmission kind, QStringView bits);
    void sendCommand(QStringView dataBits);
    void relayCommand(QStringView dataBits);
    void sendFrame(QStringView bits);
    void keepGap();
    // True when the lines took every change so far.
    bool checkLines();
    void releaseLines();

    LinePacer &m_pacer;
    Waiter &m_waiter;
    SimulatedFireCracker m_simulator;
    std::unique_ptr<ControlLines> m_ownedLines;
    ControlLines *m_lines = nullptr;
    FrameRelay *m_relay = nullptr;
    QString m_deviceName;
    QString m_failureMessage;
    QString m_lineFailure;
    Delivery m_delivery;
    std::optional<std::chrono::steady_clock::time_point> m_lastFrameEnd;
    bool m_sending = false;
    QList<Deferred> m_deferred;
};
