/*
 * Checks SunTimes::on, which gives the moment of a sunrise, sunset, civil dawn or civil dusk for a
 * place, a local date and a time zone. It is tested against reference clock times to within a
 * minute, across clock changes, polar day and night, zones a day off their longitude, and bad
 * input. Each case reads an Outcome: its optional at holds the moment, and when that is empty,
 * sunAlwaysUp tells whether the sun stayed above the altitude or below it. Each _data function
 * fills a QTest table whose columns the matching test fetches by name, so a row's streamed values
 * must match the column types in order.
 */
#include "timers/suntimes.h"

#include <QTest>

#include <cmath>
#include <limits>

using SunTimes::Event;

// QTest::addColumn and QFETCH carry values in QVariant, so both types must be declared as
// metatypes before they can be table columns.
Q_DECLARE_METATYPE(GeoLocation)
Q_DECLARE_METATYPE(SunTimes::Event)

namespace {

// Latitude comes first, then longitude, in degrees; south and west are negative, as Sydney's
// latitude and New York's longitude show.
const GeoLocation newYork{40.7128, -74.0060};
const GeoLocation london{51.5074, -0.1278};
const GeoLocation sydney{-33.8688, 151.2093};
const GeoLocation reykjavik{64.1466, -21.9426};
const GeoLocation tromso{69.6492, 18.9553};
const GeoLocation quito{-0.1807, -78.4678};
const GeoLocation fairbanks{64.8378, -147.7164};
const GeoLocation ushuaia{-54.8019, -68.3030};
// A point at 72 south, placed at 166 east so that it falls in the zone its rows use; it has an
// evening sunset close to midnight.
const GeoLocation rossSea{-72.0, 166.0};
// Its longitude is 157 west, yet its zone is 14 hours ahead of UTC, so its local day runs almost a
// full day ahead of solar time there.
const GeoLocation kiritimati{1.8721, -157.4278};
const GeoLocation apia{-13.8333, -171.7667};

// Seconds between the outcome's moment and hh:mm on the date in the zone.
qint64 secondsOff(const SunTimes::Outcome &outcome, QDate date, QTime expected, const QTimeZone &zone)
{
    // secsTo is signed, so abs turns it into a distance. The expected clock time is read in the
    // zone, so the offset in force that day applies. outcome.at is dereferenced, so callers must
    // check it first.
    return std::abs(QDateTime(date, expected, zone).secsTo(*outcome.at));
}

} // namespace

// Each data function pairs with the test of the same name; QTest runs that test once per row.
class TestSunTimes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sunriseAndSunset_data();
    void sunriseAndSunset();
    void civilTwilight_data();
    void civilTwilight();
    void daysWithoutTheEvent_data();
    void daysWithoutTheEvent();
    void eventsBelongToTheirDay_data();
    void eventsBelongToTheirDay();
    void junkGivesNoMoment_data();
    void junkGivesNoMoment();
};

