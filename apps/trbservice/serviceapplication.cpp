#include "serviceapplication.h"

#include "bridge/hubbridge.h"
#include "control/commandchannel.h"
#include "control/portcommands.h"
#include "macros/commandlineplayer.h"
#include "macros/storedport.h"
#include "panel/mainpreferences.h"
#include "platform/filebyname.h"
#include "platform/localsocket.h"
#include "platform/programfolder.h"
#include "store/databaselocator.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "timers/timerfiles.h"
#include "timers/timerlogfile.h"
#include "timers/timerreload.h"
#include "timers/timerscheduler.h"
#include "timers/timertable.h"
#include "x10/delivery.h"
#include "x10/monitortext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTime>

#include <malloc.h>

ServiceApplication::ServiceApplication(const Options &options, QTextStream &out, QTextStream &err, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_out(out)
    , m_err(err)
    , m_programFolder(ProgramFolder::path())
    , m_pacer(HoldTimePacer::holdTimeFrom(m_settings))
    , m_port(m_pacer, m_waiter)
    , m_sounds(TrbSounds, m_settings, m_silence, m_programFolder)
    , m_clock(options.timerClock ? *options.timerClock : m_systemClock)
{
}

ServiceApplication::~ServiceApplication() = default;

std::optional<int> ServiceApplication::start()
{
    // First, as the window does: whoever listens first owns the port.
    switch (m_instances.listen()) {
    case InstanceServer::ListenResult::Listening:
        break;
    case InstanceServer::ListenResult::OtherInstanceRunning:
        return fail(Failed, tr("TRB is already running for this user (process/socket %1); it owns the port.")
                                .arg(m_instances.runningInstanceName()));
    case InstanceServer::ListenResult::Failed:
        return fail(Failed, tr("cannot take TRB's place for this user: its socket %1 cannot be opened.")
                                .arg(m_instances.fullServerName()));
    }
    // Scripts, cron and a trb started on a desktop reach the service through its socket.
    m_commands = std::make_unique<PortCommands>(m_port, [this] { return playerContext(); }, m_programFolder);
    m_channel = std::make_unique<CommandChannel>(*m_commands, m_timerLog, QStringLiteral("service"));
    connect(&m_instances, &InstanceServer::connected, m_channel.get(), &CommandChannel::serve);
    connect(m_channel.get(), &CommandChannel::queued, this, [this](const QByteArray &path) {
        if (!path.isEmpty())
            playHandedOver(path);
    });

    // The run command of a fresh machine starts on the simulated FireCracker.
    const QString initialPort = qEnvironmentVariable("TRB_INITIAL_PORT");
    if (!TrbFolder::seed(m_programFolder, initialPort) || !ProgramFolder::enter(m_programFolder))
        return fail(Failed, tr("cannot use the program folder %1.").arg(m_programFolder));
    if (const std::optional<int> exitCode = openDatabase())
        return exitCode;
    if (const std::optional<int> exitCode = openPort())
        return exitCode;
    say(tr("trb-service: started on port %1, program folder %2").arg(m_port.deviceName(), m_programFolder));
    startTimers();
    startHub();
    // What the start read and let go of (SQLite's cache, the seeding's
    // buffers) goes back to the system: this process runs for months.
    malloc_trim(0);
    return std::nullopt;
}

std::optional<int> ServiceApplication::openDatabase()
{
    // Read where the window's start-up would look, but never set aside,
    // replaced or made: that takes the user's answer, in the window.
    const QString path = expectedDatabasePath(m_settings, m_programFolder);
    const QString mend = tr("Start TRB's window once to find or make it.");
    if (!QFileInfo(path).isFile())
        return fail(Failed, tr("TRB's database %1 was not found. %2").arg(path, mend));
    m_database = std::make_unique<TrbDatabase>(path);
    if (!m_database->loadSettingsRow())
        return fail(Failed, tr("TRB's database %1 cannot be read. %2").arg(path, mend));
    m_row = std::make_unique<SettingsRowKeeper>(m_database.get());
    m_preferences = std::make_unique<MainPreferences>(*m_row, m_sounds);
    return std::nullopt;
}

std::optional<int> ServiceApplication::openPort()
{
    QString error;
    const std::optional<QString> portText =
        m_options.port ? m_options.port : StoredPort::portText(m_settings, m_programFolder, &error);
    if (!portText)
        return fail(PortFailed, error);
    m_port.setDelivery(Delivery::fromSettings(m_settings));
    if (!m_port.open(*portText))
        return fail(PortFailed, m_port.failureMessage());
    // Every frame as the simulated device's monitor shows it, also on a real
    // port, whose device tells nothing back.
    connect(&m_port, &FireCrackerPort::dataBitsSent, this, [this](const QString &bits) {
        const std::optional<DecodedCommand> command = SimulatedFireCracker::decodeDataBits(bits);
        const QTime now = QTime::currentTime();
        say(command ? MonitorText::commandRow(now, *command)
                    : MonitorText::malformedRow(now, bits, tr("unknown house or function byte")));
    });
    // A device pulled out: ended as a port that cannot be opened, so that
    // whoever runs the service (systemd) starts it again to open it anew.
    connect(&m_port, &FireCrackerPort::lineChangeFailed, this, [this](const QString &failure) {
        fail(PortFailed, tr("sending stopped: %1").arg(failure));
        end(tr("the port failed"), PortFailed);
    });
    return std::nullopt;
}

void ServiceApplication::startTimers()
{
    m_timerTable = std::make_unique<TimerTable>(m_programFolder);
    TimerFiles::load(*m_timerTable);
    m_timerLog.refreshTimerStatus(*m_timerTable, &m_timerStarts, m_clock.now().date());
    connect(&m_timerLog, &TimerLog::appended, this, [this](const QString &piece) {
        for (const QString &line : piece.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.trimmed().isEmpty())
                say(line.trimmed());
        }
    });
    m_scheduler = std::make_unique<TimerScheduler>(*m_timerTable, m_timerLog, m_port, m_waiter, m_clock, m_sounds,
                                                   m_settings);
    // The master switch as the window's Timers toggle keeps it; a change
    // made from outside is kept the same way.
    connect(m_scheduler.get(), &TimerScheduler::masterChanged, this,
            [this](bool on) { m_preferences->setTimersOn(on); });
    m_scheduler->setMasterOn(m_preferences->timersOn());
    // No timers window here: the files are read again when asked over the channel.
    m_timerReload = std::make_unique<TimerReload>(*m_timerTable, m_timerLog, m_clock, m_timerStarts);
    m_channel->attachTimers(*m_scheduler, *m_timerTable, m_timerReload.get());
}

