/*
 * Drives the timers from the table: a clock source keeps the clock text and day current, one
 * source per start-time timer checks each tick whether its entry is due while master is on, and a
 * loop source replays the loop macro while its entry stays enabled. Each tick guards itself with a
 * busy flag that a rollback clears on every return, so a tick arriving while a long macro plays
 * returns at once. Plans for sun timers are cached per timer and date, and the location is read
 * again at most once a minute. After stop() no source starts again, and every run and its outcome
 * go to the log and the panes.
 */
#include "timerscheduler.h"

#include "sounds/eventsounds.h"
#include "sounds/soundevents.h"
#include "timers/schedulertexts.h"
#include "timers/timerclock.h"
#include "timers/timerlog.h"
#include "timers/timertable.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

constexpr int kLoop = TimerTable::Loop;

// A folder (what an empty macro name gives) counts as missing.
bool macroExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

TimerScheduler::TimerScheduler(TimerTable &table, TimerLog &log, X10Sender &sender, Waiter &waiter,
                               const TimerClock &clock, EventSounds &sounds, const SettingsStore &settings,
                               QObject *parent)
    : TimerControl(parent)
    , m_table(table)
    , m_log(log)
    , m_sender(sender)
    , m_waiter(waiter)
    , m_clock(clock)
    , m_sounds(sounds)
    , m_settings(settings)
    , m_starts(settings)
{
    connect(&m_timerIndicator, &PlayIndicator::lit, this, &TimerScheduler::indicatorChanged);
    // The timer indicator always drives the window's indicator; the loop's does so only while the
    // table's flash option is on.
    connect(&m_loopIndicator, &PlayIndicator::lit, this, [this](bool lit) {
        if (m_table.flashMainWindow())
            Q_EMIT indicatorChanged(lit);
    });
    // Every source is parented to the scheduler and shares the tick interval and coarse timing.
    const auto setUp = [this](QTimer &source, const QString &name, auto tick) {
        source.setParent(this);
        source.setObjectName(name);
        source.setInterval(TickMs);
        source.setTimerType(Qt::CoarseTimer);
        connect(&source, &QTimer::timeout, this, tick);
    };
    setUp(m_clockSource, QStringLiteral("Timer1"), [this] { clockTick(); });
    for (int i = 0; i < StartTimeTimers; ++i)
        setUp(m_timerSources[i], QStringLiteral("Tmr%1").arg(i), [this, i] { timerTick(i); });
    setUp(m_loopSource, QStringLiteral("Tmr6"), [this] { loopTick(); });
    connect(&m_table, &TimerTable::loopEnabledChanged, this, &TimerScheduler::followLoopEnabled);

    // A first tick before the source starts sets the clock text and day at once; the first date
    // seen only fills m_today, so sun starts are shown from the next change of day on.
    clockTick();
    m_clockSource.start();
    // The loop source follows the entry's On state from the start, and afterwards through
    // loopEnabledChanged.
    followLoopEnabled(m_table.entry(kLoop).enabled);
}

TimerScheduler::~TimerScheduler()
{
    // Stopping every source here keeps any tick from reaching a scheduler being destroyed.
    stop();
}

void TimerScheduler::clockTick()
{
    // A tick arriving while the last one is still running returns at once.
    if (m_clockBusy)
        return;
    QScopedValueRollback busy(m_clockBusy, true);
    const QDateTime now = m_clock.now();
    m_clockText = TimeText::clockText(now.time());
    // "1" on weekdays, "0" on weekends.
    m_dayFlag = FiringRule::isWeekday(now.date()) ? QStringLiteral("1") : QStringLiteral("0");
    if (now.date() != m_today) {
        const bool dayChanged = m_today.isValid();
        m_today = now.date();
        if (dayChanged)
            showTodaysSunStarts();
    }
}

void TimerScheduler::showTodaysSunStarts()
{
    for (int i = 0; i < StartTimeTimers; ++i) {
        const TimerEntry &entry = m_table.entry(i);
        // Disabled and clock timers keep what they show, and a timer that is running keeps its
        // running pane.
        if (entry.enabled && !entry.sun.isClock() && !m_busy[i]) {
            const StartPlan plan = todaysPlan(i);
            const TimerLog::Pane status = TimerLog::statusOf(m_table, i, &plan);
            m_log.setPane(i, status.text, status.colour);
        }
    }
}

StartPlan TimerScheduler::todaysPlan(int index)
{
    return planOn(index, m_table.entry(index), m_clock.now().date());
}

