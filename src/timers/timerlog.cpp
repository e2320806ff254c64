#include "timerlog.h"

#include "timers/timertable.h"

TimerLog::TimerLog(QObject *parent)
    : QObject(parent)
{
}

void TimerLog::append(const QString &piece)
{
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
    m_panes[index] = {text, colour};
    Q_EMIT paneChanged(index);
}

TimerLog::Pane TimerLog::statusOf(const TimerTable &table, int index)
{
    const TimerEntry &entry = table.entry(index);
    const QString label = index == TimerTable::Loop ? QStringLiteral("Loop Timer")
                                                    : QStringLiteral("Timer %1").arg(index + 1);
    if (!entry.enabled)
        return {label + QStringLiteral(", Not Set!\r\n"), NotSet};
    const QString days = entry.weekdaysOnly   ? QStringLiteral("Weekdays ")
                         : entry.weekendsOnly ? QStringLiteral("Weekends ")
                                              : QStringLiteral("Everyday ");
    const QString name = entry.macroName.isEmpty() ? QStringLiteral("Empty") : entry.macroName;
    return {label + QStringLiteral(", Set For ") + days + QStringLiteral("at ") + entry.startTime
                + QStringLiteral("\r\n\t(") + name + QStringLiteral(")\r\n"),
            Set};
}

void TimerLog::refreshTimerStatus(const TimerTable &table)
{
    for (int i = 0; i < PaneCount; ++i) {
        const Pane status = statusOf(table, i);
        setPane(i, status.text, status.colour);
    }
}
