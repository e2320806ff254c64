#pragma once

#include "timers/timerlog.h"

#include <QWidget>

#include <array>

class QPlainTextEdit;

// Text2(0) to Text2(6): one locked pane per timer, stacked, each showing its
// text in its colour on black as the log sets them.
class TimerPanesView final : public QWidget
{
    Q_OBJECT

public:
    explicit TimerPanesView(TimerLog &log, QWidget *parent = nullptr);

    QPlainTextEdit *pane(int index) const { return m_panes.at(index); }

private:
    void showPane(int index);

    TimerLog &m_log;
    std::array<QPlainTextEdit *, TimerLog::PaneCount> m_panes{};
};
