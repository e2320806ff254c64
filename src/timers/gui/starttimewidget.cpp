/*
 * Builds the start-time clock: for each StartTimeSetter field a text box with a vertical scroll
 * bar beside it, the AM and PM check boxes, the composed start time label and a sync button. Every
 * edit goes one way into m_setter: typed text, spinner values, AM/PM toggles, or syncToSystemTime
 * with the clock's current time. The setter's changed signal comes back through showSetter, which
 * repaints each control from the setter's state. The labels built here are collected in
 * m_dragHandles.
 */
#include "starttimewidget.h"

#include "platform/gui/tooltips.h"
#include "timers/timerclock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A scroll bar's upper arrow lowers its value; the spinners run the other
// way, so each shows the negated value.
int barValue(int value)
{
    // Example: a setter range of 0 to 23 becomes a bar range of -23 to 0, and a value of 5 shows
    // as -5. The upper arrow lowers the bar to -6, which the valueChanged lambda negates back to
    // 6.
    return -value;
}

QString fieldName(StartTimeSetter::Field field)
{
    // Each named field has a case; the empty name after the switch is only reached for a value
    // outside them.
    switch (field) {
    case StartTimeSetter::Hour:
        return QCoreApplication::translate("StartTimeWidget", "Start hour");
    case StartTimeSetter::Minutes:
        return QCoreApplication::translate("StartTimeWidget", "Start minutes");
    case StartTimeSetter::Seconds:
        return QCoreApplication::translate("StartTimeWidget", "Start seconds");
    }
    return {};
}

} // namespace

