#pragma once

#include "simulatedfirecracker.h"
#include "x10sender.h"

#include <QSerialPort>
#include <QString>

#include <memory>

class ControlLines;
class LinePacer;
class Waiter;

// The one port through which TRB talks to the FireCracker: a real serial port
// chosen by COM number or device path, or the simulated device ("sim").
class FireCrackerPort final : public X10Sender
{
public:
    static inline const QString WakePattern = QStringLiteral("1000000000000000000000001");
    static inline const QString ReturnPattern = QStringLiteral("10000000000000000000000000000001");
    static inline const QString NotSetUp = QStringLiteral("99");
    static inline const QString SimulatedName = QStringLiteral("sim");

    FireCrackerPort(LinePacer &pacer, Waiter &waiter);
    ~FireCrackerPort() override;

    // Closes the current port and opens the one the text names: empty means
    // port 1, a number n is /dev/ttyS{n-1}, a path is taken as it stands. On
    // failure the port stays closed and failureMessage() says why.
    bool open(const QString &portText);
    void close();
    // Takes over already opened lines, as open() does; for tests and tools.
    void attach(std::unique_ptr<ControlLines> lines);

    bool isOpen() const { return m_lines != nullptr; }
    QString failureMessage() const { return m_failureMessage; }
    // The simulated device while it is the open port, else null.
    SimulatedFireCracker *simulated();
    // The one simulated device of the run: its modules keep their state while
    // the port is switched to a real device and back.
    SimulatedFireCracker &simulator() { return m_simulator; }

    // Sending on a closed port does nothing and reports nothing.
    void sendBits(QStringView bits);
    void sendDataBits(QStringView dataBits) override;
    void sendWake() override;
    void frmReturn() override;
    void sendReturnPattern() override { sendBits(ReturnPattern); }

    static QString devicePathFor(const QString &portText);
    // What the user reads when the port cannot be opened, the system's reason on its last line.
    static QString openFailureMessage(const QString &portText, const QString &devicePath,
                                      QSerialPort::SerialPortError error, const QString &errorString);

private:
    LinePacer &m_pacer;
    Waiter &m_waiter;
    SimulatedFireCracker m_simulator;
    std::unique_ptr<ControlLines> m_ownedLines;
    ControlLines *m_lines = nullptr;
    QString m_failureMessage;
};
