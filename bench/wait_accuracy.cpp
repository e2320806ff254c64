// Measures how far waits overshoot while a timer keeps events flowing, and
// how much processor time they take: a wait must sleep, not spin.
#include "x10/eventloopwaiter.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Adds user and system time of the whole process, seconds plus microseconds over a million. For
// example, 1 s 200000 µs of user time and 0 s 300000 µs of system time give 1.5.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTimer events;
    long ticks = 0;
    QObject::connect(&events, &QTimer::timeout, &app, [&] { ++ticks; });
    // A 1 ms timer keeps events arriving, so each wait runs while events have to be handled; ticks
    // counts how many were.
    events.start(1);

    EventLoopWaiter waiter;
    // Each pair is a wait length in seconds and how many times it is repeated, so each batch waits
    // about 2, 4 and 6 s.
    for (const auto &[seconds, repeats] : {std::pair(0.05, 40), std::pair(0.5, 8), std::pair(2.0, 3)}) {
        std::vector<double> overshoot;
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        for (int i = 0; i < repeats; ++i) {
            const auto start = Clock::now();
            waiter.waitSeconds(seconds);
            // Overshoot in milliseconds is the measured time less the time asked for. A 0.05 s
            // wait that takes 51.2 ms adds 1.2.
            overshoot.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() - seconds * 1e3);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        const double cpu = cpuSeconds() - cpuBefore;
        std::sort(overshoot.begin(), overshoot.end());
        // After the sort, index size / 2 is the upper middle value; for 40 repeats that is element
        // 20.
        const double median = overshoot[overshoot.size() / 2];
        // The processor share is process time over wall time for the whole batch, so a wait that
        // spins shows close to 100 %.
        std::printf("wait %.2f s x %d: overshoot min %.3f median %.3f max %.3f ms (goal median <= 2 ms: %s); "
                    "processor %.1f %% of the time\n",
                    seconds, repeats, overshoot.front(), median, overshoot.back(), median <= 2 ? "met" : "MISSED",
                    100 * cpu / wall);
    }
    std::printf("%ld timer events were handled during the waits\n", ticks);
    return 0;
}
