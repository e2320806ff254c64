#include "timerclock.h"

#include <QLocale>

namespace TimeText {

QString clockText(const QTime &time)
{
    // Fixed, not the locale's: it must match what the clock setter composes.
    return QLocale::c().toString(time, QStringLiteral("h:mm:ss AP"));
}

QTime parseStartTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const char *format : {"h:mm:ss AP", "h:mm:ss"}) {
        const QTime time = QLocale::c().toTime(trimmed, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace TimeText

RunningTimerClock::RunningTimerClock(const QDateTime &start)
    : m_start(start)
{
    m_sinceStart.start();
}

QDateTime RunningTimerClock::now() const
{
    return m_start.addMSecs(m_sinceStart.elapsed());
}
