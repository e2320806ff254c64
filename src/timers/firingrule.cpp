#include "firingrule.h"

#include "timers/timertable.h"

namespace FiringRule {

namespace {

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;

} // namespace

bool isWeekday(QDate date)
{
    return date.dayOfWeek() <= 5;
}

bool runsOn(const TimerEntry &entry, QDate date)
{
    const bool weekday = isWeekday(date);
    return !(weekday && entry.weekendsOnly) && !(!weekday && entry.weekdaysOnly);
}

std::optional<DueRun> dueRun(const TimerEntry &entry, const QDateTime &now, const StartOn &startOn)
{
    if (!now.isValid())
        return std::nullopt;
    for (const QDate date : {now.date(), now.date().addDays(-1)}) {
        // Yesterday's start is always more than the time since midnight ago.
        if (date != now.date() && now.time().msecsSinceStartOfDay() >= LateToleranceMs)
            break;
        const std::optional<QTime> start = startOn(date);
        if (!start || !start->isValid())
            continue;
        // Wall-clock time, as the start time is one.
        const qint64 late = date.daysTo(now.date()) * kMsPerDay + start->msecsTo(now.time());
        if (late < 0 || late >= LateToleranceMs)
            continue;
        // The day of the run, not of the tick: 11:59:59 PM on Friday is a weekday run.
        if (!runsOn(entry, date))
            return std::nullopt;
        return DueRun{date, *start};
    }
    return std::nullopt;
}

} // namespace FiringRule
