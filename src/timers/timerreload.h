#pragma once

#include <QString>

#include <optional>

class TimerClock;
class TimerLog;
class TimerStarts;
class TimerTable;

// The timer files read again into the table a running scheduler follows,
// for an owner without the timers window (the service): the panes show what
// is set now and the log tells when the timers were read.
class TimerReload final
{
public:
    TimerReload(TimerTable &table, TimerLog &log, const TimerClock &clock, const TimerStarts &starts);

    // Nothing when done; else why not, the timers left as they were.
    std::optional<QString> reload();

private:
    TimerTable &m_table;
    TimerLog &m_log;
    const TimerClock &m_clock;
    const TimerStarts &m_starts;
};