StartTimeWidget::StartTimeWidget(const TimerClock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
{
    // build comes first because showSetter writes into the boxes, spinners and labels it creates.
    // The first showSetter fills them from the setter's starting state.
    build();
    connect(&m_setter, &StartTimeSetter::changed, this, &StartTimeWidget::showSetter);
    showSetter();
}

void StartTimeWidget::build()
{
    auto *heading = new QLabel(tr("Start Time"), this);
    heading->setObjectName(QStringLiteral("lblStartTime"));
    heading->setAlignment(Qt::AlignCenter);
    m_dragHandles << heading;

    auto *clock = new QHBoxLayout;
    clock->setSpacing(1);
    clock->addStretch();
    // Fixed box width: the advance of three digits plus 10 px, so two-digit text fits with room to
    // spare.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10;
    for (int i = 0; i < StartTimeSetter::FieldCount; ++i) {
        const auto field = StartTimeSetter::Field(i);
        QLineEdit *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text3(%1)").arg(i));
        box->setAccessibleName(fieldName(field));
        box->setFixedWidth(boxWidth);
        box->setAlignment(Qt::AlignCenter);
        Tooltips::setTip(box, tr("Use the up and down arrows to adjust the start time"));
        // textEdited fires only for user edits, not for setText. m_editing marks the box while
        // setBoxText runs, so a changed signal raised inside it makes showSetter skip that box.
        connect(box, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            // The box being typed in keeps its text until the typing ends.
            m_editing = field;
            m_setter.setBoxText(field, text);
            m_editing = -1;
        });
        // When typing ends (Enter or leaving the box), showSetter runs with m_editing back at -1,
        // so the box takes the setter's form of its text.
        connect(box, &QLineEdit::editingFinished, this, &StartTimeWidget::showSetter);
        m_boxes[i] = box;

        auto *spinner = new QScrollBar(Qt::Vertical, this);
        spinner->setObjectName(QStringLiteral("VSTime(%1)").arg(i));
        // Focusable, so the arrow keys turn it as the mouse does.
        spinner->setFocusPolicy(Qt::StrongFocus);
        spinner->setAccessibleName(tr("Adjust %1").arg(fieldName(field)));
        spinner->setFixedHeight(box->sizeHint().height() + 8);
        // A page step of 1 makes a click in the trough move by one, as the arrows do.
        spinner->setPageStep(1);
        connect(spinner, &QScrollBar::valueChanged, this,
                [this, field](int value) { m_setter.setSpinner(field, barValue(value)); });
        m_spinners[i] = spinner;

        clock->addWidget(box);
        clock->addWidget(spinner);
        // Colons go only between fields, so three fields get two colons.
        if (i < StartTimeSetter::FieldCount - 1) {
            auto *colon = new QLabel(QStringLiteral(" : "), this);
            m_dragHandles << colon;
            clock->addWidget(colon);
        }
    }

    m_am = new QCheckBox(tr("AM"), this);
    m_am->setObjectName(QStringLiteral("chkAM"));
    m_pm = new QCheckBox(tr("PM"), this);
    m_pm->setObjectName(QStringLiteral("chkPM"));
    for (QCheckBox *box : {m_am, m_pm})
        Tooltips::setTip(box, tr("Set the AM or PM for the Start Time"));
    // Every toggle, however made, goes to the setter, which ignores one that
    // matches its state (as the boxes' own showing of it does).
    connect(m_am, &QCheckBox::toggled, &m_setter, &StartTimeSetter::setAmChecked);
    connect(m_pm, &QCheckBox::toggled, &m_setter, &StartTimeSetter::setPmChecked);
    auto *meridiem = new QVBoxLayout;
    meridiem->setSpacing(0);
    meridiem->addWidget(m_am);
    meridiem->addWidget(m_pm);
    clock->addSpacing(6);
    clock->addLayout(meridiem);
    clock->addStretch();

    m_startTime = new QLabel(this);
    m_startTime->setObjectName(QStringLiteral("Label2"));
    m_startTime->setAlignment(Qt::AlignCenter);
    m_startTime->setFrameShape(QFrame::Panel);
    m_startTime->setFrameShadow(QFrame::Sunken);
    // Fixed width fits the widest composed time, "00:00:00 PM", plus 24 px.
    m_startTime->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 PM")) + 24);
    m_dragHandles << m_startTime;

    auto *sync = new QPushButton(tr("T"), this);
    sync->setObjectName(QStringLiteral("cmdTimeReSet"));
    // Width equals the hint's height, which makes the button square.
    sync->setFixedWidth(sync->sizeHint().height());
    Tooltips::setTip(sync, tr("Sets the Start Time to the current system time"));
    connect(sync, &QPushButton::clicked, this, &StartTimeWidget::syncToSystemTime);
    auto *syncLabel = new QLabel(tr("<-- Sync to system time"), this);
    syncLabel->setObjectName(QStringLiteral("lblSync"));
    m_dragHandles << syncLabel;
    auto *syncRow = new QHBoxLayout;
    syncRow->addStretch();
    syncRow->addWidget(sync);
    syncRow->addWidget(syncLabel);
    syncRow->addStretch();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(heading);
    column->addLayout(clock);
    column->addWidget(m_startTime, 0, Qt::AlignHCenter);
    column->addLayout(syncRow);
}

void StartTimeWidget::syncToSystemTime()
{
    // The widget is not repainted here; the setter's changed signal does that through showSetter.
    m_setter.syncTo(m_clock.now());
}

void StartTimeWidget::showSetter()
{
    for (int i = 0; i < StartTimeSetter::FieldCount; ++i) {
        const auto field = StartTimeSetter::Field(i);
        QScrollBar *spinner = m_spinners[i];
        // Blocked so that reshowing is no edit: otherwise valueChanged would send the shown value
        // back through setSpinner. The range is set before the value so the old range cannot clamp
        // the new value.
        const QSignalBlocker blocker(spinner);
        spinner->setRange(barValue(m_setter.maximum(field)), barValue(m_setter.minimum(field)));
        spinner->setValue(barValue(m_setter.value(field)));
        // The box being typed in is skipped. A box already holding the text is also skipped, since
        // setText would move the caret.
        if (i != m_editing && m_boxes[i]->text() != m_setter.boxText(field))
            m_boxes[i]->setText(m_setter.boxText(field));
    }
    // Not blocked: the toggled signal this may cause reaches the setter with a state it already
    // holds.
    m_am->setChecked(m_setter.amChecked());
    m_pm->setChecked(m_setter.pmChecked());
    m_startTime->setText(m_setter.startTime());
}
