// Sunrise, sunset and civil twilight of our sun times against a reference
// table: a few places and days (all four events), and a sweep of 2026 (every
// 5th day, latitudes 72 S to 72 N, four longitudes with their zones; sunrise
// and sunset). The reference is NOAA's solar equations as the python astral
// package computes them (bench/sun_reference.txt). When libnova is installed,
// its ln_get_solar_rst_horizon is measured alongside, on the same days, with
// the event picked on the same local date; and, as a check of ours that does
// not rest on NOAA's series, the altitude of libnova's own sun position
// (VSOP87, precessed to the date) at our moments.

#include "benchfigures.h"

#include "timers/suntimes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#ifdef HAVE_LIBNOVA
#include <libnova/precession.h>
#include <libnova/solar.h>
#include <libnova/transform.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using SunTimes::Event;

namespace {

struct Case
{
    GeoLocation place;
    QByteArray zone;
    QDate date;
    Event event;
    std::optional<QDateTime> expected;
};

struct Reference
{
    QList<Case> places;
    QList<Case> sweep;
};

std::optional<QDateTime> localMoment(QDate date, const QByteArray &zone, const QString &seconds)
{
    if (seconds == u"-")
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), QTimeZone(zone)).addSecs(seconds.toLongLong());
}

// Each event with the reference's field for it.
void addEvents(QList<Case> &cases, const GeoLocation &place, const QByteArray &zone, QDate date,
               const QList<std::pair<Event, QString>> &events)
{
    for (const auto &[event, seconds] : events)
        cases.append({place, zone, date, event, localMoment(date, zone, seconds)});
}

Reference readReference()
{
    Reference reference;
    QFile file(QStringLiteral(SUN_REFERENCE_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return reference;
    QList<double> latitudes;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (f.value(0) == u"latitudes") {
            for (qsizetype i = 1; i < f.size(); ++i)
                latitudes.append(f[i].toDouble());
        } else if (f.value(0) == u"place" && f.size() == 10) {
            addEvents(reference.places, {f[3].toDouble(), f[4].toDouble()}, f[2].toLatin1(),
                      QDate::fromString(f[5], Qt::ISODate),
                      {{Event::Sunrise, f[6]}, {Event::Sunset, f[7]}, {Event::CivilDawn, f[8]}, {Event::CivilDusk, f[9]}});
        } else if (f.value(0) == u"sweep" && f.size() == 4 + 2 * latitudes.size()) {
            const QDate date = QDate::fromString(f[3], Qt::ISODate);
            for (qsizetype i = 0; i < latitudes.size(); ++i)
                addEvents(reference.sweep, {latitudes[i], f[2].toDouble()}, f[1].toLatin1(), date,
                          {{Event::Sunrise, f[4 + 2 * i]}, {Event::Sunset, f[5 + 2 * i]}});
        }
    }
    return reference;
}

using Calculator = std::function<std::optional<QDateTime>(const Case &)>;

// Ours gives the event of a day's own sun, which after midnight lies on the
// next date; the reference lists events by the date they fall on.
std::optional<QDateTime> ours(const Case &c)
{
    for (int offset : {0, -1, 1}) {
        const auto at = SunTimes::on(c.date.addDays(offset), c.event, c.place, QTimeZone(c.zone)).at;
        if (at && at->date() == c.date)
            return at;
    }
    return std::nullopt;
}

struct Figures
{
    double largest = 0;
    double median = 0;
    int compared = 0;
    int disagreements = 0; // one has the event on the date, the other not
    int overMinute = 0;
};

#ifdef HAVE_LIBNOVA
bool isSunriseOrSunset(Event event) { return event == Event::Sunrise || event == Event::Sunset; }

bool isMorning(Event event) { return event == Event::Sunrise || event == Event::CivilDawn; }

double julianDay(const QDateTime &moment) { return double(moment.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5; }

// libnova's event for the UTC days around the date, the one on the local date.
std::optional<QDateTime> libnova(const Case &c)
{
    const QTimeZone zone(c.zone);
    ln_lnlat_posn observer{c.place.longitude, c.place.latitude};
    for (int offset : {0, -1, 1}) {
        const QDate utcDay = c.date.addDays(offset);
        ln_rst_time times{};
        const double horizon = isSunriseOrSunset(c.event) ? LN_SOLAR_STANDART_HORIZON : LN_SOLAR_CIVIL_HORIZON;
        if (ln_get_solar_rst_horizon(double(utcDay.toJulianDay()) - 0.5, &observer, horizon, &times) != 0)
            continue;
        const double julian = isMorning(c.event) ? times.rise : times.set;
        const qint64 msecs = std::llround((julian - 2440587.5) * 86400000.0);
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(msecs, zone);
        if (moment.date() == c.date)
            return moment;
    }
    return std::nullopt;
}

// The sun's altitude by libnova's own position, brought to the equinox of the
// date: its rise and set times leave that step out.
double libnovaAltitude(const GeoLocation &place, double julian)
{
    ln_lnlat_posn observer{place.longitude, place.latitude};
    ln_equ_posn j2000{};
    ln_equ_posn ofDate{};
    ln_hrz_posn horizontal{};
    ln_get_solar_equ_coords(julian, &j2000);
    ln_get_equ_prec(&j2000, julian, &ofDate);
    ln_get_hrz_from_equ(&ofDate, &observer, julian, &horizontal);
    return horizontal.alt;
}

// Seconds from our moment to where libnova's sun stands at the event's
// altitude, from the altitude's rate of change over a minute.
Figures againstLibnovaPosition(const QList<Case> &cases)
{
    Figures figures;
    std::vector<double> differences;
    for (const Case &c : cases) {
        const auto found = ours(c);
        if (!found)
            continue;
        const double target = isSunriseOrSunset(c.event) ? -0.833 : -6;
        const double julian = julianDay(*found);
        const double altitude = libnovaAltitude(c.place, julian);
        const double perSecond = (libnovaAltitude(c.place, julian + 60 / 86400.0) - altitude) / 60;
        const double seconds = std::abs((target - altitude) / perSecond);
        differences.push_back(seconds);
        if (seconds > 60)
            ++figures.overMinute;
    }
    figures.compared = int(differences.size());
    figures.largest = *std::max_element(differences.begin(), differences.end());
    figures.median = percentile(differences, 0.5);
    return figures;
}
#endif

Figures accuracy(const QList<Case> &cases, const Calculator &calculate)
{
    Figures figures;
    std::vector<double> differences;
    for (const Case &c : cases) {
        const auto found = calculate(c);
        if (bool(found) != bool(c.expected)) {
            ++figures.disagreements;
            continue;
        }
        if (!found)
            continue;
        const double seconds = std::abs(double(c.expected->msecsTo(*found)) / 1000.0);
        differences.push_back(seconds);
        if (seconds > 60)
            ++figures.overMinute;
    }
    figures.compared = int(differences.size());
    if (!differences.empty()) {
        figures.largest = *std::max_element(differences.begin(), differences.end());
        figures.median = percentile(differences, 0.5);
    }
    return figures;
}

// Kept so that the timed calls cannot be left out.
volatile int found = 0;

// Microseconds per event over the whole sweep, best of three runs.
double microsecondsPerEvent(const QList<Case> &cases, const Calculator &calculate)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const Case &c : cases)
            found = found + (calculate(c) ? 1 : 0);
        best = std::min(best, double(timer.nsecsElapsed()) / 1000.0 / double(cases.size()));
    }
    return best;
}

