#pragma once

#include "help/sealablesettings.h"
#include "macros/commandlineplayer.h"
#include "macros/macroplayer.h"
#include "platform/inisettingsstore.h"
#include "sounds/eventsounds.h"
#include "store/databaselocator.h"
#include "timers/timerclock.h"
#include "timers/timerlog.h"
#include "timers/timerstarts.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"

#include <QByteArrayList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class DelayDialog;
class FileAssociation;
class HelpLauncher;
class UninstallWindow;
class SoundSetupWindow;
class DeviceMonitorWindow;
class GroupRecorder;
class GroupRecorderWindow;
class GroupSwitch;
class HubBridge;
class QuickSetupWindow;
class CommandChannel;
class InstanceServer;
class PortCommands;
class MacroRecorder;
class MacroRecorderWindow;
class MainPreferences;
class MainWindow;
class PauseDialog;
class PortSetupWindow;
class RunMacroWindow;
class ServiceLink;
class ServiceTimers;
class TimerControl;
class TimerScheduler;
class TimerStatusWindow;
class TimerTable;
class TimersWindow;
class TrayIcon;
class TrbShutdown;
class UnitPanel;
class SettingsRowKeeper;
class SoundPlayer;
class SplashWindow;
class TrbDatabase;
class UserMessages;

// TRB from start to end: locates the database, shows the splash, loads the
// main window when the splash closes, and owns every window and service of
// the run.
class TrbApplication final : public QObject
{
    Q_OBJECT

public:
    struct Environment
    {
        QString programFolder;
        UserMessages &messages;
        DatabasePrompt &databasePrompt;
        SoundPlayer &soundPlayer;
        // Whether a notification area exists; empty asks the desktop.
        std::function<bool()> trayAvailable = {};
        // The macro TRB was started with, as an absolute path in the bytes
        // the system knows it by; empty for none.
        QByteArray macroArgument = {};
        // The time of day the timers read; empty for the system's clock.
        TimerClock *timerClock = nullptr;
        // The hand-over server main made listen before anything else; null
        // makes TRB listen itself at the start.
        InstanceServer *instanceServer = nullptr;
        // The service this window is attached to, which owns the port and
        // runs the timers; null when this TRB owns them itself.
        ServiceLink *service = nullptr;
    };

    explicit TrbApplication(const Environment &environment, QObject *parent = nullptr);
    ~TrbApplication() override;
    Q_DISABLE_COPY_MOVE(TrbApplication)

    // The start routine; the main window follows when the splash closes.
    // Macros handed over before then are played in their order once TRB is
    // ready, after the one it was started with.
    void start();

    SplashWindow *splash() const { return m_splash.get(); }
    MainWindow *mainWindow() const { return m_main.get(); }
    // The state the main window shows; there from its loading on.
    UnitPanel &unitPanel() { return *m_unitPanel; }
    MainPreferences &preferences() { return *m_preferences; }
    TrayIcon &tray() { return *m_tray; }
    DeviceMonitorWindow *monitor() const { return m_monitor.get(); }
    HelpLauncher &help() { return *m_help; }
    // Built on first use, once the main window is loaded; null before.
    MacroRecorderWindow *recorderWindow();
    GroupRecorderWindow *groupRecorderWindow();
    PortSetupWindow *portSetup();
    RunMacroWindow *runMacroWindow();
    DelayDialog *delayDialog();
    QuickSetupWindow *quickSetup();
    SoundSetupWindow *soundSetup();
    UninstallWindow *uninstallWindow();
    // Built on first use.
    TimersWindow &timersWindow();
    TimerStatusWindow &timerStatus();
    // Null while attached to the service, whose timers run there.
    TimerScheduler *scheduler() const { return m_scheduler.get(); }
    // The timers the windows work: this TRB's own or the service's.
    TimerControl &timerControl();
    const TimerLog &timerLog() const { return m_timerLog; }
    // Plays a macro handed over from the command line or a later TRB, found
    // by the bytes of its path.
    void playHandedOver(const QByteArray &path);
    FireCrackerPort &port() { return m_port; }
    // What the macro players of this run send through and show on.
    PlayerContext playerContext();
    SettingsStore &settings() { return m_settings; }
    // Ends TRB as its Exit does, storing what Exit stores; before the main
    // window is built there is nothing to store, and TRB just quits.
    void end();

Q_SIGNALS:
    // The main window is loaded and shown (or hidden in the tray).
    void started();
    // The service this window was attached to ended, and the user wants this
    // TRB to own the port: once TRB has ended as Exit ends it, TRB starts anew.
    void takeOverRequested();

private:
    void echoSimulatedCommands();
    void receiveHandOver(const QByteArray &path);
    void becomeReady();
    void splashClosed();
    // Builds and loads the main window without showing it; once.
    void buildMainWindow();
    // Built, with what comes before it shows: the monitor, waiting macros.
    void loadMainWindow();
    void askForPortAndStart();
    void openDatabase();
    void buildMainState();
    // The windows the main window opens itself follow the tooltip preference.
    void applyTooltips(bool on);
    void showPortSetup();
    void showMonitor();
    void closeOtherWindows();
    void showRunMacroWindow();
    void buildMacroRecorder();
    void buildTimers();
    void buildGroups();
    void buildHelpAndSounds();
    void openHelp(const QString &page);
    void delayedGroup(int index);
    void playFromRunWindow(const QString &path);
    // Tells the user, once, that a macro played from a window or handed over stopped short.
    void tellPlayFailure(const QString &path, const PlayOutcome &outcome);
    void focusMainWindow();
    bool attached() const { return m_environment.service != nullptr; }
    void attachToService();
    void serviceEnded(const QString &why);
    void offerTakeOver(QString text);
    void startHub();

