#pragma once

#include "macros/macroplayer.h"
#include "platform/inisettingsstore.h"
#include "platform/singleinstance.h"
#include "sounds/eventsounds.h"
#include "sounds/silentsoundplayer.h"
#include "timers/timerclock.h"
#include "timers/timerlog.h"
#include "timers/timerstarts.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"

#include <QObject>
#include <QString>
#include <QTextStream>

#include <memory>
#include <optional>

class CommandChannel;
class HubBridge;
class MainPreferences;
class PortCommands;
class SettingsRowKeeper;
class TimerReload;
class TimerScheduler;
class TimerTable;
class TrbDatabase;

// TRB without a window: the owner of the port and the timers on a box with
// no display. It starts as TRB's window does but asks nothing: whatever it
// cannot use as it finds it ends the start with a message, and the window is
// where the user mends it. What it does goes to standard output, a line each.
class ServiceApplication final : public QObject
{
    Q_OBJECT

public:
    enum Exit { Ok = 0, Failed = 1, PortFailed = 3 };

    struct Options
    {
        // The port to open instead of the one set up in TRB.
        std::optional<QString> port;
        // The time of day the timers read; null for the system's clock.
        TimerClock *timerClock = nullptr;
    };

    ServiceApplication(const Options &options, QTextStream &out, QTextStream &err, QObject *parent = nullptr);
    ~ServiceApplication() override;
    Q_DISABLE_COPY_MOVE(ServiceApplication)

    // Takes TRB's place for this user, opens the program folder, the
    // database and the port, and starts the timers. The exit code when it
    // cannot run; nothing when it runs.
    std::optional<int> start();
    // The clean end, whatever is under way: the timers stop for good, a
    // macro that is playing sends nothing more, the lines stay in standby,
    // the timer log is saved as TRB's Exit saves it. Then the event loop
    // ends with the exit code.
    void end(const QString &why, int exitCode = Ok);

private:
    PlayerContext playerContext();
    int fail(int exitCode, const QString &message);
    void say(const QString &line);
    std::optional<int> openDatabase();
    std::optional<int> openPort();
    void startTimers();
    void startHub();
    void playHandedOver(const QByteArray &path);

    Options m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    IniSettingsStore m_settings;
    InstanceServer m_instances{m_settings};
    QString m_programFolder;
    std::unique_ptr<TrbDatabase> m_database;
    std::unique_ptr<SettingsRowKeeper> m_row;
    HoldTimePacer m_pacer;
    EventLoopWaiter m_waiter;
    FireCrackerPort m_port;
    SilentSoundPlayer m_silence;
    EventSounds m_sounds;
    std::unique_ptr<MainPreferences> m_preferences;
    SystemTimerClock m_systemClock;
    TimerClock &m_clock;
    TimerLog m_timerLog;
    TimerStarts m_timerStarts{m_settings};
    std::unique_ptr<TimerTable> m_timerTable;
    std::unique_ptr<TimerScheduler> m_scheduler;
    std::unique_ptr<TimerReload> m_timerReload;
    std::unique_ptr<PortCommands> m_commands;
    std::unique_ptr<CommandChannel> m_channel;
    std::unique_ptr<HubBridge> m_hub;
    bool m_ended = false;
};
