#pragma once

#include <QGroupBox>
#include <QWidget>

#include <array>

class QLabel;
class TimerRow;
class TimerTable;
struct TodayStarts;

// The six timer rows of the timers window under their column headings.
class TimerRowsPanel final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowCount = 6;

    TimerRowsPanel(TimerTable &table, const TodayStarts &today, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TimerRowsPanel)

    TimerRow *row(int index) const { return m_rows.at(index); }
    // Labels by which the window is dragged.
    QList<QWidget *> dragHandles() const { return m_dragHandles; }

private:
    QLabel *addLabel(const char *name, const QString &text);

    std::array<TimerRow *, RowCount> m_rows{};
    QList<QWidget *> m_dragHandles;
};

// The loop timer's row in its frame, with its own small headings.
class LoopTimerFrame final : public QGroupBox
{
    Q_OBJECT

public:
    LoopTimerFrame(TimerTable &table, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LoopTimerFrame)

    TimerRow *row() const { return m_row; }
    QList<QWidget *> dragHandles() const { return m_dragHandles; }

private:
    TimerRow *m_row = nullptr;
    QList<QWidget *> m_dragHandles;
};