void TestSunTimes::sunriseAndSunset_data()
{
    QTest::addColumn<GeoLocation>("place");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("sunrise");
    QTest::addColumn<QTime>("sunset");

    // Local clock times to the minute from NOAA's solar equations as the
    // python astral package implements them, recomputed at the found moment
    // as NOAA's calculator does (bench/make_sun_reference.py). libnova's sun
    // position, brought to the equinox of the date, stands within 14 seconds
    // of the event's altitude at each of them (bench_sun_accuracy).
    QTest::newRow("New York, winter") << newYork << "America/New_York"_qba << QDate(2026, 1, 15) << QTime(7, 18) << QTime(16, 53);
    // The clock-change rows build the expected time with the zone's own offset for that day, so an
    // offset one hour wrong shows as 3600 seconds off, far past the 60 allowed.
    QTest::newRow("New York, clocks go forward") << newYork << "America/New_York"_qba << QDate(2026, 3, 8) << QTime(7, 19) << QTime(18, 55);
    QTest::newRow("New York, clocks go back") << newYork << "America/New_York"_qba << QDate(2026, 11, 1) << QTime(6, 26) << QTime(16, 52);
    QTest::newRow("New York, midsummer") << newYork << "America/New_York"_qba << QDate(2026, 6, 21) << QTime(5, 25) << QTime(20, 31);
    QTest::newRow("London, clocks go forward") << london << "Europe/London"_qba << QDate(2026, 3, 29) << QTime(6, 43) << QTime(19, 29);
    QTest::newRow("London, midwinter") << london << "Europe/London"_qba << QDate(2026, 12, 21) << QTime(8, 4) << QTime(15, 53);
    QTest::newRow("Sydney, clocks go back") << sydney << "Australia/Sydney"_qba << QDate(2026, 4, 5) << QTime(6, 10) << QTime(17, 45);
    QTest::newRow("Sydney, clocks go forward") << sydney << "Australia/Sydney"_qba << QDate(2026, 10, 4) << QTime(6, 29) << QTime(19, 0);
    QTest::newRow("Sydney, midsummer") << sydney << "Australia/Sydney"_qba << QDate(2026, 12, 21) << QTime(5, 41) << QTime(20, 5);
    QTest::newRow("Reykjavik, equinox") << reykjavik << "Atlantic/Reykjavik"_qba << QDate(2026, 3, 20) << QTime(7, 29) << QTime(19, 43);
    // The sun sets after midnight.
    QTest::newRow("Reykjavik, midsummer") << reykjavik << "Atlantic/Reykjavik"_qba << QDate(2026, 6, 21) << QTime(2, 55) << QTime(0, 4);
    QTest::newRow("Tromso, spring equinox") << tromso << "Europe/Oslo"_qba << QDate(2026, 3, 20) << QTime(5, 44) << QTime(18, 2);
    QTest::newRow("Tromso, autumn equinox") << tromso << "Europe/Oslo"_qba << QDate(2026, 9, 22) << QTime(6, 24) << QTime(18, 48);
    QTest::newRow("Quito, on the equator") << quito << "America/Guayaquil"_qba << QDate(2026, 7, 1) << QTime(6, 14) << QTime(18, 21);
    QTest::newRow("Fairbanks, midwinter") << fairbanks << "America/Anchorage"_qba << QDate(2026, 12, 21) << QTime(10, 58) << QTime(14, 40);
    // The sunset of 0:48 is earlier on the clock than the 2:58 sunrise, so the test reads it as
    // falling after midnight.
    QTest::newRow("Fairbanks, midsummer") << fairbanks << "America/Anchorage"_qba << QDate(2026, 6, 21) << QTime(2, 58) << QTime(0, 48);
    QTest::newRow("Ushuaia, midwinter") << ushuaia << "America/Argentina/Ushuaia"_qba << QDate(2026, 6, 21) << QTime(9, 59) << QTime(17, 11);
    // A sunset at 23:20 is later than the sunrise, so it stays on the asked date.
    QTest::newRow("72 south, late summer") << rossSea << "Antarctica/McMurdo"_qba << QDate(2026, 2, 15) << QTime(4, 55) << QTime(23, 20);
    QTest::newRow("Kiritimati, 14 hours ahead of UTC") << kiritimati << "Pacific/Kiritimati"_qba << QDate(2026, 5, 1) << QTime(6, 21) << QTime(18, 32);
    // This row checks that the events come from the asked local date, not from the date at the
    // place's longitude.
    QTest::newRow("Apia, 13 hours ahead at 172 west") << apia << "Pacific/Apia"_qba << QDate(2026, 8, 1) << QTime(6, 48) << QTime(18, 19);
}

void TestSunTimes::sunriseAndSunset()
{
    QFETCH(GeoLocation, place);
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, sunrise);
    QFETCH(QTime, sunset);

    const QTimeZone timeZone(zone);
    // An unknown zone ID yields an invalid QTimeZone, and the comparisons below would then be
    // meaningless, so the row stops here.
    QVERIFY(timeZone.isValid());
    const auto rise = SunTimes::on(date, Event::Sunrise, place, timeZone);
    const auto set = SunTimes::on(date, Event::Sunset, place, timeZone);
    // Both moments must exist before secondsOff dereferences them.
    QVERIFY(rise.at && set.at);
    // The table gives whole minutes, so a minute of slack covers both the rounding and the small
    // error of the method.
    QCOMPARE_LE(secondsOff(rise, date, sunrise, timeZone), 60);
    // A sunset before the sunrise's time is that evening's, after midnight.
    QCOMPARE_LE(secondsOff(set, sunset < sunrise ? date.addDays(1) : date, sunset, timeZone), 60);
}

