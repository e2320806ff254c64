#pragma once

#include <QObject>
#include <QString>

#include <array>

class QDateTime;

// The timers window's clock setter: three spinner values (hour, minutes,
// seconds) with their two-digit boxes, the AM and PM boxes, and the start
// time composed from them. 12-hour mode while AM or PM is checked, 24-hour
// mode while neither is. The spinners reach one step beyond each end so that
// a step past the end wraps around; a wrap never carries into the next field.
class StartTimeSetter final : public QObject
{
    Q_OBJECT

public:
    enum Field : int { Hour, Minutes, Seconds };
    static constexpr int FieldCount = 3;

    explicit StartTimeSetter(QObject *parent = nullptr);

    int value(Field field) const { return m_values.at(field); }
    // What the field's box holds: two digits, or whatever was typed and ignored.
    QString boxText(Field field) const { return m_boxes.at(field); }
    // The spinner's range, one step beyond each end of the field's values.
    int minimum(Field field) const;
    int maximum(Field field) const;

    bool amChecked() const { return m_am; }
    bool pmChecked() const { return m_pm; }
    bool twelveHour() const { return m_am || m_pm; }
    // " AM", " PM" or empty.
    QString suffix() const { return m_suffix; }
    // "h:mm:ss" and the suffix, e.g. "7:05:00 PM" or "19:05:00".
    QString startTime() const { return m_startTime; }

    // A spinner moved to this value (kept within its range); wraps and recomposes.
    void setSpinner(Field field, int value);
    void stepUp(Field field) { setSpinner(field, value(field) + 1); }
    void stepDown(Field field) { setSpinner(field, value(field) - 1); }

    // Text typed into a box. The spinners take the boxes' numbers and the
    // start time is composed again, unless a box holds no whole number or one
    // outside its spinner's range: then the start time keeps its text.
    bool setBoxText(Field field, const QString &text);

    // Checking one unchecks the other and brings an hour above 12 down by 12;
    // unchecking the checked one gives 24-hour mode with the hour as it is.
    void setAmChecked(bool checked);
    void setPmChecked(bool checked);

    // The current time of day in 12-hour mode: 0:xx is 12 AM, 13:xx is 1 PM.
    void syncTo(const QDateTime &now);

Q_SIGNALS:
    // Any value, box, mode or the start time changed.
    void changed();

private:
    void setMeridiem(bool am, bool checked);
    // The spinners take the boxes' numbers; false, and nothing changes, when
    // a box holds no whole number or one outside its spinner's range.
    bool composeFromBoxes();
    void wrap();
    void writeBoxes();
    void compose();

    std::array<int, FieldCount> m_values{0, 0, 0};
    std::array<QString, FieldCount> m_boxes;
    bool m_am = false;
    bool m_pm = false;
    QString m_suffix;
    QString m_startTime;
};
