/*
 * Lays out the six timed rows under two lines of headings in one grid, and the loop timer's row in
 * a separate framed grid. Each TimerRow places its own controls through placeIn with a Columns
 * value. The panels add only the headings and gather them in m_dragHandles, the widgets the window
 * is dragged by.
 */
#include "timerrowspanel.h"

#include "timers/gui/timerrow.h"
#include "timers/timertable.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kFirstRow = 2;
// A timer's controls, and its sun controls below them.
constexpr int kLinesPerRow = 2;

} // namespace

TimerRowsPanel::TimerRowsPanel(TimerTable &table, const TodayStarts &today, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);

    const TimerRow::Columns columns;
    // This heading spans two columns, over the enter button and the name box.
    grid->addWidget(addLabel("lblAdd", tr("Click to add macro and start time")), 0, columns.enter, 1, 2);
    grid->addWidget(addLabel("lblDays", tr("Days")), 0, columns.weekdays, 1, 2, Qt::AlignCenter);
    const std::pair<const char *, QString> headings[] = {{"lblName", tr("Macro name to run")},
                                                         {"lblTime", tr("Time to start")},
                                                         {"lblOn", tr("On")},
                                                         {"lblMF", tr("M-F")},
                                                         {"lblSS", tr("S-S")},
                                                         {"lblClr", tr("Clr")}};
    const int headingColumns[] = {columns.name, columns.time, columns.on, columns.weekdays, columns.weekends,
                                  columns.clear};
    for (int i = 0; i < int(std::size(headings)); ++i)
        grid->addWidget(addLabel(headings[i].first, headings[i].second), 1, headingColumns[i], Qt::AlignCenter);

    for (int i = 0; i < RowCount; ++i) {
        m_rows[i] = new TimerRow(table, i, this, &today);
        m_rows[i]->placeIn(grid, kFirstRow + kLinesPerRow * i, columns);
    }
    const int end = kFirstRow + kLinesPerRow * RowCount;
    grid->addWidget(addLabel("lblEveryday", tr("Uncheck both for everday")), end, columns.on, 1,
                    columns.clear - columns.on + 1, Qt::AlignCenter);
    grid->setColumnStretch(columns.name, 3);
    grid->setColumnStretch(columns.time, 2);
    grid->setRowStretch(end + 1, 1);
}

QLabel *TimerRowsPanel::addLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    m_dragHandles << label;
    return label;
}

LoopTimerFrame::LoopTimerFrame(TimerTable &table, QWidget *parent)
    : QGroupBox(tr("Loop Timer (runs the macro continuously until un-checked)"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);

    TimerRow::Columns columns;
    // The loop row drops the time, T and M columns, and the remaining columns move left so that On
    // sits in column 2, right after the name.
    columns.time = columns.timeOnly = columns.macroOnly = -1;
    columns.on = 2;
    columns.weekdays = 3;
    columns.weekends = 4;
    columns.clear = 5;
    const std::pair<const char *, QString> headings[] = {
        {"lblLoopOn", tr("On")}, {"lblLoopMF", tr("M-F")}, {"lblLoopSS", tr("S-S")}, {"lblLoopClr", tr("Clr")}};
    for (int i = 0; i < int(std::size(headings)); ++i) {
        auto *heading = new QLabel(headings[i].second, this);
        heading->setObjectName(QLatin1String(headings[i].first));
        QFont small = heading->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        heading->setFont(small);
        // The headings go into consecutive columns from On, so their order must match on,
        // weekdays, weekends and clear at columns 2 to 5.
        grid->addWidget(heading, 0, columns.on + i, Qt::AlignCenter);
        m_dragHandles << heading;
    }
    m_row = new TimerRow(table, TimerTable::Loop, this);
    m_row->placeIn(grid, 1, columns);
    grid->setColumnStretch(columns.name, 1);
    // The whole frame is a drag handle here, while the timed panel offers only its labels.
    m_dragHandles << this;
}
