/*
 * Builds the controls of one timer row on the given parent widget and keeps them in step with one
 * entry of the timer table. Edits go into the table through its setters. The table's entryChanged
 * signal brings each change back through showEntry, which refills the boxes and changes the colour
 * look when the enabled state differs from the one last shown. Buttons only emit actionRequested
 * with their Action, and the listener does the work. The row object filters the mouse and focus
 * events of its two text boxes.
 */
#include "timerrow.h"

#include "platform/gui/tooltips.h"
#include "timers/gui/sunstartcontrols.h"
#include "timers/gui/timerlook.h"
#include "timers/timertable.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TimerRow::TimerRow(TimerTable &table, int index, QWidget *parent, const TodayStarts *today)
    : QObject(parent)
    , m_table(table)
    , m_index(index)
{
    // n is the one-based number shown to the user, while arrayName uses the zero-based index, so
    // Timer 1's controls are named Command2(0), Text1(0) and so on.
    const QString n = QString::number(index + 1);
    const auto arrayName = [index](const char *name) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    };

    m_enter = addButton(parent, arrayName("Command2"), n + QStringLiteral(" --->"),
                        tr("Enter selected Macro and Start Time for Timer %1 (Timer must have both to operate)").arg(n),
                        Action::EnterBoth);
    m_name = new QLineEdit(parent);
    m_name->setObjectName(arrayName("Text1"));
    m_time = new QLineEdit(parent);
    m_time->setObjectName(arrayName("Text2"));
    m_name->setAccessibleName(tr("Timer %1 macro").arg(n));
    m_time->setAccessibleName(tr("Timer %1 start time").arg(n));
    // Both boxes start read-only; setManualEntry lifts this, and the event filter turns a click on
    // a read-only box into focusListRequested.
    for (QLineEdit *box : {m_name, m_time}) {
        box->setReadOnly(true);
        box->installEventFilter(this);
    }
    // textEdited fires for user typing but not for setText, so the refills in showEntry do not
    // write back into the table.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { m_table.setMacroName(m_index, text); });
    connect(m_time, &QLineEdit::textEdited, this, [this](const QString &text) { m_table.setStartTime(m_index, text); });
    // The loop timer's start time is kept but never shown.
    if (isLoop())
        m_time->hide();
    // Made here so that the keyboard reaches them right after the time box.
    if (today && !isLoop()) {
        m_sun = new SunStartControls(table, index, *today, parent);
        connect(m_sun, &SunStartControls::ruleChanged, this, &TimerRow::statusChanged);
    }

    m_on = addBox(parent, arrayName("chkEnable"), tr("Check to turn Timer %1 ON -- un-check for OFF").arg(n));
    m_on->setAccessibleName(tr("Timer %1 on").arg(n));
    TimerLook::padColouredBox(m_on);
    // Toggled, not clicked, so that the keyboard and assistive tools reach the
    // table too. Showing the table toggles a box to what the table holds,
    // which is no change to make.
    connect(m_on, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked == m_table.entry(m_index).enabled)
            return;
        m_table.setEnabled(m_index, checked);
        // The box follows the table, which refuses a row without macro or time.
        showEntry();
        // This runs even when showEntry left m_shownEnabled unchanged, so the first click always
        // ends the Initial look, and a switch-on the table refused paints the row Off.
        applyLook(m_table.entry(m_index).enabled ? Look::On : Look::Off);
        Q_EMIT enableClicked();
    });
    m_weekdays = addBox(parent, arrayName("chkMF"), tr("Check to run Timer %1 Monday through Friday ONLY").arg(n));
    m_weekdays->setAccessibleName(tr("Timer %1 Monday to Friday only").arg(n));
    connect(m_weekdays, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked == m_table.entry(m_index).weekdaysOnly)
            return;
        m_table.setWeekdaysOnly(m_index, checked);
        Q_EMIT statusChanged();
    });
    m_weekends = addBox(parent, arrayName("chkSS"), tr("Check to run Timer %1 Saturday and Sunday ONLY").arg(n));
    m_weekends->setAccessibleName(tr("Timer %1 Saturday and Sunday only").arg(n));
    connect(m_weekends, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked == m_table.entry(m_index).weekendsOnly)
            return;
        m_table.setWeekendsOnly(m_index, checked);
        Q_EMIT statusChanged();
    });

    if (!isLoop()) {
        m_timeOnly = addButton(parent, arrayName("cmdT"), QStringLiteral("T"),
                               tr("Update the Time only for Timer %1 (leaves the macro as-is)").arg(n),
                               Action::EnterTime);
        m_macroOnly = addButton(
            parent, arrayName("cmdM"), QStringLiteral("M"),
            tr("Enter selected Macro for Timer %1 (use to change the macro without changing the time)").arg(n),
            Action::EnterMacro);
    }
    m_clear = addButton(parent, arrayName("Command4"), QStringLiteral("C"), tr("Click to clear Timer %1").arg(n),
                        Action::Clear);
    // The loop row has no T or M button, so those pointers stay null and are skipped; each button
    // that exists is made square, its width set to its height hint.
    for (QPushButton *button : {m_timeOnly, m_macroOnly, m_clear}) {
        if (button)
            button->setFixedWidth(button->sizeHint().height());
    }

    connect(&m_table, &TimerTable::entryChanged, this, [this](int changed) {
        if (changed == m_index)
            showEntry();
    });
    // The table may come loaded already: a row that it holds on shows the look
    // that switching it on gives, as when the files load into a fresh row.
    applyLook(Look::Initial);
    // Initial is applied before showEntry so that showEntry, comparing against m_shownEnabled that
    // starts false, can replace it with On for a row already held on.
    showEntry();
}

