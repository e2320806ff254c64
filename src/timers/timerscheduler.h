#pragma once

#include "macroplayer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>

class TimerClock;
class TimerLog;
class TimerTable;

// What a timer run shows and plays besides the port.
struct SchedulerHooks
{
    std::function<void(bool lit)> indicator = {};
    // The main window's blinking "Timer Running" label.
    std::function<void(bool running)> timerRunning = {};
    std::function<void()> playTimerStartSound = {};
    std::function<void()> playCommandSound = {};
    // The timers window's "Sound on Timer start" and "Sound on each command in macro".
    std::function<bool()> soundOnTimerStart = [] { return true; };
    std::function<bool()> soundOnEachCommand = [] { return true; };
};

// Makes the table act: a 250 ms clock, one 250 ms tick per start-time timer
// while the master switch is on, and the loop timer's tick while it is on.
// A tick is never handled again while its previous one is still running.
class TimerScheduler final : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 250;

    TimerScheduler(TimerTable &table, TimerLog &log, X10Sender &sender, Waiter &waiter, const TimerClock &clock,
                   SchedulerHooks hooks, QObject *parent = nullptr);
    ~TimerScheduler() override;

    QString clockText() const { return m_clockText; }
    // "1" Monday to Friday, "0" on Saturday and Sunday.
    QString dayFlag() const { return m_dayFlag; }

    bool masterOn() const { return m_masterOn; }
    // Starts or stops Timer 1 to 6 and logs "Master Timer Enabled/Disabled".
    void setMasterOn(bool on);

    // One tick of each source, for the timers and for tests.
    void clockTick();
    void timerTick(int index);
    void loopTick();

    // Plays a macro once with the timer player (a double-click in the timers window's list).
    void playFromList(const QString &macroName);

Q_SIGNALS:
    void masterChanged(bool on);

private:
    // Filled in by the implementation.
    struct Private;
    std::unique_ptr<Private> d;
    TimerTable &m_table;
    TimerLog &m_log;
    QString m_clockText;
    QString m_dayFlag;
    bool m_masterOn = false;
};
