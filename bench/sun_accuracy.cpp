// Sunrise and sunset of our sun times against a reference table: a few places
// and days, and a sweep of 2026 (every 5th day, latitudes 72 S to 72 N, four
// longitudes with their zones). The reference is NOAA's solar equations as
// the python astral package computes them (bench/sun_reference.txt). When
// libnova is installed, its ln_get_solar_rst is measured alongside, on the
// same days, with the event picked on the same local date.

#include "benchfigures.h"

#include "timers/suntimes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#ifdef HAVE_LIBNOVA
#include <libnova/solar.h>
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

void addBoth(QList<Case> &cases, const GeoLocation &place, const QByteArray &zone, QDate date,
             const QString &rise, const QString &set)
{
    cases.append({place, zone, date, Event::Sunrise, localMoment(date, zone, rise)});
    cases.append({place, zone, date, Event::Sunset, localMoment(date, zone, set)});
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
        } else if (f.value(0) == u"place" && f.size() == 8) {
            addBoth(reference.places, {f[3].toDouble(), f[4].toDouble()}, f[2].toLatin1(),
                    QDate::fromString(f[5], Qt::ISODate), f[6], f[7]);
        } else if (f.value(0) == u"sweep" && f.size() == 4 + 2 * latitudes.size()) {
            const QDate date = QDate::fromString(f[3], Qt::ISODate);
            for (qsizetype i = 0; i < latitudes.size(); ++i)
                addBoth(reference.sweep, {latitudes[i], f[2].toDouble()}, f[1].toLatin1(), date,
                        f[4 + 2 * i], f[5 + 2 * i]);
        }
    }
    return reference;
}

using Calculator = std::function<std::optional<QDateTime>(const Case &)>;

std::optional<QDateTime> ours(const Case &c)
{
    return SunTimes::on(c.date, c.event, c.place, QTimeZone(c.zone)).at;
}

#ifdef HAVE_LIBNOVA
// libnova's event for the UTC days around the date, the one on the local date.
std::optional<QDateTime> libnova(const Case &c)
{
    const QTimeZone zone(c.zone);
    ln_lnlat_posn observer{c.place.longitude, c.place.latitude};
    for (int offset : {0, -1, 1}) {
        const QDate utcDay = c.date.addDays(offset);
        ln_rst_time times{};
        if (ln_get_solar_rst(double(utcDay.toJulianDay()) - 0.5, &observer, &times) != 0)
            continue;
        const double julian = c.event == Event::Sunrise ? times.rise : times.set;
        const qint64 msecs = std::llround((julian - 2440587.5) * 86400000.0);
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(msecs, zone);
        if (moment.date() == c.date)
            return moment;
    }
    return std::nullopt;
}
#endif

struct Figures
{
    double largest = 0;
    double median = 0;
    int compared = 0;
    int disagreements = 0; // one has the event on the date, the other not
    int overMinute = 0;
};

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
                "(%s); %lld place events, %lld sweep events.\n",
                SUN_REFERENCE_FILE, qlonglong(reference.places.size()), qlonglong(reference.sweep.size()));
    std::printf("Differences from the reference, sunrise and sunset:\n");
    print("ours", "places", accuracy(reference.places, ours));
    print("ours", "sweep", accuracy(reference.sweep, ours));
    const double oursTime = microsecondsPerEvent(reference.sweep, ours);
#ifdef HAVE_LIBNOVA
    print("libnova", "places", accuracy(reference.places, libnova));
    print("libnova", "sweep", accuracy(reference.sweep, libnova));
    const double novaTime = microsecondsPerEvent(reference.sweep, libnova);
    std::printf("Time per event, local date picked and zone converted alike:\n"
                "  ours %.2f us, libnova %.2f us, libnova / ours %.2f\n",
                oursTime, novaTime, novaTime / oursTime);
#else
    std::printf("Time per event: ours %.2f us (libnova not found at configure time)\n", oursTime);
#endif
    return 0;
}
