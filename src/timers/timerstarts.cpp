/*
 * Turns a timer entry into a StartPlan for one date. A clock rule parses startTime directly. A sun
 * rule needs a location: SunTimes supplies the event in the configured zone, the time is rounded
 * to the minute, the offset is added, and a random window is spread around it. The random offset
 * comes from a generator seeded only by the date and the timer index, so every call on the same
 * day gives the same start. Every returned time is kept within that date.
 */
#include "timerstarts.h"

#include "timers/location.h"
#include "timers/timerclock.h"
#include "timers/timertable.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

constexpr int kSecsPerMinute = 60;

SunTimes::Event sunEvent(SunRule::Event event)
{
    switch (event) {
    case SunRule::Sunrise:
        return SunTimes::Event::Sunrise;
    case SunRule::Dawn:
        return SunTimes::Event::CivilDawn;
    case SunRule::Dusk:
        return SunTimes::Event::CivilDusk;
    case SunRule::Sunset:
    // Clock shares the fallback, but it never reaches here: planFor returns before calling
    // sunEvent for a clock rule.
    case SunRule::Clock:
        break;
    }
    return SunTimes::Event::Sunset;
}

// The same minutes for a timer all day long, whenever the program starts;
// another day or another timer draws anew.
int drawnMinutes(int index, QDate date, int window)
{
    // With no window nothing is drawn and the offset is zero.
    if (window <= 0)
        return 0;
    QRandomGenerator draw(quint32(date.toJulianDay() * 8 + index) ^ 0x5eed7a11u);
    // bounded's upper end is exclusive, so a window of 30 yields -30 to 30 minutes inclusive.
    return draw.bounded(-window, window + 1);
}

QString noEventReason(SunRule::Event event, bool sunAlwaysUp)
{
    const bool twilight = event == SunRule::Dawn || event == SunRule::Dusk;
    const char *text = twilight ? (sunAlwaysUp ? "the sky stays lighter than civil twilight here that day"
                                               : "the sun stays more than 6 degrees below the horizon here that day")
                                : (sunAlwaysUp ? "the sun does not set here that day"
                                               : "the sun does not rise here that day");
    return QCoreApplication::translate("TimerStarts", text);
}

QDateTime nearestMinute(const QDateTime &moment)
{
    const int second = moment.time().second();
    // Rounds to the nearest minute and drops milliseconds. 18:46:31.400 gains 29 s to reach
    // 18:47:00.400, then loses 400 ms to reach 18:47:00. 18:46:29 loses 29 s and becomes 18:46:00.
    return moment.addSecs(second >= 30 ? kSecsPerMinute - second : -second).addMSecs(-moment.time().msec());
}

} // namespace

TimerStarts::TimerStarts(const SettingsStore &settings, const QTimeZone &zone)
    : m_settings(settings)
    , m_zone(zone)
{
}

std::optional<GeoLocation> TimerStarts::location() const
{
    return Location::read(m_settings);
}

QTime TimerStarts::clampedToDay(const QDateTime &moment, QDate date)
{
    // A dawn at 00:20 with an offset of -30 minutes lands on the day before and becomes 00:00. A
    // time pushed past midnight becomes 23:59:59.
    if (moment.date() < date)
        return QTime(0, 0);
    if (moment.date() > date)
        return QTime(23, 59, 59);
    return moment.time();
}

StartPlan TimerStarts::planFor(int index, const TimerEntry &entry, QDate date) const
{
    // A clock rule needs no location, so the settings are not read for it.
    return planFor(index, entry, date, entry.sun.isClock() ? std::nullopt : location());
}

StartPlan TimerStarts::planFor(int index, const TimerEntry &entry, QDate date,
                               const std::optional<GeoLocation> &place) const
{
    StartPlan plan;
    if (entry.sun.isClock()) {
        const QTime time = TimeText::parseStartTime(entry.startTime);
        if (!time.isValid()) {
            plan.why = QCoreApplication::translate("TimerStarts", "no start time");
            return plan;
        }
        plan.time = plan.earliest = plan.latest = time;
        return plan;
    }
    if (!place) {
        // The place read again for the reason; one stored since the caller read it counts from its next plan.
        if (Location::read(m_settings, &plan.why))
            plan.why = QCoreApplication::translate("TimerStarts", "no location is set for sun times");
        return plan;
    }
    const SunTimes::Outcome sun = SunTimes::on(date, sunEvent(entry.sun.event), *place, m_zone);
    if (!sun.at) {
        plan.why = noEventReason(entry.sun.event, sun.sunAlwaysUp);
        return plan;
    }
    // Whole minutes: the equations are good to about one, and a start on the minute reads plainly.
    const QDateTime base = nearestMinute(*sun.at).addSecs(qint64(entry.sun.offsetMinutes) * kSecsPerMinute);
    const int window = entry.sun.randomMinutes;
    const auto at = [&](int minutes) {
        // The time is converted to m_zone before clamping, so the day comparison uses the
        // configured zone.
        return clampedToDay(base.addSecs(qint64(minutes) * kSecsPerMinute).toTimeZone(m_zone), date);
    };
    // The drawn start and both window edges are each clamped on their own. The start therefore
    // never lies outside earliest to latest.
    plan.time = at(drawnMinutes(index, date, window));
    plan.earliest = at(-window);
    plan.latest = at(window);
    return plan;
}
