/*
 * Works the attached service's timers through a ServiceLink. The service's log, pane, master,
 * running and light events are wired to the log and to TimerControl's signals. Requests to switch
 * or reload go back to the service. m_masterOn follows the service's answers and events, never the
 * request alone. Plays from the list run here, with the window's own player parts and a local
 * indicator.
 */
#include "servicetimers.h"

#include "control/servicelink.h"
#include "timers/timerlog.h"
#include "timers/timertable.h"

ServiceTimers::ServiceTimers(ServiceLink &link, TimerLog &log, QString programFolder, const Player &player,
                             bool masterOn, QObject *parent)
    : TimerControl(parent)
    , m_link(link)
    , m_log(log)
    , m_programFolder(std::move(programFolder))
    , m_player(player)
    , m_masterOn(masterOn)
{
    connect(&m_link, &ServiceLink::logAppended, &m_log, &TimerLog::append);
    connect(&m_link, &ServiceLink::paneChanged, &m_log, &TimerLog::setPane);
    connect(&m_link, &ServiceLink::masterChanged, this, &ServiceTimers::showMaster);
    connect(&m_link, &ServiceLink::timerRunningChanged, this, &TimerControl::timerRunningChanged);
    connect(&m_link, &ServiceLink::lightChanged, this, &TimerControl::indicatorChanged);
    // Plays started here light the local indicator, which feeds the same signal as the service's
    // light.
    connect(&m_indicator, &PlayIndicator::lit, this, &TimerControl::indicatorChanged);
}

void ServiceTimers::setMasterOn(bool on)
{
    // Nothing is asked when nothing would change or the service is gone.
    if (on == m_masterOn || m_link.hasEnded())
        return;
    QString error;
    const std::optional<Channel::TimersState> state = m_link.setTimersOn(on, &error);
    if (!state) {
        Q_EMIT serviceRefused(tr("The service's timers were not switched %1: %2")
                                  .arg(on ? tr("on") : tr("off"), error));
        // Those who showed the switch as asked show it as it is.
        Q_EMIT masterChanged(m_masterOn);
        return;
    }
    // The state the service answered is shown, which may differ from the one asked for.
    showMaster(state->on);
}

void ServiceTimers::showMaster(bool on)
{
    // Equal values are dropped, so an event that echoes a change already shown emits nothing.
    if (on == m_masterOn)
        return;
    m_masterOn = on;
    Q_EMIT masterChanged(on);
}

void ServiceTimers::playFromList(const QString &macroName)
{
    const QString path = TimerTable::pathFor(macroName, m_programFolder);
    const PlayOutcome outcome =
        playMacro(path, PlayerVariant::timer(),
                  PlayerContext{m_player.sender, m_player.waiter, &m_indicator, &m_player.sounds, &m_player.settings});
    // Only failed outcomes are reported.
    if (outcome.failed())
        Q_EMIT listPlayFailed(playFailureText(path, outcome));
}

void ServiceTimers::takeUpSavedFiles()
{
    // Once the service has ended, no reload is asked for.
    if (m_link.hasEnded())
        return;
    QString error;
    if (!m_link.reloadTimers(&error))
        Q_EMIT serviceRefused(tr("The timers were saved, but the service did not read them again: %1\n"
                                 "It runs the timers it had until it is started again.")
                                  .arg(error));
}
