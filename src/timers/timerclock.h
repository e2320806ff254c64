#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

// The time of day the timers see; tests set it.
class TimerClock
{
public:
    virtual ~TimerClock() = default;
    virtual QDateTime now() const = 0;
};

class SystemTimerClock final : public TimerClock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock set to a start time that then runs on at the pace of the
// monotonic clock: tests of a whole program fire its timers when they want.
class RunningTimerClock final : public TimerClock
{
public:
    explicit RunningTimerClock(const QDateTime &start);
    QDateTime now() const override;

private:
    QDateTime m_start;
    QElapsedTimer m_sinceStart;
};

namespace TimeText {

// The clock text, shaped like a 12-hour start time: "7:05:09 PM".
QString clockText(const QTime &time);
// A start time as composed by the clock setter, 12-hour ("7:05:09 PM") or
// 24-hour ("19:05:09"); an invalid time when it is neither.
QTime parseStartTime(const QString &text);

} // namespace TimeText
