#pragma once

#include "waiter.h"

// Waits in a nested event loop until a deadline on the monotonic clock, so a
// wait lasts as long as asked whatever the time of day does meanwhile, and the
// process sleeps instead of spinning.
class EventLoopWaiter final : public Waiter
{
public:
    void waitSeconds(double seconds) override;
    void sleepMs(int milliseconds) override;
};
