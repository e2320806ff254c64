/*
 * Runs TRB with its windows. The constructor either attaches to a running service and relays every
 * command to it, or owns the port and serves scripts through the instance socket. start claims
 * that socket, shows the splash and, after the splash's first paint, opens the database and builds
 * the main window. splashClosed then shows the window or sends it to the tray, starts the hub
 * bridge and plays queued hand-overs. Most other windows are built on first request by accessors
 * that return null until the main window exists, and closeOtherWindows ends everything in a fixed
 * order, closing the port last.
 */
#include "trbapplication.h"

#include "bridge/hubbridge.h"
#include "control/commandchannel.h"
#include "control/portcommands.h"
#include "control/servicelink.h"
#include "control/servicetimers.h"
#include "groups/grouprecorder.h"
#include "groups/groupswitch.h"
#include "groups/gui/delaydialog.h"
#include "groups/gui/grouprecorderwindow.h"
#include "groups/gui/quicksetupwindow.h"
#include "help/gui/helplauncher.h"
#include "help/gui/uninstallwindow.h"
#include "macros/gui/macrorecorderwindow.h"
#include "macros/gui/pausedialog.h"
#include "macros/gui/runmacrowindow.h"
#include "macros/macrorecorder.h"
#include "panel/mainpreferences.h"
#include "panel/unitpanel.h"
#include "platform/fileassociation.h"
#include "platform/filebyname.h"
#include "platform/gui/firstpaint.h"
#include "platform/gui/startupprobe.h"
#include "platform/gui/textprinting.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/visibilitywatch.h"
#include "platform/localsocket.h"
#include "platform/singleinstance.h"
#include "shell/devicemonitorwindow.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/portsetupwindow.h"
#include "shell/splashwindow.h"
#include "shell/trayicon.h"
#include "shell/trbshutdown.h"
#include "sounds/gui/soundsetupwindow.h"
#include "store/quickbuttonsettings.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/timerfiles.h"
#include "timers/timerscheduler.h"
#include "timers/timertable.h"
#include "x10/delivery.h"
#include "x10/monitortext.h"

#include <QApplication>
#include <QProcess>
#include <QTextStream>
#include <QTime>

#include <utility>

namespace {

// Where a window is not painted (minimized, say), start-up goes on regardless.
constexpr int kSplashPaintFallbackMs = 100;
// This wait is used before asking for a port, when the freshly shown main window may not paint.
constexpr int kMainPaintFallbackMs = 500;

} // namespace