bool TimerRow::isLoop() const
{
    // Only the loop row lacks sun controls, a shown time box and the T and M buttons.
    return m_index == TimerTable::Loop;
}

QPushButton *TimerRow::addButton(QWidget *parent, const QString &name, const QString &text, const QString &tip,
                                 Action action)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    Tooltips::setTip(button, tip);
    connect(button, &QPushButton::clicked, this, [this, action] { Q_EMIT actionRequested(action); });
    return button;
}

QCheckBox *TimerRow::addBox(QWidget *parent, const QString &name, const QString &tip)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    Tooltips::setTip(box, tip);
    return box;
}

void TimerRow::placeIn(QGridLayout *grid, int row, const Columns &columns)
{
    // A negative column, or a control this row never made, leaves that control out of the grid.
    const auto place = [&](QWidget *control, int column) {
        if (control && column >= 0)
            grid->addWidget(control, row, column, Qt::AlignCenter);
    };
    place(m_enter, columns.enter);
    if (columns.name >= 0)
        grid->addWidget(m_name, row, columns.name);
    // The loop row's time box is never placed, whatever columns.time holds.
    if (!isLoop() && columns.time >= 0)
        grid->addWidget(m_time, row, columns.time);
    // Example: with the default columns the sun controls span columns 0 to 8, nine cells, on the
    // grid line below row.
    if (m_sun)
        m_sun->placeIn(grid, row + 1, columns.enter, columns.clear - columns.enter + 1);
    place(m_on, columns.on);
    place(m_weekdays, columns.weekdays);
    place(m_weekends, columns.weekends);
    place(m_timeOnly, columns.timeOnly);
    place(m_macroOnly, columns.macroOnly);
    place(m_clear, columns.clear);
}

void TimerRow::setManualEntry(bool allowed)
{
    m_name->setReadOnly(!allowed);
    m_time->setReadOnly(!allowed);
}

void TimerRow::resetLook()
{
    // Taking the current enabled state as already shown stops showEntry from replacing the Initial
    // look until that state changes again.
    m_shownEnabled = m_table.entry(m_index).enabled;
    applyLook(Look::Initial);
}

void TimerRow::showEntry()
{
    const TimerEntry &entry = m_table.entry(m_index);
    // Rewriting an unchanged text would move the caret while the user types.
    if (m_name->text() != entry.macroName)
        m_name->setText(entry.macroName);
    if (m_time->text() != entry.startTime)
        m_time->setText(entry.startTime);
    // A sun time rules: the clock time is kept for when the row goes back to it.
    m_time->setEnabled(entry.sun.isClock());
    // The long-name tooltip holds whatever the tooltip preference says.
    m_name->setToolTip(entry.macroName.size() >= LongName ? entry.macroName : QString());
    // Setting these fires toggled, but the handlers find the table already holds the value and
    // return at once.
    m_on->setChecked(entry.enabled);
    m_weekdays->setChecked(entry.weekdaysOnly);
    m_weekends->setChecked(entry.weekendsOnly);
    if (entry.enabled != m_shownEnabled) {
        m_shownEnabled = entry.enabled;
        applyLook(entry.enabled ? Look::On : Look::Off);
    }
}

void TimerRow::applyLook(Look look)
{
    m_look = look;
    // Off is the default look. Initial depends on the row: the loop row gets the Off background
    // with black text, and a timed row gets a white background with the Off text colour.
    QColor back = TimerLook::OffBack;
    QColor text = TimerLook::OffText;
    if (look == Look::On) {
        back = TimerLook::OnBack;
        text = TimerLook::OnText;
    } else if (look == Look::Initial) {
        back = isLoop() ? TimerLook::OffBack : QColor(Qt::white);
        text = isLoop() ? QColor(Qt::black) : TimerLook::OffText;
    }
    TimerLook::paintBack(m_on, back);
    TimerLook::paint(m_name, QPalette::Text, text);
    TimerLook::paint(m_time, QPalette::Text, text);
}

bool TimerRow::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return false;
    // A press on a read-only box is swallowed, so it neither moves the caret nor selects, and the
    // owner is asked to focus the list instead; while typing is allowed, the press goes through.
    if (event->type() == QEvent::MouseButtonPress && box->isReadOnly()) {
        Q_EMIT focusListRequested();
        return true;
    }
    // FocusOut is only observed and then passed on, so the box still loses the focus normally.
    if (event->type() == QEvent::FocusOut)
        Q_EMIT statusChanged();
    return false;
}
