#include "timerreload.h"

#include "timers/timerclock.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"

TimerReload::TimerReload(TimerTable &table, TimerLog &log, const TimerClock &clock)
    : m_table(table)
    , m_log(log)
    , m_clock(clock)
{
}

std::optional<QString> TimerReload::reload()
{
    QString error;
    if (!TimerFiles::reload(m_table, &error))
        return error;
    m_log.refreshTimerStatus(m_table);
    // Dated as the log's entries of a save are.
    const QDateTime now = m_clock.now();
    m_log.append(QStringLiteral("\r\n=========* Timers Read Again *=========\r\n")
                 + TimerLogFile::dateText(now.date()) + QStringLiteral(" at ")
                 + TimerLogFile::timeText(now.time()) + QStringLiteral("\r\n"));
    return std::nullopt;
}
