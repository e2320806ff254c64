#pragma once

#include "x10/waiter.h"

#include <QStringList>

#include <functional>

// Waits take no time; they go into a shared event list ("wait 0.05",
// "sleep 150"), and a test may run other work inside them as the
// event-processing wait would.
class LoggingWaiter final : public Waiter
{
public:
    explicit LoggingWaiter(QStringList &log)
        : m_log(log)
    {
    }
    void waitSeconds(double seconds) override
    {
        // A loop that never ends fails at once instead of at the test's time-out.
        if (++m_waits > 1000)
            qFatal("runaway: more than 1000 waits");
        m_log << QStringLiteral("wait %1").arg(seconds);
        if (onWait)
            onWait();
    }
    void sleepMs(int milliseconds) override { m_log << QStringLiteral("sleep %1").arg(milliseconds); }

    std::function<void()> onWait;

private:
    QStringList &m_log;
    int m_waits = 0;
};
