/*
 * Keeps this run's log text and the seven pane states, sending a signal on each change so views
 * can follow, and builds each pane's idle status from a table entry. refreshTimerStatus walks
 * every pane, asks the starts for today's plan only for a timer set by the sun and only when
 * starts are given, and hands that plan to statusOf, which falls back to the rule's description
 * alone when no plan comes.
 */
#include "timerlog.h"

#include "timers/timerclock.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"

TimerLog::TimerLog(QObject *parent)
    : QObject(parent)
{
}

void TimerLog::append(const QString &piece)
{
    // Only the new piece goes out with the signal, so a listener that already holds the earlier
    // text just adds it.
    m_text += piece;
    Q_EMIT appended(piece);
}

void TimerLog::clear()
{
    m_text.clear();
    Q_EMIT cleared();
}

void TimerLog::setPane(int index, const QString &text, PaneColour colour)
{
    // The pane is replaced whole, and the signal is sent even when text and colour are unchanged.
    m_panes[index] = {text, colour};
    Q_EMIT paneChanged(index);
}

namespace {

// "sunset +15, 6:47:00 PM today", or why there is no start today.
QString sunStart(const SunRule &rule, const StartPlan *today)
{
    if (!today)
        return rule.description();
    // A plan without a time carries its reason in why, which follows the rule's description and ",
    // none today: ".
    if (!today->time)
        return rule.description() + QStringLiteral(", none today: ") + today->why;
    return rule.description() + QStringLiteral(", ") + TimeText::clockText(*today->time) + QStringLiteral(" today");
}

} // namespace

TimerLog::Pane TimerLog::statusOf(const TimerTable &table, int index, const StartPlan *today)
{
    const TimerEntry &entry = table.entry(index);
    const QString label = index == TimerTable::Loop ? QStringLiteral("Loop Timer")
                                                    : QStringLiteral("Timer %1").arg(index + 1);
    // A disabled timer shows only its label and NotSet, whatever its name, days or start.
    if (!entry.enabled)
        return {label + QStringLiteral(", Not Set!\r\n"), NotSet};
    // weekdaysOnly is tested first, so an entry with both day flags reads Weekdays.
    const QString days = entry.weekdaysOnly   ? QStringLiteral("Weekdays ")
                         : entry.weekendsOnly ? QStringLiteral("Weekends ")
                                              : QStringLiteral("Everyday ");
    const QString name = entry.macroName.isEmpty() ? QStringLiteral("Empty") : entry.macroName;
    const QString start = entry.sun.isClock() ? entry.startTime : sunStart(entry.sun, today);
    // For example, index 2 set for weekdays at 7:00 with macro Lights gives "Timer 3, Set For
    // Weekdays at 7:00", a CR LF, then a tab and "(Lights)".
    return {label + QStringLiteral(", Set For ") + days + QStringLiteral("at ") + start
                + QStringLiteral("\r\n\t(") + name + QStringLiteral(")\r\n"),
            Set};
}

void TimerLog::refreshTimerStatus(const TimerTable &table, const TimerStarts *starts, QDate today)
{
    for (int i = 0; i < PaneCount; ++i) {
        // Without starts, sun timers show their rule but no time for today.
        const bool bySun = !table.entry(i).sun.isClock() && starts;
        const std::optional<StartPlan> plan = bySun ? std::optional(starts->planFor(i, table.entry(i), today))
                                                    : std::nullopt;
        const Pane status = statusOf(table, i, plan ? &*plan : nullptr);
        setPane(i, status.text, status.colour);
    }
}
