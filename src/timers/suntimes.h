#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

// A place on the earth in decimal degrees, north and east positive.
struct GeoLocation
{
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const GeoLocation &, const GeoLocation &) = default;
};

// Sunrise, sunset and civil twilight by NOAA's solar equations, good to
// about a minute between 72 degrees south and north.
namespace SunTimes {

enum class Event { Sunrise, Sunset, CivilDawn, CivilDusk };

// What the sun does on one local day.
struct Outcome
{
    // The moment of the event, in the given zone; empty when it does not happen that day.
    std::optional<QDateTime> at;
    // Without a moment: the sun stays above the event's altitude all day
    // (polar day; for dawn and dusk, a night that never gets darker than civil twilight).
    bool sunAlwaysUp = false;
};

// The event of the day `date` in the zone: dawn and sunrise of its morning,
// sunset and dusk of its evening, even where the zone lies far from the
// longitude. An evening's sunset may come after midnight (Reykjavik in June)
// and then lies on the next date.
Outcome on(QDate date, Event event, const GeoLocation &place, const QTimeZone &zone);

} // namespace SunTimes
