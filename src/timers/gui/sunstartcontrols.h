#pragma once

#include "timers/sunrule.h"

#include <QObject>

class QComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QWidget;
class TimerClock;
class TimerStarts;
class TimerTable;

// What a row needs to tell when its timer starts today: the plans and the
// clock that says which day it is.
struct TodayStarts
{
    const TimerStarts &starts;
    const TimerClock &clock;
};

// The sun controls of one of Timer 1 to 6: what the timer starts at (its
// clock time or a sun event), the offset from the event, the random window,
// and the start that gives today. They show and edit the table's sun rule.
class SunStartControls final : public QObject
{
    Q_OBJECT

public:
    SunStartControls(TimerTable &table, int index, const TodayStarts &today, QWidget *parent);
    Q_DISABLE_COPY_MOVE(SunStartControls)

    // On one line across the given columns.
    void placeIn(QGridLayout *grid, int row, int column, int columnSpan);
    // Tells the start today again, as the place or the day may have changed.
    void showToday();

Q_SIGNALS:
    // A sun event was chosen while no place is stored: the choice went back
    // to the clock time.
    void locationNeeded();
    // The table took an edit of the rule.
    void ruleChanged();

private:
    void chooseEvent(int comboIndex);
    void setRule(const SunRule &rule);
    void showRule();
    QString todayText() const;

    TimerTable &m_table;
    int m_index;
    TodayStarts m_today;
    QWidget *m_line = nullptr;
    QComboBox *m_event = nullptr;
    QSpinBox *m_offset = nullptr;
    QSpinBox *m_random = nullptr;
    QLabel *m_start = nullptr;
};