// m_pacer reads its hold time from m_settings, and m_port takes the pacer and m_waiter, so those
// members must be constructed before them.
TrbApplication::TrbApplication(const Environment &environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_pacer(HoldTimePacer::holdTimeFrom(m_settings))
    , m_port(m_pacer, m_waiter)
    , m_sounds(TrbSounds, m_settings, environment.soundPlayer, environment.programFolder)
    , m_instanceServer(environment.instanceServer)
    , m_timerClock(environment.timerClock ? *environment.timerClock : m_systemClock)
{
    // Delivery is set before the early return, so it applies to attached windows too.
    m_port.setDelivery(Delivery::fromSettings(m_settings));
    if (attached()) {
        // The service takes the user's scripts; this window is one of them.
        attachToService();
        return;
    }
    // A server passed in the environment is used as it is. Otherwise one is made and owned here,
    // and m_instanceServer points at whichever is used.
    if (!m_instanceServer) {
        m_ownInstanceServer = std::make_unique<InstanceServer>(m_settings);
        m_instanceServer = m_ownInstanceServer.get();
    }
    // Scripts, cron and later TRBs reach this one through its socket.
    m_portCommands = std::make_unique<PortCommands>(m_port, [this] { return playerContext(); },
                                                    m_environment.programFolder);
    m_channel = std::make_unique<CommandChannel>(*m_portCommands, m_timerLog, QStringLiteral("window"));
    // Each connection to the instance socket is served by the channel.
    connect(m_instanceServer, &InstanceServer::connected, m_channel.get(), &CommandChannel::serve);
    connect(m_channel.get(), &CommandChannel::queued, this, [this](const QByteArray &path) {
        // An empty path carries no hand-over and is ignored.
        if (!path.isEmpty())
            receiveHandOver(path);
    });
}

TrbApplication::~TrbApplication() = default;

void TrbApplication::attachToService()
{
    // This is called only from the constructor, once attached() holds, and the service pointer is
    // used without a check.
    ServiceLink &service = *m_environment.service;
    // Every command of this window goes to the service, which owns the device.
    m_port.relayTo(service, service.initialStatus().port);
    // This window's Virtual FireCracker shows what the service's device received.
    connect(&service, &ServiceLink::frameSent, this,
            [this](const QString &dataBits) { m_port.simulator().receiveDataBits(dataBits); });
    // Queued: the end is noticed in the middle of a send, which unwinds first.
    connect(&service, &ServiceLink::ended, this, &TrbApplication::serviceEnded, Qt::QueuedConnection);
}

void TrbApplication::serviceEnded(const QString &why)
{
    // std::exchange returns the old flag, so only the first end is reported. Later notices return
    // here.
    if (std::exchange(m_serviceEndTold, true))
        return;
    QString text = why;
    // A relayed command that failed dropped the relay already.
    if (m_port.linesFailed())
        text += QLatin1Char('\n') + tr("The last command was not sent: %1").arg(m_port.lineFailure());
    // The relay is dropped with the bare reason; the extra line about a failed command goes only
    // into the question.
    m_port.dropRelay(why);
    offerTakeOver(text);
}

void TrbApplication::offerTakeOver(QString text)
{
    text += QStringLiteral("\n\n")
            + tr("This window sends nothing more and its timers are not run. Take over the port and the timers "
                 "here? TRB starts again and owns the port as it does without the service.");
    // The question is parented to the main window only while that window is shown; otherwise it
    // opens as a top-level box.
    QWidget *parent = m_main && m_main->isVisible() ? m_main.get() : nullptr;
    // Only a Yes answer emits takeOverRequested. Any other answer leaves this window relaying
    // nothing.
    if (m_environment.messages.ask(parent, tr("TRB's service ended"), text, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::Yes)
        == QMessageBox::Yes)
        Q_EMIT takeOverRequested();
}

void TrbApplication::echoSimulatedCommands()
{
    // What the simulated FireCracker receives also goes to standard output,
    // for whoever started TRB from a terminal or a script.
    SimulatedFireCracker &device = m_port.simulator();
    // Each row carries the time it was decoded. Qt::endl flushes, so a script reading the output
    // sees each row at once.
    connect(&device, &SimulatedFireCracker::commandDecoded, this, [](const DecodedCommand &command) {
        QTextStream(stdout) << MonitorText::commandRow(QTime::currentTime(), command) << Qt::endl;
    });
    connect(&device, &SimulatedFireCracker::malformedFrame, this, [](const QString &bits, const QString &reason) {
        QTextStream(stdout) << MonitorText::malformedRow(QTime::currentTime(), bits, reason) << Qt::endl;
    });
}

void TrbApplication::start()
{
    // Before anything else: a TRB that is starting already takes hand-overs.
    if (!attached() && !m_instanceServer->isListening()
        && m_instanceServer->listen() == InstanceServer::ListenResult::OtherInstanceRunning) {
        // Another TRB came first: it stays, this one ends.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // The quit is queued, so it takes effect when the event loop runs. Nothing has been shown,
        // and no splash or main window is ever built.
        return;
    }
    // This is wired before the splash, so frames sent during start-up are echoed as well.
    echoSimulatedCommands();
    // The splash needs nothing stored; the database is opened while it shows.
    m_splash = std::make_unique<SplashWindow>(m_settings, m_environment.programFolder, m_environment.messages);
    connect(m_splash.get(), &SplashWindow::startupClosed, this, &TrbApplication::splashClosed);
    m_splash->show();
    // The main window is built while the splash shows, so that when the
    // splash's time is up it only has to be shown.
    afterFirstPaint(m_splash.get(), this, [this] { buildMainWindow(); }, kSplashPaintFallbackMs);
    // Reported after the first-paint hook is installed, so the splash's paint is seen by both.
    StartupProbe::firstWindowShown(m_splash.get());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Torbrisk"));
}

// This runs when the splash's start-up time ends. buildMainWindow calls it again when the splash
// closed mid-build.
void TrbApplication::splashClosed()
{
    // Still building (a question asked meanwhile): finished by the build.
    if (m_mainBuild == MainBuild::Building) {
        // buildMainWindow clears this flag and calls back once it has set MainBuild::Built.
        m_splashClosedWhileBuilding = true;
        return;
    }
    // This builds the window if the paint callback has not done so yet. It also starts the hub and
    // plays hand-overs, which may already show the main window.
    loadMainWindow();
    // With minimize-on-start, the window goes to the tray unless a hand-over already showed it.
    if (m_preferences->minimizeOnStart()) {
        if (!m_main->isVisible())
            m_tray->sendToTray();
    } else if (!m_main->isVisible()) {
        m_main->show();
        m_splash->hide();
        // The port question is asked only when the stored row has no port and the window actually
        // came on screen.
        const bool askForPort = m_row->row().comPort == FireCrackerPort::NotSetUp && m_main->isVisible();
        // After the window is on screen, which the question refers to.
        if (askForPort)
            afterFirstPaint(m_main.get(), this, [this] { askForPortAndStart(); }, kMainPaintFallbackMs);
        // Installed last, its watcher sees the paint first: the probe reports before the question is built.
        StartupProbe::windowShown(m_main.get());
        // started is then emitted by askForPortAndStart, after the question.
        if (askForPort)
            return;
    }
    // This is reached on a minimized start and when the window was already visible. The splash
    // stays if the main window is hidden.
    if (m_main->isVisible())
        m_splash->hide();
    Q_EMIT started();
}

void TrbApplication::askForPortAndStart()
{
    // The notice comes before the setup window, so the user knows why it opens.
    m_environment.messages.inform(m_main.get(),
                                  tr("Please select the communication port where your Firecracker is installed"));
    showPortSetup();
    Q_EMIT started();
}

void TrbApplication::openDatabase()
{
    // A question asked here may outlast the splash: the splash's end waits
    // for the build (see splashClosed).
    m_location = locateDatabase(m_settings, m_environment.programFolder, m_environment.databasePrompt);
    if (!m_location.notice.isEmpty())
        m_environment.messages.inform(nullptr, m_location.notice);
    // With no path, m_database stays null and the row keeper is given null. startHub checks
    // m_row->database() for that case.
    if (!m_location.path.isEmpty())
        m_database = std::make_unique<TrbDatabase>(m_location.path);
    m_row = std::make_unique<SettingsRowKeeper>(m_database.get());
}

void TrbApplication::buildMainState()
{
    m_unitPanel = std::make_unique<UnitPanel>(m_port, m_row->database());
    m_preferences = std::make_unique<MainPreferences>(*m_row, m_sounds);
    // The Timers toggle shows the service's switch, whatever was stored.
    if (attached())
        m_preferences->setTimersOn(m_environment.service->initialStatus().timersOn);
    m_tray = std::make_unique<TrayIcon>(*m_preferences, m_sounds, m_environment.trayAvailable);
}

void TrbApplication::buildMainWindow()
{
    // The splash's paint callback and loadMainWindow both call this method. Whichever comes first
    // builds, and the other returns here.
    if (m_mainBuild != MainBuild::NotStarted)
        return;
    // This is set before anything can ask a question, so a splash that closes meanwhile is only
    // recorded by splashClosed.
    m_mainBuild = MainBuild::Building;
    openDatabase();
    buildMainState();
    const TrbServices services{m_settings, *m_row, m_port, m_sounds, m_environment.messages,
                               m_environment.programFolder};
    const MainState state{*m_unitPanel, *m_preferences, *m_tray};
    m_main = std::make_unique<MainWindow>(services, state);
    m_shutdown = std::make_unique<TrbShutdown>(services, state);
    // Closing the main window runs the shut-down, which asks this object to close the others
    // through closingWindows.
    connect(m_main.get(), &MainWindow::closing, m_shutdown.get(), &TrbShutdown::run);
    connect(m_shutdown.get(), &TrbShutdown::closingWindows, this, &TrbApplication::closeOtherWindows);
    connect(m_main.get(), &MainWindow::portSetupRequested, this, &TrbApplication::showPortSetup);
    connect(m_main.get(), &MainWindow::monitorRequested, this, &TrbApplication::showMonitor);
    connect(m_main.get(), &MainWindow::aboutRequested, m_splash.get(), &SplashWindow::showAsAbout);
    connect(m_main.get(), &MainWindow::runMacroRequested, this, &TrbApplication::showRunMacroWindow);
    connect(m_main->menu().toolTips, &QAction::triggered, this, &TrbApplication::applyTooltips);
    // The windows the menu opens are built when first asked for, which keeps start-up light.
    connect(m_main->menu().uninstall, &QAction::triggered, this, [this] { uninstallWindow()->openFresh(); });
    // Help is built first, since later wiring and openHelp use m_help.
    buildHelpAndSounds();
    buildMacroRecorder();
    buildGroups();
    // Before the main window loads: loading sets its Timers toggle, which drives the master switch.
    buildTimers();
    m_main->load();
    // Until the user moves them, the recorders open below the main window,
    // whose unit buttons they record.
    m_recordersHome = m_main->frameGeometry().bottomLeft() + QPoint(0, 12);
    m_mainBuild = MainBuild::Built;
    // The flag is cleared before splashClosed runs, so that call is made once.
    if (std::exchange(m_splashClosedWhileBuilding, false))
        splashClosed();
}

void TrbApplication::loadMainWindow()
{
    buildMainWindow();
    // The monitor opens by itself when the port is the simulator, either directly or through a
    // service whose device is the simulated one.
    if (m_port.simulated() || (m_port.relayed() && m_port.deviceName() == FireCrackerPort::SimulatedName))
        showMonitor();
    startHub();
    // This comes last, so hand-overs play once the window, the monitor and the hub exist.
    becomeReady();
}

// Windows not built yet take the preference when they are.
void TrbApplication::applyTooltips(bool on)
{
    // Null entries are skipped. The help viewer is told directly below, since it is not a widget
    // here.
    for (QWidget *window : std::initializer_list<QWidget *>{
             m_recorder.get(), m_groupRecorderWindow.get(), m_portSetup.get(), m_runMacro.get(), m_delayDialog.get(),
             m_quickSetup.get(), m_soundSetup.get(), m_timers.get()}) {
        if (window)
            Tooltips::apply(window, on);
    }
    m_help->setTooltipsOn(on);
}

PortSetupWindow *TrbApplication::portSetup()
{
    // Returns null until the main window exists. The first call builds the window with the main
    // window as parent and the current tooltip choice.
    if (!m_portSetup && m_main) {
        m_portSetup = std::make_unique<PortSetupWindow>(m_port, *m_row, m_environment.messages, m_main.get());
        connect(m_portSetup.get(), &PortSetupWindow::closed, this, &TrbApplication::focusMainWindow);
        Tooltips::apply(m_portSetup.get(), m_preferences->tooltipsOn());
    }
    return m_portSetup.get();
}

RunMacroWindow *TrbApplication::runMacroWindow()
{
    // This is built the same way as portSetup, parented to the main window.
    if (!m_runMacro && m_main) {
        m_runMacro = std::make_unique<RunMacroWindow>(m_environment.programFolder, m_main.get());
        connect(m_runMacro.get(), &RunMacroWindow::playRequested, this, &TrbApplication::playFromRunWindow);
        connect(m_runMacro.get(), &RunMacroWindow::focusMainWindow, this, &TrbApplication::focusMainWindow);
        Tooltips::apply(m_runMacro.get(), m_preferences->tooltipsOn());
    }
    return m_runMacro.get();
}

void TrbApplication::startHub()
{
    // The owner of the port runs the bridge; an attached window leaves it to the service.
    if (attached() || !m_row->database() || m_hub)
        return;
    // Reached only when this process owns the port, a database exists and no bridge was made yet,
    // so a second call adds no second bridge.
    m_hub = std::make_unique<HubBridge>(
        HubBridge::Sources{m_port, m_waiter, *m_row->database(), m_environment.programFolder});
    connect(m_hub.get(), &HubBridge::logged, this,
            [](const QString &line) { QTextStream(stdout) << line << Qt::endl; });
    QString problem;
    // On failure the problem is shown once and m_hub stays set, so later calls return at the check
    // above.
    if (!m_hub->start(HubSettings::read(m_settings, QCoreApplication::applicationVersion()), &problem))
        m_environment.messages.inform(m_main.get(), tr("The bridge to the home hub (MQTT) stays off:\n%1").arg(problem));
}

void TrbApplication::receiveHandOver(const QByteArray &path)
{
    // Before becomeReady, paths are queued; after it, each one plays at once.
    if (m_ready)
        playHandedOver(path);
    else
        m_pendingHandOvers.append(path);
}

void TrbApplication::becomeReady()
{
    // The macro TRB was started with first, then those handed over meanwhile,
    // each once, in the order they came; more may come while they play.
    if (!m_environment.macroArgument.isEmpty()) {
        m_splash->hide();
        playHandedOver(m_environment.macroArgument);
        // One second's wait follows the start-up macro before the queued hand-overs play.
        m_waiter.waitSeconds(1);
    }
    // takeFirst keeps arrival order. m_ready is set only after the queue is empty, so no path is
    // left in it.
    while (!m_pendingHandOvers.isEmpty())
        playHandedOver(m_pendingHandOvers.takeFirst());
    m_ready = true;
}

// A fresh context is built on each call. Its pointers are to members, so they stay valid for this
// object's life.
PlayerContext TrbApplication::playerContext()
{
    // The timers window's "Sound on each command in macro" box keeps its state in the settings.
    return PlayerContext{m_port, m_waiter, &m_playIndicator, &m_sounds, &m_settings};
}

void TrbApplication::buildMacroRecorder()
{
    // A lit play indicator is shown on the main window.
    connect(&m_playIndicator, &PlayIndicator::lit, m_main.get(), &MainWindow::showIndicator);
    m_pauseDialog = std::make_unique<PauseDialog>(m_environment.messages);
    m_macroRecorder = std::make_unique<MacroRecorder>(*m_pauseDialog);
    // Direct: while recording, the pause question comes before Dim's frame goes out.
    connect(m_unitPanel.get(), &UnitPanel::recorderCommandTextChanged, m_macroRecorder.get(),
            &MacroRecorder::commandTextChanged);
    // The window is built on first request; here m_main exists, so recorderWindow() does not
    // return null.
    connect(m_main.get(), &MainWindow::macroRecorderRequested, this, [this] { recorderWindow()->open(); });
}

MacroRecorderWindow *TrbApplication::recorderWindow()
{
    // Returns null before the main window exists; once built, the same window is returned each
    // time.
    if (m_recorder || !m_main)
        return m_recorder.get();
    // Quillmark beside this program.
    const QString editorPath = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark");
    m_recorder = std::make_unique<MacroRecorderWindow>(
        *m_macroRecorder, RecorderWindowServices{playerContext(), m_sounds, m_settings, m_environment.messages,
                                                 m_environment.programFolder, editorPath});
    connect(m_recorder.get(), &MacroRecorderWindow::showMainWindowRequested, this, [this] {
        m_tray->showWindow();
    });
    connect(m_recorder.get(), &MacroRecorderWindow::focusMainWindowRequested, this, &TrbApplication::focusMainWindow);
    connect(m_recorder.get(), &MacroRecorderWindow::flashOffRequested, m_main.get(), &MainWindow::flashOff);
    connect(m_recorder.get(), &MacroRecorderWindow::recorderTextResetRequested, m_unitPanel.get(),
            &UnitPanel::resetRecorderText);
    connect(m_recorder.get(), &MacroRecorderWindow::helpRequested, this, &TrbApplication::openHelp);
    // The editor starts detached, with no arguments and the program folder as its working
    // directory, so it runs independently of TRB.
    connect(m_recorder.get(), &MacroRecorderWindow::editorRequested, this,
            [this, editorPath] { QProcess::startDetached(editorPath, {}, m_environment.programFolder); });
    // New recorder windows open at the point below the main window that buildMainWindow computed.
    m_recorder->move(m_recordersHome);
    Tooltips::apply(m_recorder.get(), m_preferences->tooltipsOn());
    return m_recorder.get();
}

void TrbApplication::buildGroups()
{
    m_groupSwitch = std::make_unique<GroupSwitch>(m_environment.programFolder, m_port, m_waiter, m_sounds);
    // The switch is seeded with the current visibility now; the watch below follows later changes.
    m_groupSwitch->setMainWindowVisible(m_main->isVisible());
    connect(new VisibilityWatch(m_main.get()), &VisibilityWatch::visibleChanged, m_groupSwitch.get(),
            &GroupSwitch::setMainWindowVisible);
    // Flashing follows the switch's sending state: on starts it, off stops it.
    connect(m_groupSwitch.get(), &GroupSwitch::sending, m_main.get(), [this](bool on) {
        if (on)
            m_main->startFlashing();
        else
            m_main->flashOff();
    });
    connect(m_groupSwitch.get(), &GroupSwitch::focusMainWindowRequested, m_main.get(),
            [this] { m_main->focusSink()->setFocus(); });
    connect(m_main.get(), &MainWindow::groupRequested, this, [this](int index, bool switchOn) {
        if (switchOn)
            m_groupSwitch->switchOn(index);
        else
            m_groupSwitch->switchOff(index);
    });
    // The quick-button choice is read from the row at each press, so setup changes apply at once.
    connect(m_main.get(), &MainWindow::quickRequested, this,
            [this] { m_groupSwitch->runQuick(QuickButtonSettings::fromRow(m_row->row())); });
    connect(m_main.get(), &MainWindow::groupDelayRequested, this, &TrbApplication::delayedGroup);

    // The slot connected below for macroRecorderRequested runs after the one from
    // buildMacroRecorder, so the recorder window opens before group recording ends.
    m_groupRecorder = std::make_unique<GroupRecorder>();
    connect(m_unitPanel.get(), &UnitPanel::groupCommandTextChanged, m_groupRecorder.get(),
            &GroupRecorder::commandTextChanged);
    connect(m_groupRecorder.get(), &GroupRecorder::recordingChanged, m_main.get(), &MainWindow::setUnitOnClickSilent);
    connect(m_main.get(), &MainWindow::groupRecorderRequested, this, [this] { groupRecorderWindow()->open(); });
    // Opening the macro recorder ends group recording.
    connect(m_main.get(), &MainWindow::macroRecorderRequested, m_groupRecorder.get(),
            [this] { m_groupRecorder->setRecording(false); });

    connect(m_main.get(), &MainWindow::quickSetupRequested, this, [this] { quickSetup()->openSetup(); });
    connect(m_main->menu().setupQuick, &QAction::triggered, this, [this] { quickSetup()->openFromMenu(); });
}

GroupRecorderWindow *TrbApplication::groupRecorderWindow()
{
    // Returns null before the main window exists; once built, the same window is returned each
    // time.
    if (m_groupRecorderWindow || !m_main)
        return m_groupRecorderWindow.get();
    m_groupRecorderWindow = std::make_unique<GroupRecorderWindow>(
        GroupRecorderServices{*m_groupRecorder, m_sounds, m_settings, m_environment.messages, *m_row,
                              *m_preferences, m_environment.programFolder});
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::showMainWindowRequested, this, [this] {
        m_tray->showWindow();
        m_main->focusSink()->setFocus();
    });
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::focusMainWindowRequested, this,
            &TrbApplication::focusMainWindow);
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::groupCommandTextClearRequested, m_unitPanel.get(),
            &UnitPanel::clearGroupCommandText);
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::recorderCommandTextClearRequested,
            m_unitPanel.get(), &UnitPanel::clearRecorderCommandText);
    // A macro recorder not built yet records nothing and shows nothing to disable.
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::macroRecorderAsideRequested, this, [this] {
        // Setting the recorder aside happens only if the macro recorder window was built.
        if (m_recorder)
            m_recorder->setAside();
    });
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::macroRecorderEnableRequested, this, [this](bool on) {
        if (!m_recorder)
            return;
        // Disabling applies only to a shown recorder; enabling applies whether it is shown or not.
        if (!on && m_recorder->isVisible())
            m_recorder->setEnabled(false);
        else if (on)
            m_recorder->setEnabled(true);
    });
    connect(m_groupRecorderWindow.get(), &GroupRecorderWindow::helpRequested, this, &TrbApplication::openHelp);
    m_groupRecorderWindow->move(m_recordersHome);
    Tooltips::apply(m_groupRecorderWindow.get(), m_preferences->tooltipsOn());
    return m_groupRecorderWindow.get();
}