void ServiceApplication::startHub()
{
    // Off until section MQTT names a broker; settings it cannot use leave it
    // off with a message, and the service runs on without it.
    m_hub = std::make_unique<HubBridge>(HubBridge::Sources{m_port, m_waiter, *m_database, m_programFolder});
    connect(m_hub.get(), &HubBridge::logged, this, &ServiceApplication::say);
    m_hub->start(HubSettings::read(m_settings, QCoreApplication::applicationVersion()));
}

PlayerContext ServiceApplication::playerContext()
{
    return PlayerContext{m_port, m_waiter, nullptr, &m_sounds, &m_settings};
}

void ServiceApplication::playHandedOver(const QByteArray &path)
{
    // Open for this play only, as the window does.
    const FileByName macro(path);
    if (macro.path().isEmpty()) {
        m_err << "trb-service: " << tr("cannot play %1: %2").arg(macro.displayName(), macro.error()) << Qt::endl;
        return;
    }
    say(tr("trb-service: playing %1").arg(macro.displayName()));
    const PlayOutcome outcome = playFromCommandLine(macro.path(), playerContext(), *m_timerTable);
    if (outcome.failed() && !m_ended)
        m_err << "trb-service: " << playFailureText(macro.displayName(), outcome) << Qt::endl;
}

void ServiceApplication::end(const QString &why, int exitCode)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_scheduler)
        m_scheduler->stop();
    // The hub is told before anything stops answering it.
    if (m_hub)
        m_hub->stop();
    // Closed first, so whatever still runs sends nothing; then every wait
    // under way returns and the macro unwinds. Closing leaves the lines in standby.
    m_port.close();
    m_waiter.stop();
    if (m_timerTable && SettingKeys::TimerLogS.isOn(m_settings))
        TimerLogFile::autoSave(m_programFolder, m_timerLog.text(), m_clock.now());
    m_out << tr("trb-service: ended (%1)").arg(why) << Qt::endl;
    QCoreApplication::exit(exitCode);
}

int ServiceApplication::fail(int exitCode, const QString &message)
{
    m_err << "trb-service: " << message << Qt::endl;
    return exitCode;
}

void ServiceApplication::say(const QString &line)
{
    // Nothing after the end line: a macro unwinding sends nothing and says nothing.
    if (!m_ended)
        m_out << line << Qt::endl;
}
