/*
 * Builds one text line for each of Timer 1 to 6 on one date. For each entry it asks TimerStarts
 * for the day's plan, finds why the timer would not start, and writes the single start, a range,
 * or "--:--". The reasons are checked in a fixed order, so an entry with no macro reads "not set"
 * even when its sun rule has no start either.
 */
#include "timersday.h"

#include "timers/firingrule.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"

namespace TimersDay {

namespace {

QString timeText(QTime time)
{
    // Seconds show only when they are not zero: 19:05:00 reads "19:05", while 19:05:30 reads
    // "19:05:30".
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

// Why a timer does not start on that day, or nothing when it does.
QString notStarting(const TimerEntry &entry, const StartPlan &plan, QDate date)
{
    if (entry.macroName.isEmpty())
        return QStringLiteral("not set");
    if (!plan.time)
        return plan.why;
    if (!entry.enabled)
        return QStringLiteral("off");
    // FiringRule decides the day. The reason names whichever day filter is set.
    if (!FiringRule::runsOn(entry, date))
        return entry.weekdaysOnly ? QStringLiteral("weekdays only") : QStringLiteral("weekends only");
    return {};
}

} // namespace

QStringList lines(const TimerTable &table, const TimerStarts &starts, QDate date)
{
    QStringList lines;
    for (int i = 0; i < TimerTable::Loop; ++i) {
        const TimerEntry &entry = table.entry(i);
        const StartPlan plan = starts.planFor(i, entry, date);
        const QString why = notStarting(entry, plan, date);
        QString time = QStringLiteral("--:--");
        if (why.isEmpty()) {
            // Without a random window earliest equals latest, so one time is shown. A 30-minute
            // window around 18:47 shows "18:17-19:17".
            time = plan.earliest == plan.latest ? timeText(*plan.time)
                                                : timeText(plan.earliest) + u'-' + timeText(plan.latest);
        }
        QString line = QStringLiteral("Timer %1  ").arg(i + 1) + time + QStringLiteral("  ") + entry.sun.description();
        if (!entry.macroName.isEmpty())
            line += QStringLiteral("  ") + entry.macroName;
        if (!why.isEmpty())
            line += QStringLiteral("  (") + why + u')';
        lines << line;
    }
    return lines;
}

} // namespace TimersDay