DelayDialog *TrbApplication::delayDialog()
{
    if (!m_delayDialog && m_main) {
        m_delayDialog = std::make_unique<DelayDialog>(m_sounds, m_environment.messages);
        // Focus returns to the main window only while it is shown.
        connect(m_delayDialog.get(), &DelayDialog::focusMainWindowRequested, this, [this] {
            if (m_main->isVisible())
                m_main->focusSink()->setFocus();
        });
        Tooltips::apply(m_delayDialog.get(), m_preferences->tooltipsOn());
    }
    return m_delayDialog.get();
}

QuickSetupWindow *TrbApplication::quickSetup()
{
    // This is built the same way as the other lazy windows; the menu and the main window's request
    // use different open calls.
    if (!m_quickSetup && m_main) {
        m_quickSetup = std::make_unique<QuickSetupWindow>(*m_row, m_environment.messages);
        connect(m_quickSetup.get(), &QuickSetupWindow::focusMainWindowRequested, this,
                &TrbApplication::focusMainWindow);
        connect(m_quickSetup.get(), &QuickSetupWindow::helpRequested, this, &TrbApplication::openHelp);
        Tooltips::apply(m_quickSetup.get(), m_preferences->tooltipsOn());
    }
    return m_quickSetup.get();
}

void TrbApplication::buildHelpAndSounds()
{
    m_help = std::make_unique<HelpLauncher>(m_settings, m_environment.programFolder);
    connect(m_help.get(), &HelpLauncher::viewerClosed, this, &TrbApplication::focusMainWindow);
    connect(m_main.get(), &MainWindow::helpRequested, this, &TrbApplication::openHelp);
    connect(m_main->menu().setupSounds, &QAction::triggered, this, [this] { soundSetup()->openFromMenu(); });
}