    Environment m_environment;
    IniSettingsStore m_iniSettings;
    // Sealed once the user deleted the settings, so none come back at exit.
    SealableSettings m_settings{m_iniSettings};
    DatabaseLocation m_location;
    std::unique_ptr<TrbDatabase> m_database;
    std::unique_ptr<SettingsRowKeeper> m_row;
    HoldTimePacer m_pacer;
    EventLoopWaiter m_waiter;
    FireCrackerPort m_port;
    EventSounds m_sounds;
    // The light of the macros played from the windows and handed over.
    PlayIndicator m_playIndicator;
    std::unique_ptr<InstanceServer> m_ownInstanceServer;
    InstanceServer *m_instanceServer;
    std::unique_ptr<PortCommands> m_portCommands;
    std::unique_ptr<CommandChannel> m_channel;
    // Hand-overs waiting until TRB is ready, in their order.
    QByteArrayList m_pendingHandOvers;
    bool m_ready = false;
    std::unique_ptr<UnitPanel> m_unitPanel;
    std::unique_ptr<MainPreferences> m_preferences;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<TrbShutdown> m_shutdown;
    std::unique_ptr<MainWindow> m_main;
    enum class MainBuild { NotStarted, Building, Built };
    MainBuild m_mainBuild = MainBuild::NotStarted;
    bool m_splashClosedWhileBuilding = false;
    std::unique_ptr<PauseDialog> m_pauseDialog;
    std::unique_ptr<MacroRecorder> m_macroRecorder;
    std::unique_ptr<MacroRecorderWindow> m_recorder;
    // Where the recorders open until the user moves them.
    QPoint m_recordersHome;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<PortSetupWindow> m_portSetup;
    std::unique_ptr<DeviceMonitorWindow> m_monitor;
    std::unique_ptr<RunMacroWindow> m_runMacro;
    std::unique_ptr<GroupSwitch> m_groupSwitch;
    std::unique_ptr<GroupRecorder> m_groupRecorder;
    std::unique_ptr<GroupRecorderWindow> m_groupRecorderWindow;
    std::unique_ptr<DelayDialog> m_delayDialog;
    std::unique_ptr<QuickSetupWindow> m_quickSetup;
    std::unique_ptr<HelpLauncher> m_help;
    std::unique_ptr<SoundSetupWindow> m_soundSetup;
    std::unique_ptr<FileAssociation> m_association;
    std::unique_ptr<UninstallWindow> m_uninstall;
    SystemTimerClock m_systemClock;
    TimerClock &m_timerClock;
    TimerLog m_timerLog;
    TimerStarts m_timerStarts{m_settings};
    std::unique_ptr<TimerTable> m_timerTable;
    std::unique_ptr<TimerScheduler> m_scheduler;
    std::unique_ptr<ServiceTimers> m_serviceTimers;
    std::unique_ptr<HubBridge> m_hub;
    bool m_serviceEndTold = false;
    std::unique_ptr<TimerStatusWindow> m_timerStatus;
    std::unique_ptr<TimersWindow> m_timers;
};