void print(const char *who, const char *table, const Figures &f)
{
    std::printf("  %-8s %-7s compared %5d  largest %6.1f s  median %5.1f s  over 60 s: %d"
                "  event on the date in one only: %d\n",
                who, table, f.compared, f.largest, f.median, f.overMinute, f.disagreements);
}

} // namespace

int main()
{
    const Reference reference = readReference();
    if (reference.places.isEmpty() || reference.sweep.isEmpty()) {
        std::printf("cannot read %s\n", SUN_REFERENCE_FILE);
        return 1;
    }
    std::printf("Reference: NOAA's solar equations by python astral 1.6.1, recomputed at the found moment\n"
                "(%s); %lld place events (sunrise, sunset, civil dawn, dusk),\n"
                "%lld sweep events (sunrise, sunset).\n",
                SUN_REFERENCE_FILE, qlonglong(reference.places.size()), qlonglong(reference.sweep.size()));
    std::printf("Differences from the reference:\n");
    print("ours", "places", accuracy(reference.places, ours));
    print("ours", "sweep", accuracy(reference.sweep, ours));
    const double oursTime = microsecondsPerEvent(reference.sweep, ours);
#ifdef HAVE_LIBNOVA
    print("libnova", "places", accuracy(reference.places, libnova));
    print("libnova", "sweep", accuracy(reference.sweep, libnova));
    const double novaTime = microsecondsPerEvent(reference.sweep, libnova);
    std::printf("Ours against libnova's sun position precessed to the date (no NOAA series involved):\n");
    print("ours", "places", againstLibnovaPosition(reference.places));
    print("ours", "sweep", againstLibnovaPosition(reference.sweep));
    std::printf("Time per event, local date picked and zone converted alike:\n"
                "  ours %.2f us, libnova %.2f us, libnova / ours %.2f\n",
                oursTime, novaTime, novaTime / oursTime);
#else
    std::printf("Time per event: ours %.2f us (libnova not found at configure time)\n", oursTime);
#endif
    return 0;
}