StartPlan TimerScheduler::planOn(int index, const TimerEntry &entry, QDate date)
{
    // Clock timers are planned without a place and never cached.
    if (entry.sun.isClock())
        return m_starts.planFor(index, entry, date, std::nullopt);
    const qint64 second = m_clock.now().toSecsSinceEpoch();
    // The place is read again when none is held, when a minute has passed or when the clock went
    // back: read at second 1000, it is reused up to 1059 and read again at 1060.
    if (!m_placeReadAt || second - *m_placeReadAt >= 60 || second < *m_placeReadAt) {
        m_place = m_starts.location();
        m_placeReadAt = second;
    }
    std::optional<CachedPlan> &cached = m_plans[index];
    // A cached plan serves only the same date, rule and place; a change in any of them plans
    // again.
    if (!cached || cached->date != date || cached->sun != entry.sun || cached->place != m_place)
        cached = CachedPlan{date, entry.sun, m_place, m_starts.planFor(index, entry, date, m_place)};
    return cached->plan;
}

void TimerScheduler::setMasterOn(bool on)
{
    // A repeated call neither restarts the sources nor logs.
    if (on == m_masterOn)
        return;
    m_masterOn = on;
    for (QTimer &source : m_timerSources) {
        // After stop() the sources stay stopped even as master turns on, though the state, the log
        // and the signal still change.
        if (on && !m_stopped)
            source.start();
        else
            source.stop();
    }
    m_log.append(SchedulerText::masterEntry(on, nowText()));
    Q_EMIT masterChanged(on);
}

void TimerScheduler::timerTick(int index)
{
    // With master off, ticks do nothing.
    if (m_busy[index] || !m_masterOn)
        return;
    QScopedValueRollback busy(m_busy[index], true);
    // A copy: the run reports the macro it started with, whatever is edited meanwhile.
    const TimerEntry entry = m_table.entry(index);
    if (!entry.enabled)
        return;
    const QDateTime now = m_clock.now();
    const std::optional<FiringRule::DueRun> due = FiringRule::dueRun(
        entry, now, [&](QDate date) { return planOn(index, entry, date).time; });
    LastRun &last = m_lastRuns[index];
    if (!due) {
        // Not due: a sun timer may still tell, once a day, that it has no start today.
        if (!entry.sun.isClock())
            tellNoStart(index, entry, now.date());
        return;
    }
    // The same due run, or a second tick in the same second, is skipped, so one due start plays
    // once.
    if (due == last.run || now.toSecsSinceEpoch() == last.second)
        return;
    last = {due, now.toSecsSinceEpoch()};
    runTimer(index, entry, entry.sun.isClock() ? QString() : entry.sun.description());
}

void TimerScheduler::tellNoStart(int index, const TimerEntry &entry, QDate today)
{
    // Told at most once for each timer and day.
    if (m_toldNoStart[index] == today)
        return;
    // A day the entry does not run on needs no message.
    if (!FiringRule::runsOn(entry, today))
        return;
    const StartPlan plan = planOn(index, entry, today);
    if (plan.time)
        return;
    // Recorded before logging, so the day's later ticks stay silent.
    m_toldNoStart[index] = today;
    m_log.append(SchedulerText::noStartEntry(index, entry.macroName, entry.sun.description(), plan.why, nowText()));
    const TimerLog::Pane status = TimerLog::statusOf(m_table, index, &plan);
    m_log.setPane(index, status.text, TimerLog::Ended);
}

void TimerScheduler::runTimer(int index, const TimerEntry &entry, const QString &rule)
{
    // Remembered as run, so the entry is written once and the timer stays on.
    if (!macroExists(entry.macroPath)) {
        m_log.append(SchedulerText::missingFileEntry(index, entry.macroName, nowText()));
        return;
    }
    // Read once, so the start sound and the quiet first command agree for the whole run.
    const bool startSound = SettingKeys::TimerTsound.isOn(m_settings);
    const auto playStartSound = [&] {
        if (startSound)
            m_sounds.play(TrbSound::TimerStarts);
    };
    playStartSound();
    m_log.append(SchedulerText::startEntry(index, entry.macroName, nowText(), rule));
    if (index > 0)
        playStartSound();
    // The start time kept for the running, ended and stopped panes.
    const QString t0 = nowText();
    m_log.setPane(index, SchedulerText::runningPane(index, entry.macroName, t0), TimerLog::Running);

    showTimerRunning(true);
    // Right after the start sound, the first command goes without its own sound.
    const PlayOutcome outcome = playMacro(entry.macroPath, PlayerVariant::timer(), timerPlayerContext(startSound));
    // Paired with the true call above, so the count goes back after every run, failed or not.
    showTimerRunning(false);

    // A run cut short must not read as one that ran: a timer that fails every day would keep a clean log.
    if (outcome.failed()) {
        m_log.append(SchedulerText::stoppedEntry(index, nowText(), outcome));
        m_log.setPane(index, SchedulerText::stoppedPane(index, entry.macroName, t0, nowText(), outcome),
                      TimerLog::Ended);
        return;
    }
    m_log.append(SchedulerText::endEntry(index, nowText()));
    m_log.setPane(index, SchedulerText::endedPane(index, entry.macroName, t0, nowText()), TimerLog::Ended);
}

