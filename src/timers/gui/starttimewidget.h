#pragma once

#include "timers/starttimesetter.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class TimerClock;

// The clock setter of the timers window: hour, minutes and seconds, each a
// two-digit box with up and down arrows, the AM and PM boxes, the composed
// start time and the sync button. The rules live in StartTimeSetter.
class StartTimeWidget final : public QWidget
{
    Q_OBJECT

public:
    StartTimeWidget(const TimerClock &clock, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(StartTimeWidget)

    StartTimeSetter &setter() { return m_setter; }
    QString startTime() const { return m_setter.startTime(); }
    void syncToSystemTime();
    // Labels by which the window is dragged.
    QList<QWidget *> dragHandles() const { return m_dragHandles; }

private:
    void build();
    void showSetter();

    const TimerClock &m_clock;
    StartTimeSetter m_setter;
    std::array<QLineEdit *, StartTimeSetter::FieldCount> m_boxes{};
    std::array<QScrollBar *, StartTimeSetter::FieldCount> m_spinners{};
    QCheckBox *m_am = nullptr;
    QCheckBox *m_pm = nullptr;
    QLabel *m_startTime = nullptr;
    QList<QWidget *> m_dragHandles;
    int m_editing = -1;
};