SoundSetupWindow *TrbApplication::soundSetup()
{
    // Unlike the other lazy windows, this one wires no focus or help signals.
    if (!m_soundSetup && m_main) {
        m_soundSetup = std::make_unique<SoundSetupWindow>(SoundSetupWindow::Program::Trb, m_sounds,
                                                          m_environment.messages);
        Tooltips::apply(m_soundSetup.get(), m_preferences->tooltipsOn());
    }
    return m_soundSetup.get();
}

UninstallWindow *TrbApplication::uninstallWindow()
{
    if (!m_uninstall && m_main) {
        // The file association is made here, only when the uninstall window is first needed.
        m_association = std::make_unique<FileAssociation>(m_settings);
        m_uninstall = std::make_unique<UninstallWindow>(UninstallWindow::Services{
            m_settings, *m_association, m_environment.messages, m_waiter, m_environment.programFolder});
        // These five windows are hidden, not closed, and the tray icon is hidden as well.
        connect(m_uninstall.get(), &UninstallWindow::closeProgramWindowsRequested, this, [this] {
            for (QWidget *window : std::initializer_list<QWidget *>{m_recorder.get(), m_groupRecorderWindow.get(),
                                                                    m_portSetup.get(), m_timers.get(),
                                                                    m_runMacro.get()}) {
                if (window)
                    window->hide();
            }
            m_tray->hideIcon();
        });
        // Straight out: the main window's shut-down would write the settings just deleted.
        connect(m_uninstall.get(), &UninstallWindow::endProgramRequested, this, [] { QCoreApplication::exit(0); });
        connect(m_uninstall.get(), &UninstallWindow::settingsDeleted, this, [this] { m_settings.seal(); });
    }
    return m_uninstall.get();
}

