#include "holdtimepacer.h"

#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

namespace {
constexpr std::chrono::microseconds kWakeUpMargin{100};
}

HoldTimePacer::HoldTimePacer(std::chrono::nanoseconds holdTime)
    : m_holdTime(holdTime)
{
    // The default timer slack of 50 us would stretch every state by a tenth.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

std::chrono::nanoseconds HoldTimePacer::holdTimeFrom(const SettingsStore &store)
{
    bool ok = false;
    double ms = HoldTimeKey.read(store).toDouble(&ok);
    if (!ok || !(ms >= 0) || ms > 100)
        ms = QString::fromLatin1(HoldTimeKey.defaultValue).toDouble();
    return std::chrono::nanoseconds(qint64(ms * 1e6));
}

void HoldTimePacer::holdState()
{
    using namespace std::chrono;
    if (m_holdTime <= nanoseconds::zero()) {
        sched_yield();
        return;
    }
    // Sleep for most of the hold, then yield through the last stretch: waking
    // from a sleep takes tens of microseconds, which over the 80 states of a
    // frame would add up to several milliseconds.
    const auto deadline = steady_clock::now() + m_holdTime;
    const auto sleepUntil = deadline - kWakeUpMargin;
    const auto sinceEpoch = duration_cast<nanoseconds>(sleepUntil.time_since_epoch()).count();
    if (sleepUntil > steady_clock::now()) {
        const timespec wake{time_t(sinceEpoch / 1000000000LL), long(sinceEpoch % 1000000000LL)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
    }
    while (steady_clock::now() < deadline)
        sched_yield();
}