void TimerScheduler::showTimerRunning(bool running)
{
    // Counted, so a run that ends inside another does not hide the label while the other goes on.
    m_timerRunsInProgress += running ? 1 : -1;
    // Two runs, one inside the other: the count goes 1, 2, 1, 0, and the signal is sent only at
    // the first 1 (true) and at 0 (false).
    const bool changed = running ? m_timerRunsInProgress == 1 : m_timerRunsInProgress == 0;
    if (changed)
        Q_EMIT timerRunningChanged(running);
}

void TimerScheduler::loopTick()
{
    bool &busy = m_busy[kLoop];
    if (busy || !m_table.entry(kLoop).enabled)
        return;
    QScopedValueRollback guard(busy, true);
    // An empty macro name turns the loop off instead of playing.
    if (m_table.entry(kLoop).macroName.isEmpty()) {
        m_table.setEnabled(kLoop, false);
        return;
    }
    loopUntilStopped();
}

void TimerScheduler::loopUntilStopped()
{
    const QString t0 = nowText();
    for (;;) {
        // The entry is taken anew each pass, so changes to On, days or macro made during a pass
        // apply to the next.
        const TimerEntry &entry = m_table.entry(kLoop);
        if (!entry.enabled || m_stopped) {
            // The halted pane spans from the time the loop began to now.
            m_log.setPane(kLoop, SchedulerText::loopHaltedPane(entry.macroName, t0, nowText()), TimerLog::Ended);
            return;
        }
        // The source keeps ticking after a day stop, so the loop starts again by itself on an allowed day.
        const bool weekday = FiringRule::isWeekday(m_clock.now().date());
        if (!weekday && entry.weekdaysOnly) {
            m_log.setPane(kLoop, SchedulerText::loopWeekendStopPane(entry.macroName), TimerLog::Ended);
            return;
        }
        if (weekday && entry.weekendsOnly) {
            m_log.setPane(kLoop, SchedulerText::loopWeekdayStopPane(entry.macroName), TimerLog::Ended);
            return;
        }
        if (!macroExists(entry.macroPath)) {
            m_table.setEnabled(kLoop, false);
            continue; // reports the halt
        }
        // Copied before playing, since the entry may be edited while the macro plays.
        const QString path = entry.macroPath;
        const QString name = entry.macroName;
        m_log.setPane(kLoop, SchedulerText::loopRunningPane(name, t0), TimerLog::Running);
        const PlayOutcome outcome = playMacro(path, PlayerVariant::loop(), loopPlayerContext());
        if (outcome.failed()) {
            // Played again, it would send the same first commands and stop at the same place on every pass.
            m_table.setEnabled(kLoop, false);
            m_log.append(SchedulerText::loopStoppedEntry(name, nowText(), outcome));
            m_log.setPane(kLoop, SchedulerText::loopStoppedPane(name, t0, nowText(), outcome), TimerLog::Ended);
            return;
        }
    }
}

void TimerScheduler::followLoopEnabled(bool enabled)
{
    // After stop() the loop source never starts again.
    if (enabled && !m_stopped)
        m_loopSource.start();
    else
        m_loopSource.stop();
}

void TimerScheduler::playFromList(const QString &macroName)
{
    const QString path = TimerTable::pathFor(macroName, m_table.programFolder());
    // Played like a timer run but with its first command's sound; only a failure is reported,
    // through the signal.
    const PlayOutcome outcome = playMacro(path, PlayerVariant::timer(), timerPlayerContext(false));
    if (outcome.failed())
        Q_EMIT listPlayFailed(playFailureText(path, outcome));
}

void TimerScheduler::stop()
{
    // m_stopped keeps setMasterOn and followLoopEnabled from starting sources again, and ends a
    // running loop at its next check.
    m_stopped = true;
    m_clockSource.stop();
    for (QTimer &source : m_timerSources)
        source.stop();
    m_loopSource.stop();
}

QString TimerScheduler::nowText() const
{
    return TimeText::clockText(m_clock.now().time());
}

PlayerContext TimerScheduler::timerPlayerContext(bool quietFirstCommand)
{
    // Timer runs get the sounds and the settings; the loop's context leaves them out.
    PlayerContext context{m_sender, m_waiter, &m_timerIndicator, &m_sounds, &m_settings};
    context.quietFirstCommand = quietFirstCommand;
    return context;
}

PlayerContext TimerScheduler::loopPlayerContext()
{
    PlayerContext context{m_sender, m_waiter, &m_loopIndicator};
    // Unchecking the loop's On ends the pass before its next command.
    context.keepPlaying = [this] { return m_table.entry(kLoop).enabled && !m_stopped; };
    return context;
}