void TrbApplication::openHelp(const QString &page)
{
    // The tooltip choice is passed on every call, so the viewer follows changes made since the
    // last one.
    m_help->setTooltipsOn(m_preferences->tooltipsOn());
    m_help->showTopic(page);
}

void TrbApplication::delayedGroup(int index)
{
    const QString delay = delayDialog()->ask();
    // An empty answer sends nothing.
    if (delay.isEmpty())
        return;
    m_groupSwitch->switchOnFor(index, delay.toDouble());
}

void TrbApplication::buildTimers()
{
    m_timerTable = std::make_unique<TimerTable>(m_environment.programFolder);
    // Messages are parented to the timers window only while it is shown.
    const auto tellFromTimers = [this](const QString &message) {
        m_environment.messages.inform(m_timers && m_timers->isVisible() ? m_timers.get() : nullptr, message);
    };
    // An attached window shows and edits the service's timers; otherwise the local scheduler runs
    // them.
    if (attached()) {
        // The service runs the timers; this window shows and edits them.
        m_serviceTimers = std::make_unique<ServiceTimers>(
            *m_environment.service, m_timerLog, m_environment.programFolder,
            ServiceTimers::Player{m_port, m_waiter, m_sounds, m_settings},
            m_environment.service->initialStatus().timersOn);
        connect(m_serviceTimers.get(), &ServiceTimers::serviceRefused, this, tellFromTimers);
    } else {
        m_scheduler = std::make_unique<TimerScheduler>(*m_timerTable, m_timerLog, m_port, m_waiter, m_timerClock,
                                                       m_sounds, m_settings);
        // m_channel exists here, because the constructor makes it whenever the window is not
        // attached.
        m_channel->attachTimers(*m_scheduler, *m_timerTable);
    }
    // This returns whichever of the two was made, so the wiring below serves both modes.
    TimerControl &timers = timerControl();
    connect(&timers, &TimerControl::indicatorChanged, m_main.get(), &MainWindow::showIndicator);
    connect(&timers, &TimerControl::timerRunningChanged, m_main.get(), &MainWindow::setTimerRunning);
    connect(&timers, &TimerControl::listPlayFailed, this, tellFromTimers);

    // The table and the panes are ready from the start; the windows that show
    // them are built when first asked for, which keeps start-up light.
    TimerFiles::load(*m_timerTable);
    m_timerLog.refreshTimerStatus(*m_timerTable, &m_timerStarts, m_timerClock.now().date());
    connect(m_main.get(), &MainWindow::timerLogRequested, this, [this] { timerStatus().open(); });
    // setMasterOn does nothing when the switch is already so, so these two cannot bounce.
    connect(m_main.get(), &MainWindow::timersToggled, &timers, &TimerControl::setMasterOn);
    // This feeds the master switch back to the Timers toggle; the comment above explains why the
    // pair does not loop.
    connect(&timers, &TimerControl::masterChanged, m_main.get(), &MainWindow::setTimersOn);
    connect(m_main.get(), &MainWindow::timersWindowRequested, this, [this] { timersWindow().open(); });
}

