#pragma once

#include "panel/portsetup.h"

#include <QDialog>

#include <functional>

class FireCrackerPort;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SettingsRowKeeper;
class UserMessages;

// frmSetup: chooses the FireCracker's serial port and tries it at once. Apply
// stores the port text in the settings row and reopens the port, so the user
// can test it from the unit panel while the window stays open.
class PortSetupWindow final : public QDialog
{
    Q_OBJECT

public:
    // The system locations of the serial devices present.
    using DeviceLister = std::function<QStringList()>;

    PortSetupWindow(FireCrackerPort &port, SettingsRowKeeper &keeper, UserMessages &messages,
                    QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PortSetupWindow)

    void setDeviceLister(DeviceLister lister);
    static QStringList presentDevices();

    // Chooses the option of the stored port text and shows the window.
    void openFromMenu();
    // Stores the chosen port text and reopens the port; true when it opened.
    bool apply();

Q_SIGNALS:
    // The window was closed, by Ok, Cancel, Esc or its close box.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildExtraOptions();
    void choose(int option);
    void showState();
    void showCurrentPort();
    void fitSize();

    FireCrackerPort &m_port;
    SettingsRowKeeper &m_keeper;
    UserMessages &m_messages;
    DeviceLister m_deviceLister;
    bool m_devicesListed = false;
    PortSetup m_setup;
    QButtonGroup *m_options = nullptr;
    QVBoxLayout *m_extraLayout = nullptr;
    QLineEdit *m_otherBox = nullptr;
    QLabel *m_currentPort = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
