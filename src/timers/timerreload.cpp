/*
 * Reads the timer files again into the live table, then redraws all panes with today's sun starts
 * and logs a dated line telling that the timers were read.
 */
#include "timerreload.h"

#include "timers/timerclock.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"

TimerReload::TimerReload(TimerTable &table, TimerLog &log, const TimerClock &clock, const TimerStarts &starts)
    : m_table(table)
    , m_log(log)
    , m_clock(clock)
    , m_starts(starts)
{
}

std::optional<QString> TimerReload::reload()
{
    QString error;
    // On failure nothing is logged and the panes stay as they were.
    if (!TimerFiles::reload(m_table, &error))
        return error;
    // One clock reading dates both the plans on the panes and the log line.
    const QDateTime now = m_clock.now();
    m_log.refreshTimerStatus(m_table, &m_starts, now.date());
    // Dated as the log's entries of a save are.
    m_log.append(QStringLiteral("\r\n=========* Timers Read Again *=========\r\n")
                 + TimerLogFile::dateText(now.date()) + QStringLiteral(" at ")
                 + TimerLogFile::timeText(now.time()) + QStringLiteral("\r\n"));
    return std::nullopt;
}