TimerControl &TrbApplication::timerControl()
{
    // This is valid only after buildTimers has made one of the two.
    if (m_serviceTimers)
        return *m_serviceTimers;
    return *m_scheduler;
}

TimerStatusWindow &TrbApplication::timerStatus()
{
    // The window is built on first use, including from closeOtherWindows when the log must be
    // saved.
    if (!m_timerStatus) {
        m_timerStatus = std::make_unique<TimerStatusWindow>(
            m_timerLog, TimerStatusServices{m_sounds, m_settings, m_environment.messages, m_environment.programFolder,
                                            m_timerClock, TextPrinting::defaultPrinter});
        // On close, focus goes to the timers window if it is shown, otherwise to the main window.
        connect(m_timerStatus.get(), &TimerStatusWindow::closed, this, [this] {
            if (m_timers && m_timers->isVisible())
                m_timers->activateWindow();
            else
                focusMainWindow();
        });
    }
    return *m_timerStatus;
}

TimersWindow &TrbApplication::timersWindow()
{
    // buildTimers must have run first, since this takes the table and timerControl().
    if (!m_timers) {
        m_timers = std::make_unique<TimersWindow>(
            TimersWindowServices{*m_timerTable, timerControl(), m_timerLog, m_timerClock, m_timerStarts, m_sounds, m_settings,
                                 m_environment.messages, m_environment.programFolder});
        connect(m_timers.get(), &TimersWindow::focusMainWindowRequested, this, &TrbApplication::focusMainWindow);
        connect(m_timers.get(), &TimersWindow::logRequested, this, [this] { timerStatus().open(); });
        connect(m_timers.get(), &TimersWindow::helpRequested, this, &TrbApplication::openHelp);
        // The log is unloaded only while its window is hidden, so a shown log keeps its text.
        connect(m_timers.get(), &TimersWindow::hiddenLogUnloadRequested, this, [this] {
            if (!timerStatus().isVisible())
                timerStatus().unload();
        });
        // This is wired only when attached: saved files are handed to the service.
        if (m_serviceTimers)
            connect(m_timers.get(), &TimersWindow::timersSaved, m_serviceTimers.get(),
                    &ServiceTimers::takeUpSavedFiles);
        Tooltips::apply(m_timers.get(), m_preferences->tooltipsOn());
    }
    return *m_timers;
}

