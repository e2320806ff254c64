/*
 * Keeps the clock setter's state: three spinner values, their box texts, the AM and PM flags, the
 * suffix and the composed start time. A spinner step, typed box text and an AM or PM change all
 * end the same way: m_values is updated, wrap folds the one-beyond-the-end values back into range,
 * writeBoxes rewrites every box as two digits, compose rebuilds the start time, and changed is
 * emitted. Typed text takes that path only when every box holds a whole number within its
 * spinner's range. Otherwise the box keeps what was typed, and the values and the start time stay
 * as they were.
 */
#include "starttimesetter.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Zero-padded to two digits: 5 gives "05", 12 gives "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

StartTimeSetter::StartTimeSetter(QObject *parent)
    : QObject(parent)
{
    // Starts in 24-hour mode with boxes "00" and start time "0:00:00".
    writeBoxes();
    compose();
}

int StartTimeSetter::minimum(Field field) const
{
    // In 12-hour mode the hour runs 1 to 12, so the spinner allows 0 and 13 as wrap steps; in
    // 24-hour mode it runs 0 to 23, so -1 and 24.
    if (field == Hour)
        return twelveHour() ? 0 : -1;
    return -1;
}

int StartTimeSetter::maximum(Field field) const
{
    if (field == Hour)
        return twelveHour() ? 13 : 24;
    return 60;
}

void StartTimeSetter::setSpinner(Field field, int value)
{
    // The clamp brings a far value to the wrap step first: in 24-hour mode an hour of 30 clamps to
    // 24 and then wraps to 0.
    m_values[field] = std::clamp(value, minimum(field), maximum(field));
    wrap();
    writeBoxes();
    compose();
    Q_EMIT changed();
}

bool StartTimeSetter::setBoxText(Field field, const QString &text)
{
    // Stored even when it does not compose, so boxText returns what was typed.
    m_boxes[field] = text;
    const bool composed = composeFromBoxes();
    Q_EMIT changed();
    return composed;
}

bool StartTimeSetter::composeFromBoxes()
{
    std::array<int, FieldCount> typed{};
    for (int i = 0; i < FieldCount; ++i) {
        bool isNumber = false;
        // Trimmed first, so " 7" is accepted, while "7a" fails the conversion.
        typed[i] = m_boxes[i].trimmed().toInt(&isNumber);
        // Values are gathered into a local copy, so the first bad box returns before m_values is
        // touched.
        if (!isNumber || typed[i] < minimum(Field(i)) || typed[i] > maximum(Field(i)))
            return false;
    }
    // Values at the spinner's ends are accepted here and wrapped next, e.g. a minutes box of "60"
    // becomes 0.
    m_values = typed;
    wrap();
    writeBoxes();
    compose();
    return true;
}

void StartTimeSetter::setAmChecked(bool checked)
{
    setMeridiem(true, checked);
}

void StartTimeSetter::setPmChecked(bool checked)
{
    setMeridiem(false, checked);
}

void StartTimeSetter::setMeridiem(bool am, bool checked)
{
    bool &mine = am ? m_am : m_pm;
    bool &other = am ? m_pm : m_am;
    if (mine == checked)
        return;
    // Kept to tell afterwards whether the hour moved and the boxes must be rewritten.
    const int hour = m_values[Hour];
    mine = checked;
    if (checked) {
        m_suffix = am ? QStringLiteral(" AM") : QStringLiteral(" PM");
        other = false;
        // This applies when either box is checked: 19 becomes 7, under AM as well as PM.
        if (m_values[Hour] > 12)
            m_values[Hour] -= 12;
    }
    // Unchecking the checked box leaves neither checked, because checking one always clears the
    // other, so the suffix goes.
    if (!twelveHour())
        m_suffix.clear();
    // An hour of 0 cannot be shown in 12-hour mode: it is 12, as the spinner
    // would wrap it at its next step.
    wrap();
    if (m_values[Hour] != hour)
        writeBoxes();
    // Recomposes from the boxes. If a box still holds invalid typed text, compose is not reached
    // and the start time keeps its old text and suffix.
    composeFromBoxes();
    Q_EMIT changed();
}

void StartTimeSetter::syncTo(const QDateTime &now)
{
    const QTime time = now.time();
    if (time.hour() < 12)
        setAmChecked(true);
    else
        setPmChecked(true);
    // Maps 0 to 12 and 13 to 23 onto 1 to 11; 1 to 12 stay as they are. The mode is set first so
    // that the clamp and wrap below use the 12-hour range.
    const int hour = time.hour() > 12 ? time.hour() - 12 : (time.hour() == 0 ? 12 : time.hour());
    setSpinner(Hour, hour);
    setSpinner(Minutes, time.minute());
    setSpinner(Seconds, time.second());
}

void StartTimeSetter::wrap()
{
    int &hour = m_values[Hour];
    if (twelveHour()) {
        if (hour < 1)
            hour = 12;
        else if (hour > 12)
            hour = 1;
    } else {
        if (hour < 0)
            hour = 23;
        else if (hour > 23)
            hour = 0;
    }
    // Minutes and seconds each fold on their own: -1 becomes 59 and 60 becomes 0.
    for (const Field field : {Minutes, Seconds}) {
        int &value = m_values[field];
        if (value < 0)
            value = 59;
        else if (value > 59)
            value = 0;
    }
}

void StartTimeSetter::writeBoxes()
{
    for (int i = 0; i < FieldCount; ++i)
        m_boxes[i] = twoDigits(m_values[i]);
}

void StartTimeSetter::compose()
{
    // The hour is not padded: 7, 5 and 0 under PM give "7:05:00 PM".
    m_startTime = QString::number(m_values[Hour]) + u':' + twoDigits(m_values[Minutes]) + u':'
                  + twoDigits(m_values[Seconds]) + m_suffix;
}
