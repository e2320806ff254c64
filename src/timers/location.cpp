/*
 * Checks, reads and stores the latitude and longitude that sun times need. parse checks both texts
 * as decimal degrees, read loads them from the settings and says why they fail, and write either
 * removes both keys when both texts are blank or stores the trimmed texts once they parse.
 */
#include "location.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace Location {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Location", text);
}

// Decimal degrees with a point, as people copy them from a map; no
// exponents, no words, no locale's comma.
std::optional<double> degrees(const QString &text, double limit)
{
    // Matches "51.48", "-0.01", ".5" and "12."; "1e3", "51,48" and "1000" fail, since the integer
    // part has at most three digits.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    const double value = trimmed.toDouble();
    // "-91" passes the pattern but fails here for latitude, where the limit is 90.
    if (!std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<GeoLocation> parse(const QString &latitude, const QString &longitude, QString *error)
{
    // Latitude is checked first, so when both are wrong only the latitude's error is given; error
    // must point to a string whenever the input can fail.
    const std::optional<double> north = degrees(latitude, 90);
    if (!north) {
        *error = tr("The latitude \"%1\" is no latitude: give decimal degrees from -90 to 90, north positive "
                    "(for example 51.48).")
                     .arg(latitude.trimmed());
        return std::nullopt;
    }
    const std::optional<double> east = degrees(longitude, 180);
    if (!east) {
        *error = tr("The longitude \"%1\" is no longitude: give decimal degrees from -180 to 180, east positive "
                    "(for example -0.01 or 174.78).")
                     .arg(longitude.trimmed());
        return std::nullopt;
    }
    return GeoLocation{*north, *east};
}

std::optional<GeoLocation> read(const SettingsStore &settings, QString *error)
{
    const QString latitude = SettingKeys::Latitude.read(settings);
    const QString longitude = SettingKeys::Longitude.read(settings);
    QString why;
    // A local string is passed since parse writes through its pointer, while error may be null
    // here.
    const std::optional<GeoLocation> place = parse(latitude, longitude, &why);
    if (error && !place) {
        *error = latitude.trimmed().isEmpty() && longitude.trimmed().isEmpty()
                     ? tr("no location is set for sun times")
                     : tr("the stored location is no place: %1").arg(why);
    }
    return place;
}

bool write(SettingsStore &settings, const QString &latitude, const QString &longitude, QString *error)
{
    // Both blank clears the location; a single blank field fails parse and nothing is stored.
    if (latitude.trimmed().isEmpty() && longitude.trimmed().isEmpty()) {
        SettingKeys::Latitude.remove(settings);
        SettingKeys::Longitude.remove(settings);
        return true;
    }
    if (!parse(latitude, longitude, error))
        return false;
    // The trimmed text is stored as typed, not the parsed number.
    SettingKeys::Latitude.write(settings, latitude.trimmed());
    SettingKeys::Longitude.write(settings, longitude.trimmed());
    return true;
}

} // namespace Location
