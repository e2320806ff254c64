#pragma once

#include <QObject>
#include <QString>

#include <QDate>

#include <array>

class TimerStarts;
class TimerTable;
struct StartPlan;

// The timer log of this run and the seven status panes, one per timer.
// Appending never copies the text already logged.
class TimerLog final : public QObject
{
    Q_OBJECT

public:
    static constexpr int PaneCount = 7;
    // What a pane shows; its window gives each a colour.
    enum PaneColour { Set, NotSet, Running, Ended };

    struct Pane
    {
        QString text;
        PaneColour colour = Set;
    };

    explicit TimerLog(QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void append(const QString &piece);
    void clear();

    const Pane &pane(int index) const { return m_panes.at(index); }
    void setPane(int index, const QString &text, PaneColour colour);

    // The idle text of one entry: what it is set for, or that it is not set;
    // a timer set by the sun also tells today's start when it is given.
    static Pane statusOf(const TimerTable &table, int index, const StartPlan *today = nullptr);
    // Rewrites all seven panes from the table; with the starts, timers set
    // by the sun tell their start on `today`.
    void refreshTimerStatus(const TimerTable &table, const TimerStarts *starts = nullptr, QDate today = {});

Q_SIGNALS:
    void appended(const QString &piece);
    void cleared();
    void paneChanged(int index);

private:
    QString m_text;
    std::array<Pane, PaneCount> m_panes;
};
