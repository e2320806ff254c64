#pragma once

#include "timers/timerclock.h"

// A clock that stands where the test puts it.
class SettableClock final : public TimerClock
{
public:
    explicit SettableClock(const QDateTime &now)
        : m_now(now)
    {
    }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void set(QDate date, QTime time) { m_now = QDateTime(date, time); }
    void advanceMs(int ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
