#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>
#include <optional>

struct TimerEntry;

// When a start-time timer is due. Times of day are compared as values, so a
// start time composed in 24-hour mode matches as well as a 12-hour one, and a
// tick that comes a few seconds late (the thread was busy) still finds it.
namespace FiringRule {

inline constexpr int LateToleranceMs = 5000;

// One run of a timer: the day it belongs to and its start time. A timer runs
// once per run, however many ticks fall within the tolerance.
struct DueRun
{
    QDate date;
    QTime startTime;

    friend bool operator==(const DueRun &, const DueRun &) = default;
};

// Monday to Friday.
bool isWeekday(QDate date);
// Whether the entry's M-F and S-S let it run on that day.
bool runsOn(const TimerEntry &entry, QDate date);

// The entry's start on a day, which for a sun rule differs from day to day;
// nothing when it has none that day.
using StartOn = std::function<std::optional<QTime>(QDate)>;

// The run that is due at `now`: now is at the day's start time or less than
// the tolerance past it (just after midnight, yesterday's start time), on a
// day the entry's M-F and S-S allow. Nothing when the day has no start.
std::optional<DueRun> dueRun(const TimerEntry &entry, const QDateTime &now, const StartOn &startOn);

} // namespace FiringRule
