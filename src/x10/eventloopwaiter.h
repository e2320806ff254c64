#pragma once

#include "x10/waiter.h"

#include <QList>

class QEventLoop;

// Waits in a nested event loop until a deadline on the monotonic clock, so a
// wait lasts as long as asked whatever the time of day does meanwhile, and the
// process sleeps instead of spinning.
class EventLoopWaiter final : public Waiter
{
public:
    void waitSeconds(double seconds) override;
    void sleepMs(int milliseconds) override;

    // The program is ending: every wait under way returns now, and later
    // ones return at once, so whatever waits unwinds.
    void stop();

private:
    QList<QEventLoop *> m_loops;
    bool m_stopped = false;
};