void TestSunTimes::civilTwilight_data()
{
    QTest::addColumn<GeoLocation>("place");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("dawn");
    QTest::addColumn<QTime>("dusk");

    // From the same source as the sunrise table, with the sun 6 degrees down.
    QTest::newRow("London, equinox") << london << "Europe/London"_qba << QDate(2026, 3, 20) << QTime(5, 30) << QTime(18, 47);
    QTest::newRow("Sydney, clocks go forward") << sydney << "Australia/Sydney"_qba << QDate(2026, 10, 4) << QTime(6, 4) << QTime(19, 25);
    QTest::newRow("Quito") << quito << "America/Guayaquil"_qba << QDate(2026, 7, 1) << QTime(5, 52) << QTime(18, 44);
    // The sun never rises here on this day (the daysWithoutTheEvent rows expect no sunrise), yet
    // it comes within 6 degrees of the horizon, so dawn at 9:31 and dusk at 13:53 both exist.
    QTest::newRow("Tromso, polar night still has twilight") << tromso << "Europe/Oslo"_qba << QDate(2026, 12, 21) << QTime(9, 31) << QTime(13, 53);
}

void TestSunTimes::civilTwilight()
{
    QFETCH(GeoLocation, place);
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, dawn);
    QFETCH(QTime, dusk);

    const QTimeZone timeZone(zone);
    const auto morning = SunTimes::on(date, Event::CivilDawn, place, timeZone);
    const auto evening = SunTimes::on(date, Event::CivilDusk, place, timeZone);
    // In these rows dusk is always later on the clock than dawn, so no date shift is needed as in
    // the sunset check.
    QVERIFY(morning.at && evening.at);
    QCOMPARE_LE(secondsOff(morning, date, dawn, timeZone), 60);
    QCOMPARE_LE(secondsOff(evening, date, dusk, timeZone), 60);
}

void TestSunTimes::daysWithoutTheEvent_data()
{
    QTest::addColumn<GeoLocation>("place");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<Event>("event");
    // Polar day rows expect true and polar night rows expect false; the event alone does not
    // decide it, since sunrise is missing in both.
    QTest::addColumn<bool>("sunAlwaysUp");

    QTest::newRow("Tromso midsummer: no sunset") << tromso << QDate(2026, 6, 21) << Event::Sunset << true;
    QTest::newRow("Tromso midsummer: no sunrise") << tromso << QDate(2026, 6, 21) << Event::Sunrise << true;
    QTest::newRow("Tromso midsummer: no dusk") << tromso << QDate(2026, 6, 21) << Event::CivilDusk << true;
    QTest::newRow("Tromso midwinter: no sunrise") << tromso << QDate(2026, 12, 21) << Event::Sunrise << false;
    QTest::newRow("Tromso midwinter: no sunset") << tromso << QDate(2026, 12, 21) << Event::Sunset << false;
    // Longitude 0 at 72 south; the row checks the southern winter without relying on a local zone.
    QTest::newRow("72 south midwinter: no sunrise") << GeoLocation{-72, 0} << QDate(2026, 6, 21) << Event::Sunrise << false;
    QTest::newRow("72 south midsummer: no dusk") << GeoLocation{-72, 0} << QDate(2026, 12, 21) << Event::CivilDusk << true;
}

void TestSunTimes::daysWithoutTheEvent()
{
    QFETCH(GeoLocation, place);
    QFETCH(QDate, date);
    QFETCH(Event, event);
    QFETCH(bool, sunAlwaysUp);

    // The same zone serves every row, including those at 72 south; each row expects no moment for
    // the day it frames.
    const auto outcome = SunTimes::on(date, event, place, QTimeZone("Europe/Oslo"));
    QVERIFY(!outcome.at);
    // Besides the absence, the flag must say which of the two ways the sun missed the altitude.
    QCOMPARE(outcome.sunAlwaysUp, sunAlwaysUp);
}

// Places whose local day and solar day part ways, or whose events go missing or pass midnight.
void TestSunTimes::eventsBelongToTheirDay_data()
{
    QTest::addColumn<GeoLocation>("place");
    QTest::addColumn<QByteArray>("zone");

    QTest::newRow("Apia, a zone a day off its longitude") << apia << "Pacific/Apia"_qba;
    QTest::newRow("Kiritimati") << kiritimati << "Pacific/Kiritimati"_qba;
    QTest::newRow("Fairbanks, sunsets after midnight") << fairbanks << "America/Anchorage"_qba;
    QTest::newRow("Tromso, polar day and night") << tromso << "Europe/Oslo"_qba;
    QTest::newRow("Sydney") << sydney << "Australia/Sydney"_qba;
}

