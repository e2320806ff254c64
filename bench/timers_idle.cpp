// What the timer scheduler costs while it waits: CPU time per minute of a
// scheduler with nothing enabled (the clock alone ticks), then with the master
// switch on and all six start-time timers enabled for times far from now
// (seven 250 ms sources, every tick compares and returns), the same six
// timers following the sun (each tick asks for the day's computed start),
// and apart from those, with the loop timer looping a macro with a 10 s pause. Frames go to
// a sender that drops them, so only the scheduler and its waits are measured.
//   bench_timers_idle [seconds per measurement]     (default 20)
#include "corefakes.h"
#include "macros/macrofile.h"
#include "sounds/eventsounds.h"
#include "timers/timerclock.h"
#include "timers/location.h"
#include "timers/timerlog.h"
#include "timers/timerscheduler.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"
#include "x10/eventloopwaiter.h"
#include "x10/x10sender.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>

namespace {

class DroppingSender final : public X10Sender
{
public:
    void sendWake() override { ++m_sequences; }
    void sendDataBits(QStringView) override { ++m_frames; }
    void frmReturn() override {}
    void sendReturnPattern() override {}

    int m_sequences = 0;
    int m_frames = 0;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Figures
{
    double cpu = 0;
    double wall = 0;
    double msPerMinute() const { return cpu / wall * 60 * 1000; }
    double percentOfACore() const { return cpu / wall * 100; }
};

// Runs the event loop for that long, as the program idles between events.
Figures measure(int seconds)
{
    using Clock = std::chrono::steady_clock;
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double cpuStart = cpuSeconds();
    const auto wallStart = Clock::now();
    loop.exec();
    return {cpuSeconds() - cpuStart, std::chrono::duration<double>(Clock::now() - wallStart).count()};
}

void report(const char *what, const Figures &figures)
{
    std::printf("%-52s %8.2f ms CPU per minute  (%.4f %% of one core; %.2f ms in %.1f s)\n", what,
                figures.msPerMinute(), figures.percentOfACore(), figures.cpu * 1000, figures.wall);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QString folder = dir.path();
    MacroFile::write(QDir(folder).filePath(QStringLiteral("lamp.cro")),
                     {{QStringLiteral("0110000000000000"), QStringLiteral("0001")}});
    MacroFile::write(QDir(folder).filePath(QStringLiteral("cams.cro")),
                     {{QStringLiteral("0110000000000000"), QStringLiteral("0010")}});

    SystemTimerClock clock;
    EventLoopWaiter waiter;
    DroppingSender sender;
    TimerLog log;
    Store store;
    Silence player;
    EventSounds sounds(TrbSounds, store, player, folder);
    // Twelve hours from now: no timer comes due while measuring.
    const QString farAway = TimeText::clockText(clock.now().time().addSecs(12 * 3600));

    std::printf("timer scheduler, %d s per measurement, scaled to one minute\n", seconds);
    {
        TimerTable table(folder);
        TimerScheduler scheduler(table, log, sender, waiter, clock, sounds, store);
        report("nothing enabled, master off (clock alone)", measure(seconds));
    }
    // All six start-time timers on, each set as `set` says, with the master switch on.
    const auto measureSix = [&](const QString &what, const std::function<void(TimerTable &, int)> &set) {
        TimerTable table(folder);
        for (int i = 0; i < TimerScheduler::StartTimeTimers; ++i) {
            table.setMacroName(i, QStringLiteral("lamp.cro"));
            set(table, i);
            table.setEnabled(i, true);
        }
        TimerScheduler scheduler(table, log, sender, waiter, clock, sounds, store);
        scheduler.setMasterOn(true);
        report(qPrintable(what), measure(seconds));
        if (sender.m_sequences != 0)
            std::printf("  unexpected: %d runs started\n", sender.m_sequences);
    };
    measureSix(QStringLiteral("six timers enabled, master on (seven sources)"),
               [&](TimerTable &table, int i) { table.setStartTime(i, farAway); });

    QString error;
    Location::write(store, QStringLiteral("51.4769"), QStringLiteral("-0.0005"), &error);
    // The sun event farthest from now, so none comes due while measuring.
    const TimerStarts starts(store);
    TimerEntry entry;
    SunRule farthest;
    int distance = -1;
    for (const SunRule::Event event : {SunRule::Sunrise, SunRule::Sunset, SunRule::Dawn, SunRule::Dusk}) {
        entry.sun = {event, 0, 0};
        const std::optional<QTime> start = starts.planFor(0, entry, clock.now().date()).time;
        const int apart = start ? std::abs(start->secsTo(clock.now().time())) : 0;
        if (apart > distance) {
            distance = apart;
            farthest = entry.sun;
        }
    }
    measureSix(QStringLiteral("six timers at %1, master on").arg(farthest.description()),
               [&](TimerTable &table, int i) { table.setSunRule(i, farthest); });
    {
        TimerTable table(folder);
        table.setMacroName(TimerTable::Loop, QStringLiteral("cams.cro"));
        TimerScheduler scheduler(table, log, sender, waiter, clock, sounds, store);
        table.setEnabled(TimerTable::Loop, true);
        // The loop is stopped from inside its own tick, as unchecking its box would.
        QTimer::singleShot(seconds * 1000 - 10, &table, [&] { table.setEnabled(TimerTable::Loop, false); });
        report("loop timer looping (10 s pauses, frames dropped)", measure(seconds));
        std::printf("  %d passes, %d frames\n", sender.m_sequences, sender.m_frames);
    }
    return 0;
}
