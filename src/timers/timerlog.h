#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <array>

class TimerTable;

// The timer log of this run and the seven status panes, one per timer.
// Appending never copies the text already logged.
class TimerLog final : public QObject
{
    Q_OBJECT

public:
    static constexpr int PaneCount = 7;
    static inline const QColor Set = QColor(0x00, 0xFF, 0x00);
    static inline const QColor NotSet = QColor(0xFF, 0xFF, 0x00);
    static inline const QColor Running = QColor(0x00, 0xFF, 0xFF);
    static inline const QColor Ended = QColor(0xFF, 0x00, 0x00);

    struct Pane
    {
        QString text;
        QColor colour = Set;
    };

    explicit TimerLog(QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void append(const QString &piece);
    void clear();

    const Pane &pane(int index) const { return m_panes.at(index); }
    void setPane(int index, const QString &text, const QColor &colour);

    // The idle text of one entry: what it is set for, or that it is not set.
    static Pane statusOf(const TimerTable &table, int index);
    // Rewrites all seven panes from the table.
    void refreshTimerStatus(const TimerTable &table);

Q_SIGNALS:
    void appended(const QString &piece);
    void cleared();
    void paneChanged(int index);

private:
    QString m_text;
    std::array<Pane, PaneCount> m_panes;
};
