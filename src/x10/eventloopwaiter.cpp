#include "eventloopwaiter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>

double secondsFromText(const QString &text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(seconds) ? seconds : 0.0;
}

void EventLoopWaiter::waitSeconds(double seconds)
{
    if (!(seconds > 0))
        return;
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
    do {
        timedOut = false;
        timer.start(std::max<qint64>(1, deadline.remainingTime()));
        loop.exec();
    } while (timedOut && !deadline.hasExpired());
}

void EventLoopWaiter::sleepMs(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
