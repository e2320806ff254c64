#include "firingrule.h"

#include "timers/timerclock.h"
#include "timers/timertable.h"

namespace FiringRule {

namespace {

constexpr int kMsPerDay = 24 * 60 * 60 * 1000;

} // namespace

bool isWeekday(QDate date)
{
    return date.dayOfWeek() <= 5;
}

std::optional<DueRun> dueRun(const TimerEntry &entry, const QDateTime &now)
{
    const QTime start = TimeText::parseStartTime(entry.startTime);
    if (!start.isValid() || !now.isValid())
        return std::nullopt;
    int late = start.msecsTo(now.time());
    QDate date = now.date();
    if (late < 0) {
        late += kMsPerDay;
        date = date.addDays(-1);
    }
    if (late >= LateToleranceMs)
        return std::nullopt;
    // The day of the run, not of the tick: 11:59:59 PM on Friday is a weekday run.
    const bool weekday = isWeekday(date);
    if ((weekday && entry.weekendsOnly) || (!weekday && entry.weekdaysOnly))
        return std::nullopt;
    return DueRun{date, start};
}

} // namespace FiringRule
