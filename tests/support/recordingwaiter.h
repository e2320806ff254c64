#pragma once

#include "x10/waiter.h"

#include <QList>

// Records waits and sleeps instead of spending real time on them.
class RecordingWaiter final : public Waiter
{
public:
    void waitSeconds(double seconds) override { m_waits.append(seconds); }
    void sleepMs(int milliseconds) override { m_sleeps.append(milliseconds); }

    QList<double> waits() const { return m_waits; }
    QList<int> sleeps() const { return m_sleeps; }

private:
    QList<double> m_waits;
    QList<int> m_sleeps;
};
