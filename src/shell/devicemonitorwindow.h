#pragma once

#include <QWidget>

#include <array>

class FireCrackerPort;
class QComboBox;
class QLabel;
class QListWidget;
class SimulatedFireCracker;
struct DecodedCommand;

// frmMonitor: what the simulated FireCracker received, frame by frame, and
// the on/off state of the sixteen modules of one house code; above them, the
// port TRB sends through and whether it still answers.
class DeviceMonitorWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceMonitorWindow(FireCrackerPort &port, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DeviceMonitorWindow)

    int house() const;

private:
    void addRow(const QString &text);
    void showCommand(const DecodedCommand &command);
    void showMalformed(const QString &bits, const QString &reason);
    void showUnit(int houseIndex, int unit, bool on);
    void showHouse();
    void showPortState();

    FireCrackerPort &m_port;
    SimulatedFireCracker &m_device;
    QLabel *m_portState = nullptr;
    QListWidget *m_received = nullptr;
    QComboBox *m_house = nullptr;
    std::array<QLabel *, 16> m_units{};
};
