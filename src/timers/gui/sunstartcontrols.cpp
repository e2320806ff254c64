/*
 * Builds and drives one timer row's sun-start controls: an event combo, a signed offset spin box,
 * a random-window spin box and a label with today's start, all on one line widget that placeIn
 * puts into a grid. Each user edit copies the table entry's SunRule, changes one field and passes
 * it to setRule. setRule writes to the TimerTable only when the rule differs, then emits
 * ruleChanged. The table's entryChanged for this index calls showRule, which reshows the controls
 * with their signals blocked, so an update never returns as an edit. Choosing a sun event with no
 * stored location is undone and reported through locationNeeded.
 */
#include "sunstartcontrols.h"

#include "platform/gui/tooltips.h"
#include "timers/firingrule.h"
#include "timers/timerclock.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The offset with its sign, so that "before" and "after" read at a glance.
class SignedMinutesBox final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        // Only positive values get a sign added: 15 shows "+15", 0 shows "0", and -10 keeps its
        // own "-10". QSpinBox adds the " min" suffix after this text.
        return value > 0 ? u'+' + QString::number(value) : QString::number(value);
    }
};

QString shortTime(QTime time)
{
    // For example, 18:47 shows as "6:47 PM".
    return time.toString(QStringLiteral("h:mm AP"));
}

// "today 6:47 PM", with the range a random window allows: "(6:27 PM–7:07 PM)".
QString startText(QTime start, QTime earliest, QTime latest)
{
    const QString today = QCoreApplication::translate("SunStartControls", "today %1").arg(shortTime(start));
    // With no random window, earliest equals latest and only the time is shown.
    if (earliest == latest)
        return today;
    return QCoreApplication::translate("SunStartControls", "%1 (%2–%3)")
        .arg(today, shortTime(earliest), shortTime(latest));
}

} // namespace

SunStartControls::SunStartControls(TimerTable &table, int index, const TodayStarts &today, QWidget *parent)
    : QObject(parent)
    , m_table(table)
    , m_index(index)
    , m_today(today)
{
    // Texts use the 1-based timer number, while object names use the 0-based index. For index 2,
    // the texts say "Timer 3" and the combo is named "cboStartsAt(2)".
    const QString n = QString::number(index + 1);
    const auto arrayName = [index](const char *name) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    };

    // The controls are made inside their line, so that the keyboard reaches
    // them in the order they are made.
    m_line = new QWidget(parent);
    auto *line = new QHBoxLayout(m_line);
    line->setContentsMargins(0, 0, 0, 0);

    m_event = new QComboBox(m_line);
    m_event->setObjectName(arrayName("cboStartsAt"));
    m_event->setAccessibleName(tr("Timer %1 starts at").arg(n));
    Tooltips::setTip(m_event, tr("Start Timer %1 at its clock time, or at sunrise, sunset, dawn or dusk").arg(n));
    // Each item holds its event's int value as data. chooseEvent and showRule map through itemData
    // and findData, so the display order is free.
    const std::pair<SunRule::Event, QString> events[] = {{SunRule::Clock, tr("Clock time")},
                                                         {SunRule::Sunrise, tr("Sunrise")},
                                                         {SunRule::Sunset, tr("Sunset")},
                                                         {SunRule::Dawn, tr("Dawn")},
                                                         {SunRule::Dusk, tr("Dusk")}};
    for (const auto &[event, text] : events)
        m_event->addItem(text, int(event));
    // Connected after the items are added, so the first item becoming current while filling never
    // reaches chooseEvent.
    connect(m_event, &QComboBox::currentIndexChanged, this, &SunStartControls::chooseEvent);

    m_offset = new SignedMinutesBox(m_line);
    m_offset->setObjectName(arrayName("spnOffset"));
    m_offset->setRange(-SunRule::MaxOffsetMinutes, SunRule::MaxOffsetMinutes);
    m_offset->setSuffix(tr(" min"));
    m_offset->setAccessibleName(tr("Timer %1 offset in minutes from the sun event").arg(n));
    Tooltips::setTip(m_offset, tr("Minutes Timer %1 starts after the sun event (negative: before it)").arg(n));
    // Only the offset changes; setRule drops the edit if the table already holds that rule.
    connect(m_offset, &QSpinBox::valueChanged, this, [this](int minutes) {
        SunRule rule = m_table.entry(m_index).sun;
        rule.offsetMinutes = minutes;
        setRule(rule);
    });

    m_random = new QSpinBox(m_line);
    m_random->setObjectName(arrayName("spnRandom"));
    m_random->setRange(0, SunRule::MaxRandomMinutes);
    m_random->setPrefix(QStringLiteral("±"));
    m_random->setSuffix(tr(" min"));
    // At the minimum, 0, the box reads "exact" instead of "±0 min".
    m_random->setSpecialValueText(tr("exact"));
    m_random->setAccessibleName(tr("Timer %1 random window").arg(n));
    Tooltips::setTip(m_random, tr("Timer %1 starts up to this many minutes earlier or later, drawn anew each day")
                                   .arg(n));
    connect(m_random, &QSpinBox::valueChanged, this, [this](int minutes) {
        SunRule rule = m_table.entry(m_index).sun;
        rule.randomMinutes = minutes;
        setRule(rule);
    });

    m_start = new QLabel(m_line);
    m_start->setObjectName(arrayName("lblToday"));
    m_start->setAccessibleName(tr("Timer %1 start today").arg(n));
    // The sizing sample is a start with a one-hour window. The label's minimum width is its
    // advance plus 4 px, and showToday elides to that same width.
    const QString widest = startText(QTime(10, 58), QTime(10, 28), QTime(11, 28));
    m_start->setMinimumWidth(m_start->fontMetrics().horizontalAdvance(widest) + 4);

    for (QWidget *control : std::initializer_list<QWidget *>{m_event, m_offset, m_random, m_start})
        line->addWidget(control);
    line->addStretch();

    // entryChanged is emitted for any row, so only this row's index triggers a reshow.
    connect(&m_table, &TimerTable::entryChanged, this, [this](int changed) {
        if (changed == m_index)
            showRule();
    });
    showRule();
}

