#include "holdtimepacer.h"

#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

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
    if (m_holdTime <= std::chrono::nanoseconds::zero()) {
        sched_yield();
        return;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long total = deadline.tv_nsec + m_holdTime.count();
    deadline.tv_sec += time_t(total / 1000000000LL);
    deadline.tv_nsec = long(total % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}
