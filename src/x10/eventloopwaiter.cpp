#include "eventloopwaiter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace {

// About 31 years, well inside what a deadline's nanoseconds can hold.
constexpr double kLongestWaitSeconds = 1e9;

} // namespace

double secondsFromText(const QString &text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(seconds) ? seconds : 0.0;
}

void EventLoopWaiter::waitSeconds(double seconds)
{
    if (!(seconds > 0) || m_stopped)
        return;
    // Longer than the nanoseconds of a deadline can hold: as good as forever.
    seconds = std::min(seconds, kLongestWaitSeconds);
    using namespace std::chrono;
    const auto length = duration_cast<nanoseconds>(duration<double>(seconds));
    const QDeadlineTimer deadline(length, Qt::PreciseTimer);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The timer may fire a hair early; wait out whatever is left. A loop that
    // ends for another reason means the application is quitting: stop waiting.
    m_loops.append(&loop);
    do {
        timedOut = false;
        // A timer counts at most INT_MAX ms; a longer wait takes several rounds.
        timer.start(int(std::clamp<qint64>(deadline.remainingTime(), 1, INT_MAX)));
        loop.exec();
    } while (timedOut && !deadline.hasExpired() && !m_stopped);
    m_loops.removeOne(&loop);
}

void EventLoopWaiter::stop()
{
    m_stopped = true;
    for (QEventLoop *loop : std::as_const(m_loops))
        loop->quit();
}

void EventLoopWaiter::sleepMs(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