void TrbApplication::playHandedOver(const QByteArray &path)
{
    // This is a guard; hand-overs are played only from becomeReady onward, after the build.
    if (!m_main)
        return;
    // Open for this play only, so a TRB that runs for weeks keeps no file of
    // every hand-over.
    const FileByName macro(path);
    if (macro.path().isEmpty()) {
        tellPlayFailure(macro.displayName(), PlayOutcome{PlayResult::FileUnreadable, 0, macro.error()});
        return;
    }
    // Out of the tray, the window is shown for the play. In the tray it is hidden again
    // afterwards.
    if (!m_tray->inTray())
        m_main->show();
    focusMainWindow();
    const PlayOutcome outcome = playFromCommandLine(macro.path(), playerContext(), *m_timerTable);
    if (m_tray->inTray())
        m_main->hide();
    // A successful play tells nothing; tellPlayFailure checks outcome.failed().
    tellPlayFailure(macro.displayName(), outcome);
}

void TrbApplication::showRunMacroWindow()
{
    // The run window opens on the main window's screen.
    runMacroWindow()->open(m_main->screen());
}

void TrbApplication::playFromRunWindow(const QString &path)
{
    const PlayOutcome outcome = playMacro(path, PlayerVariant::runWindow(), playerContext());
    // Focus returns to the main window only when it is not in the tray.
    if (!m_tray->inTray())
        focusMainWindow();
    tellPlayFailure(path, outcome);
}