// Every day of a year, each event belongs to the asked day: the morning's
// before its local noon, the evening's after it and less than a day from it,
// in order dawn, sunrise, sunset, dusk; absent only where the sun does not
// cross the altitude.
void TestSunTimes::eventsBelongToTheirDay()
{
    QFETCH(GeoLocation, place);
    QFETCH(QByteArray, zone);

    const QTimeZone timeZone(zone);
    // addDays steps through each day until the year changes, so every date of the year is asked.
    for (QDate date(2026, 1, 1); date.year() == 2026; date = date.addDays(1)) {
        // Noon is built in the zone, so the windows below follow the local day, clock changes
        // included.
        const QDateTime noon(date, QTime(12, 0), timeZone);
        // Holds the last present moment, so the order check skips events that are absent.
        std::optional<QDateTime> previous;
        for (Event event : {Event::CivilDawn, Event::Sunrise, Event::Sunset, Event::CivilDusk}) {
            const auto outcome = SunTimes::on(date, event, place, timeZone);
            // Labels a failure with the ISO date and the event's integer value.
            const QString what = date.toString(Qt::ISODate) + QStringLiteral(" event %1").arg(int(event));
            if (!outcome.at) {
                // An absent event is allowed only beyond 60 degrees of latitude, so a missing
                // event at Sydney or Apia fails.
                QVERIFY2(std::abs(place.latitude) > 60, qPrintable(what));
                continue;
            }
            // The moment must come back in the asked zone, not converted to another.
            QCOMPARE(outcome.at->timeZone(), timeZone);
            const qint64 fromNoon = noon.secsTo(*outcome.at);
            const bool morning = event == Event::CivilDawn || event == Event::Sunrise;
            // Morning events must fall from 15 hours before noon to 3 hours after it; evening
            // events from 3 hours before to 15 hours after. A Fairbanks sunset at 0:48 is 46080
            // seconds after noon, inside the 54000 allowed.
            QVERIFY2(morning ? fromNoon < 3 * 3600 && fromNoon > -15 * 3600 : fromNoon > -3 * 3600 && fromNoon < 15 * 3600,
                     qPrintable(what + u' ' + outcome.at->toString(Qt::ISODate)));
            // Strictly later than the previous present event, so dawn, sunrise, sunset and dusk
            // keep their order.
            QVERIFY2(!previous || *previous < *outcome.at, qPrintable(what));
            previous = outcome.at;
        }
    }
}

void TestSunTimes::junkGivesNoMoment_data()
{
    QTest::addColumn<GeoLocation>("place");
    QTest::addColumn<QDate>("date");

    // NaN, infinities, 1e300, a latitude just past 90 and a default-constructed QDate, which is
    // invalid, are all rows that must yield no moment.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("NaN latitude") << GeoLocation{nan, 10} << QDate(2026, 5, 1);
    QTest::newRow("NaN longitude") << GeoLocation{50, nan} << QDate(2026, 5, 1);
    QTest::newRow("huge latitude") << GeoLocation{1e300, 10} << QDate(2026, 5, 1);
    QTest::newRow("infinite longitude") << GeoLocation{50, -infinity} << QDate(2026, 5, 1);
    QTest::newRow("latitude past the pole") << GeoLocation{90.5, 10} << QDate(2026, 5, 1);
    QTest::newRow("no date") << GeoLocation{50, 10} << QDate();
}

void TestSunTimes::junkGivesNoMoment()
{
    QFETCH(GeoLocation, place);
    QFETCH(QDate, date);

    const auto outcome = SunTimes::on(date, Event::Sunrise, place, QTimeZone("Europe/Oslo"));
    QVERIFY(!outcome.at);
    // Junk must not be reported as polar day either.
    QVERIFY(!outcome.sunAlwaysUp);
}

// Runs under a QCoreApplication, since no widgets are made.
QTEST_GUILESS_MAIN(TestSunTimes)
#include "test_suntimes.moc"
