// Appends 100,000 start and end entries to the timer log: to the log alone,
// through its text widget (Text1), and through the log window shown in the
// log view, which brings the end into view after each entry. Prints the time
// of each block of 10,000 so that growth with the log's size shows: flat
// blocks mean each append costs the same, however long the log already is.
#include "benchfakes.h"
#include "platform/gui/textprinting.h"
#include "sounds/eventsounds.h"
#include "timers/gui/timerlogview.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/timerclock.h"
#include "timers/timerlog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kEntries = 100'000;
constexpr int kBlock = 10'000;

// Processor time of this thread: other programs sharing the machine do not
// count, as they do in the elapsed time.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A timer's start entry and its end entry, as the scheduler writes them.
QString entry(int i)
{
    const int timer = i / 2 % 6 + 1;
    if (i % 2 == 0) {
        return QStringLiteral("\r\nTimer %1 : (porch lights.cro)\r\n\t: T%1 Started at 7:05:00 PM\r\n").arg(timer);
    }
    return QStringLiteral("\r\n\t: T%1 Ended at 7:05:09 PM\r\n").arg(timer);
}

void run(const char *what, TimerLog &log, const std::function<void()> &afterBlock = {})
{
    std::printf("\n%s\n  entries   elapsed ms   cpu ms per 10,000\n", what);
    QElapsedTimer total;
    total.start();
    const double cpuStart = cpuMs();
    double first = 0;
    double last = 0;
    for (int block = 0; block < kEntries / kBlock; ++block) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuMs();
        for (int i = block * kBlock; i < (block + 1) * kBlock; ++i)
            log.append(entry(i));
        if (afterBlock)
            afterBlock();
        last = cpuMs() - cpuBefore;
        if (block == 0)
            first = last;
        std::printf("  %7d   %10.1f   %10.1f\n", (block + 1) * kBlock, double(timer.nsecsElapsed()) / 1e6, last);
    }
    std::printf("  total %.1f ms elapsed, %.1f ms cpu for %d entries (%lld characters); "
                "cpu of the last block / the first = %.2f\n",
                double(total.nsecsElapsed()) / 1e6, cpuMs() - cpuStart, kEntries,
                static_cast<long long>(log.text().size()), last / first);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    {
        TimerLog log;
        run("The log alone", log);
    }
    {
        TimerLog log;
        TimerLogView view(log);
        run("Through Text1, the window hidden", log);
    }
    {
        QTemporaryDir folder;
        Store store;
        Silence player;
        NoMessages messages;
        EventSounds sounds(TrbSounds, store, player, folder.path());
        TimerLog log;
        SystemTimerClock clock;
        TimerStatusWindow window(log, {sounds, store, messages, folder.path(), clock, TextPrinting::defaultPrinter});
        window.setStatusView(false);
        window.open();
        // Painting follows between blocks, as it would between timer events.
        run("Through the window shown in the log view", log, [] { QCoreApplication::processEvents(); });
    }
    return 0;
}
