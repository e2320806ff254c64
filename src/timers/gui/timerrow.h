#pragma once

#include <QObject>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class SunStartControls;
class TimerTable;
struct TodayStarts;

// The controls of one row of the timers window, which show and edit one
// entry of the timer table: the "n --->" button, the macro name and start
// time boxes, On, M-F, S-S, and the T, M and C buttons, and for Timer 1 to 6
// the sun controls on a line of their own below. The window places
// them in its grid, so that rows line up under the column headings.
class TimerRow final : public QObject
{
    Q_OBJECT

public:
    enum class Action { EnterBoth, EnterTime, EnterMacro, Clear };
    // Until the On box first changes a row keeps the look it loaded with.
    enum class Look { Initial, On, Off };
    // Where each control goes in the grid; -1 leaves it out.
    struct Columns
    {
        int enter = 0, name = 1, time = 2, on = 3, weekdays = 4, weekends = 5, timeOnly = 6, macroOnly = 7,
            clear = 8;
    };

    // A name box shows its own text as its tooltip from this length on.
    static constexpr int LongName = 19;

    // Timer 1 to 6 get sun controls that tell their start from `today`; the
    // loop timer has no start and gets none.
    TimerRow(TimerTable &table, int index, QWidget *parent, const TodayStarts *today = nullptr);
    Q_DISABLE_COPY_MOVE(TimerRow)

    int index() const { return m_index; }
    SunStartControls *sun() const { return m_sun; }
    // The sun controls, if any, go on the grid row below `row`, across the whole row.
    void placeIn(QGridLayout *grid, int row, const Columns &columns);

    // "Allow Manual": the name and time boxes take typing only while it is checked.
    void setManualEntry(bool allowed);
    void resetLook();
    Look look() const { return m_look; }

Q_SIGNALS:
    void actionRequested(TimerRow::Action action);
    // On was clicked and the table has taken it.
    void enableClicked();
    // A day box or the sun rule changed, or a name or time box lost the focus.
    void statusChanged();
    // A box was clicked while it takes no typing.
    void focusListRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isLoop() const;
    QPushButton *addButton(QWidget *parent, const QString &name, const QString &text, const QString &tip,
                           Action action);
    QCheckBox *addBox(QWidget *parent, const QString &name, const QString &tip);
    void showEntry();
    void applyLook(Look look);

    TimerTable &m_table;
    int m_index;
    QPushButton *m_enter = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_time = nullptr;
    SunStartControls *m_sun = nullptr;
    QCheckBox *m_on = nullptr;
    QCheckBox *m_weekdays = nullptr;
    QCheckBox *m_weekends = nullptr;
    QPushButton *m_timeOnly = nullptr;
    QPushButton *m_macroOnly = nullptr;
    QPushButton *m_clear = nullptr;
    bool m_shownEnabled = false;
    Look m_look = Look::Initial;
};
