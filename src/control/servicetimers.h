#pragma once

#include "macros/macroplayer.h"
#include "timers/timercontrol.h"

#include <QString>

class EventSounds;
class ServiceLink;
class SettingsStore;
class TimerLog;
class Waiter;
class X10Sender;

// The timers of the service a window is attached to, as the window works
// them: the master switch is the service's, the log and the status panes
// show the service's as they change, and saved timer files are read again
// by the service. Nothing runs here; a play from the timers window's list
// goes through the window's port, which hands each command to the service.
class ServiceTimers final : public TimerControl
{
    Q_OBJECT

public:
    struct Player
    {
        X10Sender &sender;
        Waiter &waiter;
        EventSounds &sounds;
        const SettingsStore &settings;
    };

    ServiceTimers(ServiceLink &link, TimerLog &log, QString programFolder, const Player &player,
                  bool masterOn, QObject *parent = nullptr);

    bool masterOn() const override { return m_masterOn; }
    void setMasterOn(bool on) override;
    void playFromList(const QString &macroName) override;
    // The service's timers run on after the window.
    void stop() override {}

    // The timer files were saved: the service reads them again.
    void takeUpSavedFiles();

Q_SIGNALS:
    // The service did not do what the window asked; for the user.
    void serviceRefused(const QString &message);

private:
    void showMaster(bool on);

    ServiceLink &m_link;
    TimerLog &m_log;
    QString m_programFolder;
    Player m_player;
    PlayIndicator m_indicator;
    bool m_masterOn;
};