void SunStartControls::placeIn(QGridLayout *grid, int row, int column, int columnSpan)
{
    grid->addWidget(m_line, row, column, 1, columnSpan);
}

void SunStartControls::chooseEvent(int comboIndex)
{
    SunRule rule = m_table.entry(m_index).sun;
    rule.event = SunRule::Event(m_event->itemData(comboIndex).toInt());
    // A sun event needs a stored location. The table is left as it was, and showRule sets the
    // combo back from it before locationNeeded goes out.
    if (!rule.isClock() && !m_today.starts.location()) {
        showRule();
        Q_EMIT locationNeeded();
        return;
    }
    // A clock time keeps no offset or window, as the timer files keep none.
    setRule(rule.isClock() ? SunRule{} : rule);
}

void SunStartControls::setRule(const SunRule &rule)
{
    // An equal rule stops here with no write and no signal. This covers a spin box echoing a value
    // already held and re-picking the same event.
    if (rule == m_table.entry(m_index).sun)
        return;
    m_table.setSunRule(m_index, rule);
    Q_EMIT ruleChanged();
}

void SunStartControls::showRule()
{
    const SunRule &rule = m_table.entry(m_index).sun;
    {
        // Showing the table is no edit of it; and setting a box to the value
        // it holds would rewrite the text the user is typing.
        const QSignalBlocker quietEvent(m_event);
        const QSignalBlocker quietOffset(m_offset);
        const QSignalBlocker quietRandom(m_random);
        // The combo is matched by event value, not by position.
        m_event->setCurrentIndex(m_event->findData(int(rule.event)));
        if (m_offset->value() != rule.offsetMinutes)
            m_offset->setValue(rule.offsetMinutes);
        if (m_random->value() != rule.randomMinutes)
            m_random->setValue(rule.randomMinutes);
    }
    // For a clock time, the offset and window boxes stay visible but cannot be edited.
    m_offset->setEnabled(!rule.isClock());
    m_random->setEnabled(!rule.isClock());
    showToday();
}

void SunStartControls::showToday()
{
    const QString text = todayText();
    // Text wider than the sized minimum width is cut at the right with an ellipsis.
    const QString elided = m_start->fontMetrics().elidedText(text, Qt::ElideRight, m_start->minimumWidth());
    m_start->setText(elided);
    // Read out in full where the label is too narrow for it.
    m_start->setAccessibleDescription(elided == text ? QString() : text);
    const QString tip = tr("When Timer %1 starts today").arg(m_index + 1);
    // The tooltip carries the full text only when the label shows it cut.
    Tooltips::setTip(m_start, elided == text ? tip : tip + QStringLiteral(": ") + text);
}

QString SunStartControls::todayText() const
{
    const TimerEntry &entry = m_table.entry(m_index);
    // A clock time shows in the start time box already.
    if (entry.sun.isClock())
        return {};
    // The day comes from the TimerClock, the same clock the starts are planned with.
    const QDate today = m_today.clock.now().date();
    // If the timer does not run on this day, the message is chosen by weekdaysOnly; any other
    // entry reads "S-S only".
    if (!FiringRule::runsOn(entry, today))
        return entry.weekdaysOnly ? tr("not today (M-F only)") : tr("not today (S-S only)");
    const StartPlan plan = m_today.starts.planFor(m_index, entry, today);
    // A plan with no time gives its reason, plan.why, as the label text.
    if (!plan.time)
        return plan.why;
    return startText(*plan.time, plan.earliest, plan.latest);
}