void TrbApplication::tellPlayFailure(const QString &path, const PlayOutcome &outcome)
{
    // The failure message is parented to the main window only while it is shown.
    if (outcome.failed())
        m_environment.messages.inform(m_main && m_main->isVisible() ? m_main.get() : nullptr,
                                      playFailureText(path, outcome));
}

void TrbApplication::focusMainWindow()
{
    if (m_main && m_main->isVisible())
        m_main->activateWindow();
}

void TrbApplication::showPortSetup()
{
    // A window that owns the port opens its own setup.
    if (!attached()) {
        portSetup()->openFromMenu();
        return;
    }
    // Another process holds the port: taking it is taking over.
    if (m_environment.service->hasEnded()) {
        // The service is gone, so setting up the port means taking over.
        offerTakeOver(tr("TRB's service has ended."));
        return;
    }
    // While the service runs, only its port name is shown.
    m_environment.messages.inform(
        m_main.get(), tr("TRB's service owns the port (%1). To use another one, start the service with --port, "
                         "or stop it (systemctl --user stop torlund) and set the port up in TRB's window.")
                          .arg(m_port.deviceName()));
}

void TrbApplication::showMonitor()
{
    if (!m_monitor) {
        // The position is set only on first build; later calls keep wherever the user moved it.
        m_monitor = std::make_unique<DeviceMonitorWindow>(m_port);
        // Beside the main window, not over it, also when its group panel opens.
        const int expandedWidth = Twips::toPixels(MainWindow::ExpandedWidthTwips, m_main->logicalDpiX());
        // The monitor sits right of the main window's expanded width plus 12 pixels. Twips convert
        // at 1440 per inch, so at 96 dpi 1440 twips are 96 pixels.
        m_monitor->move(m_main->frameGeometry().topLeft() + QPoint(expandedWidth + 12, 0));
    }
    m_monitor->show();
    m_monitor->raise();
}

void TrbApplication::end()
{
    // Closing the main window lets its shut-down run; before the window exists, the loop simply
    // quits.
    if (m_main)
        m_main->close();
    else
        QCoreApplication::quit();
}

// The shut-down calls this method. It may build the timer status window only to save the log, and
// it stops the hub and the waiter before the port closes.
void TrbApplication::closeOtherWindows()
{
    if (m_help)
        m_help->closeViewer();
    if (m_soundSetup)
        m_soundSetup->close();
    if (m_groupRecorderWindow)
        m_groupRecorderWindow->close();
    if (m_quickSetup)
        m_quickSetup->close();
    if (m_recorder)
        m_recorder->close();
    if (m_portSetup)
        m_portSetup->close();
    // The timers window is unloaded, not closed.
    if (m_timers)
        m_timers->unload();
    // There is a scheduler only when this process runs the timers itself.
    if (m_scheduler)
        m_scheduler->stop();
    if (m_splash)
        m_splash->close();
    if (m_monitor)
        m_monitor->close();
    if (m_runMacro)
        m_runMacro->close();
    // The log is saved at the end when auto-save is on, also when its window
    // was never opened or is still shown; once only, when the timers window
    // unloaded it already.
    if (m_timerStatus ? m_timerStatus->isLoaded() : !m_timerLog.text().isEmpty())
        timerStatus().unload();
    // The hub is told before the port closes.
    if (m_hub)
        m_hub->stop();
    // A macro, group or quick routine still waiting inside this shut-down
    // stops waiting and sends nothing more; the lines stay in standby,
    // between frames.
    m_waiter.stop();
    // The port closes last, after the hub and the waiter have let go of it.
    m_port.close();
}
