#include "suntimes.h"

#include <QTime>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace SunTimes {

namespace {

constexpr double minutesPerDay = 1440;
// The sun's centre 0.833 degrees below the horizon: refraction plus its semidiameter.
constexpr double horizonAltitude = -0.833;
constexpr double civilAltitude = -6;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The sun's declination (degrees) and the equation of time (minutes) at a
// moment, by the series of NOAA's solar calculator.
struct SolarPosition
{
    double declination = 0;
    double equationOfTime = 0;
};

SolarPosition solarPosition(double julianDay)
{
    const double t = (julianDay - 2451545.0) / 36525.0;
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double m = radians(meanAnomaly);
    const double centre = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t))
        + std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
    const double omega = radians(125.04 - 1934.136 * t);
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * std::sin(omega);
    const double meanObliquity = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double obliquity = radians(meanObliquity + 0.00256 * std::cos(omega));

    const double y = std::pow(std::tan(obliquity / 2), 2);
    const double l0 = radians(meanLongitude);
    const double equation = y * std::sin(2 * l0) - 2 * eccentricity * std::sin(m)
        + 4 * eccentricity * y * std::sin(m) * std::cos(2 * l0)
        - 0.5 * y * y * std::sin(4 * l0) - 1.25 * eccentricity * eccentricity * std::sin(2 * m);
    return {degrees(std::asin(std::sin(obliquity) * std::sin(radians(apparentLongitude)))),
            4 * degrees(equation)};
}

// The Julian day at 0:00 UTC of a date.
double julianMidnight(QDate date) { return double(date.toJulianDay()) - 0.5; }

// Minutes from 0:00 UTC to the event around the solar noon of one UTC day;
// empty when the sun does not cross the altitude. The sun's position is taken
// again at each estimate: one pass from noon is minutes off at high latitudes
// in spring and autumn, when the declination moves fastest.
std::optional<double> crossingOn(QDate utcDay, double latitude, double longitude, double altitude, bool morning)
{
    const double day = julianMidnight(utcDay);
    double minutes = 720 - 4 * longitude;
    for (int pass = 0; pass < 3; ++pass) {
        const SolarPosition sun = solarPosition(day + minutes / minutesPerDay);
        const double declination = radians(sun.declination);
        const double cosHourAngle = (std::sin(radians(altitude)) - std::sin(radians(latitude)) * std::sin(declination))
            / (std::cos(radians(latitude)) * std::cos(declination));
        if (!(cosHourAngle >= -1 && cosHourAngle <= 1))
            return std::nullopt;
        const double hourAngle = degrees(std::acos(cosHourAngle));
        const double noon = 720 - 4 * longitude - sun.equationOfTime;
        minutes = morning ? noon - 4 * hourAngle : noon + 4 * hourAngle;
    }
    return minutes;
}

// The sun's geometric altitude (degrees) at a moment.
double altitudeAt(const QDateTime &moment, double latitude, double longitude)
{
    const QDateTime utc = moment.toUTC();
    const double minutes = utc.time().msecsSinceStartOfDay() / 60000.0;
    const SolarPosition sun = solarPosition(julianMidnight(utc.date()) + minutes / minutesPerDay);
    const double hourAngle = radians((minutes + sun.equationOfTime + 4 * longitude) / 4 - 180);
    const double declination = radians(sun.declination);
    const double lat = radians(latitude);
    return degrees(std::asin(std::sin(lat) * std::sin(declination)
                             + std::cos(lat) * std::cos(declination) * std::cos(hourAngle)));
}

bool acceptable(QDate date, const GeoLocation &place, const QTimeZone &zone)
{
    return date.isValid() && zone.isValid() && std::abs(place.latitude) <= 90 && std::abs(place.longitude) <= 180;
}

} // namespace

Outcome on(QDate date, Event event, const GeoLocation &place, const QTimeZone &zone)
{
    if (!acceptable(date, place, zone)) // also false for NaN
        return {};
    const bool morning = event == Event::Sunrise || event == Event::CivilDawn;
    const double altitude = event == Event::Sunrise || event == Event::Sunset ? horizonAltitude : civilAltitude;

    // The date's own sun is the one whose noon lies nearest the date's local
    // noon: a zone may lie up to a day from the longitude's own time, so that
    // noon may fall on the UTC day before or after.
    const QDateTime localNoon(date, QTime(12, 0), zone);
    QDate utcDay;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const QDate candidate : std::array{date.addDays(-1), date, date.addDays(1)}) {
        const double noonMinutes = 720 - 4 * place.longitude;
        const QDateTime solarNoon = QDateTime(candidate, QTime(0, 0), Qt::UTC).addSecs(qint64(noonMinutes * 60));
        const qint64 apart = std::abs(solarNoon.secsTo(localNoon));
        if (apart < nearest) {
            nearest = apart;
            utcDay = candidate;
        }
    }
    const std::optional<double> minutes = crossingOn(utcDay, place.latitude, place.longitude, altitude, morning);
    if (!minutes)
        return {std::nullopt, altitudeAt(localNoon, place.latitude, place.longitude) > altitude};
    const QDateTime utcStart(utcDay, QTime(0, 0), Qt::UTC);
    return {utcStart.addMSecs(qint64(std::llround(*minutes * 60000))).toTimeZone(zone), false};
}

} // namespace SunTimes
