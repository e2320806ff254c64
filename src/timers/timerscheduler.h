#pragma once

#include "macros/macroplayer.h"
#include "timers/firingrule.h"
#include "timers/timercontrol.h"
#include "timers/timerstarts.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <optional>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey TimerTsound{"Sounds", "TimerTsound", "1"};
} // namespace SettingKeys

class EventSounds;
class TimerClock;
class TimerLog;
class TimerTable;
struct TimerEntry;

// Makes the table act: a 250 ms clock, one 250 ms tick per start-time timer
// while the master switch is on, and the loop timer's tick while it is on.
// A tick is never handled again while its previous one is still running.
// The sources are children named as the timers window's controls were:
// "Timer1" (the clock), "Tmr0" to "Tmr5" (Timer 1 to 6), "Tmr6" (the loop).
class TimerScheduler final : public TimerControl
{
    Q_OBJECT

public:
    static constexpr int TickMs = 250;
    static constexpr int StartTimeTimers = 6;

    // The sounds are the start and command sounds, played as the two sound
    // options kept in the settings store say.
    TimerScheduler(TimerTable &table, TimerLog &log, X10Sender &sender, Waiter &waiter, const TimerClock &clock,
                   EventSounds &sounds, const SettingsStore &settings, QObject *parent = nullptr);
    ~TimerScheduler() override;

    QString clockText() const { return m_clockText; }

    // When Timer `index` (0 to 5) starts today, as the scheduler fires it.
    StartPlan todaysPlan(int index);
    // "1" Monday to Friday, "0" on Saturday and Sunday.
    QString dayFlag() const { return m_dayFlag; }

    bool masterOn() const override { return m_masterOn; }
    // Starts or stops Timer 1 to 6 and logs "Master Timer Enabled/Disabled".
    void setMasterOn(bool on) override;

    // One tick of each source, for the timers and for tests. A start-time
    // timer's tick does nothing while the master switch is off, the loop's
    // while entry 6 is off: their sources do not tick then.
    void clockTick();
    void timerTick(int index);
    void loopTick();

    // Plays a macro once with the timer player (a double-click in the timers
    // window's list): every command with the command sound, no log entries;
    // a play that stops short is announced by listPlayFailed.
    void playFromList(const QString &macroName) override;

    // For unloading: stops every source for good and ends a running loop
    // before its next command. Needed before the application quits, because
    // a quitting application's waits return at once and the loop would never
    // end by itself.
    void stop() override;

private:
    // The run a start-time timer made last, so it runs once per run and
    // never twice in one second.
    struct LastRun
    {
        std::optional<FiringRule::DueRun> run;
        qint64 second = -1;
    };

    // A day's plan is computed once, and again when the rule or the location changes.
    struct CachedPlan
    {
        QDate date;
        SunRule sun;
        std::optional<GeoLocation> place;
        StartPlan plan;
    };

    StartPlan planOn(int index, const TimerEntry &entry, QDate date);
    // A timer set by the sun that has no start today says why, once a day.
    void tellNoStart(int index, const TimerEntry &entry, QDate today);
    void showTodaysSunStarts();
    void runTimer(int index, const TimerEntry &entry, const QString &rule);
    void loopUntilStopped();
    void followLoopEnabled(bool enabled);
    void showTimerRunning(bool running);
    QString nowText() const;
    PlayerContext timerPlayerContext(bool quietFirstCommand);
    PlayerContext loopPlayerContext();

    TimerTable &m_table;
    TimerLog &m_log;
    X10Sender &m_sender;
    Waiter &m_waiter;
    const TimerClock &m_clock;
    EventSounds &m_sounds;
    const SettingsStore &m_settings;
    PlayIndicator m_timerIndicator;
    PlayIndicator m_loopIndicator;

    QTimer m_clockSource;
    std::array<QTimer, StartTimeTimers> m_timerSources;
    QTimer m_loopSource;
    // Set while that source's tick is handled: the clock's, then Timer 1 to 6 and the loop's.
    bool m_clockBusy = false;
    std::array<bool, StartTimeTimers + 1> m_busy{};

    std::array<LastRun, StartTimeTimers> m_lastRuns{};
    TimerStarts m_starts;
    // The location is read at most once a minute: the settings file is not read on every tick.
    std::optional<GeoLocation> m_place;
    std::optional<qint64> m_placeReadAt;
    std::array<std::optional<CachedPlan>, StartTimeTimers> m_plans;
    std::array<QDate, StartTimeTimers> m_toldNoStart;
    QDate m_today;
    // Runs of start-time timers in progress; the label shows while any is.
    int m_timerRunsInProgress = 0;
    bool m_stopped = false;

    QString m_clockText;
    QString m_dayFlag;
    bool m_masterOn = false;
};
