#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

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

// The run that is due at `now`: now is at the entry's start time or less than
// the tolerance past it (just after midnight, yesterday's start time), on a
// day the entry's M-F and S-S allow. Nothing when the start time is no time.
std::optional<DueRun> dueRun(const TimerEntry &entry, const QDateTime &now);

} // namespace FiringRule
