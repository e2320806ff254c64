#pragma once

#include "timers/sunrule.h"
#include "timers/suntimes.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

class SettingsStore;
struct TimerEntry;

// When one timer starts on one day.
struct StartPlan
{
    // The start; empty when the timer has no start that day.
    std::optional<QTime> time;
    // The earliest and latest start a random window allows (both equal to
    // the start without one).
    QTime earliest;
    QTime latest;
    // Why there is no start, e.g. "the sun does not set here that day".
    QString why;
};

// The start times of the timers: clock times as they are, sun times computed
// for the stored location in the system's time zone. The random part is drawn
// once per timer and day, and the same draw comes on every start of the
// program that day, so a restart never makes a timer fire twice.
class TimerStarts
{
public:
    explicit TimerStarts(const SettingsStore &settings, const QTimeZone &zone = QTimeZone::systemTimeZone());

    // Timer `index` (0 to 5) on `date`; the day filters are not applied here.
    StartPlan planFor(int index, const TimerEntry &entry, QDate date) const;
    // The same for a location already read, for callers that ask often.
    StartPlan planFor(int index, const TimerEntry &entry, QDate date, const std::optional<GeoLocation> &place) const;
    // The stored location, read again on every call: a change made in the
    // timers window or the settings file counts from the next plan.
    std::optional<GeoLocation> location() const;

    // A sun time computed for a day stays on it: before midnight at the latest.
    static QTime clampedToDay(const QDateTime &moment, QDate date);

private:
    const SettingsStore &m_settings;
    QTimeZone m_zone;
};
