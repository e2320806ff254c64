// Timers that start by the sun: the rule's text as tmr4.trb keeps it, the
// location as typed, the files that keep both, and the start a timer gets
// on a day, random window and midnight included.
#include "filecontents.h"
#include "memorysettingsstore.h"
#include "testenvironment.h"
#include "timers/location.h"
#include "timers/sunrule.h"
#include "timers/timerfiles.h"
#include "timers/timersday.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// The named zones turn each day's sun times into local clock times; London goes with the Greenwich
// place and Oslo with the Tromso one.
const QTimeZone kLondon("Europe/London");
const QTimeZone kOslo("Europe/Oslo");

// Each test makes its own Fixture and so starts from a fresh temporary folder and an empty store;
// env is declared before table because members are built in declaration order.
struct Fixture
{
    // TestEnvironment only names the program folder; it is created here so that write and
    // TimerFiles::save have somewhere to put files.
    Fixture() { QDir().mkpath(env.programFolder()); }
    QString file(const char *name) const { return env.programFolder() + QLatin1Char('/') + QLatin1String(name); }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }
    void setPlace(const char *latitude, const char *longitude)
    {
        QString error;
        QVERIFY2(Location::write(settings, QLatin1String(latitude), QLatin1String(longitude), &error),
                 qPrintable(error));
    }
    // Builds an enabled timer on porch.cro whose start comes from the sun rule alone; its start
    // time text stays empty, and random defaults to no window.
    TimerEntry sunEntry(SunRule::Event event, int offset, int random = 0) const
    {
        TimerEntry entry;
        entry.macroName = QStringLiteral("porch.cro");
        entry.sun = {event, offset, random};
        entry.enabled = true;
        return entry;
    }

    TestEnvironment env;
    TimerTable table{env.programFolder()};
    MemorySettingsStore settings;
};

} // namespace

Q_DECLARE_METATYPE(SunRule)
Q_DECLARE_METATYPE(std::optional<SunRule>)

class TestSunSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ruleTexts_data();
    void ruleTexts();
    void locationTexts_data();
    void locationTexts();
    void rulesSurviveSaveAndLoad();
    void clockOnlyFoldersKeepTheirThreeFiles();
    void unreadableRulesLoadAsClockTimes();
    void sunStartsFollowTheRuleAndTheDay();
    void randomIsDrawnOncePerTimerAndDay();
    void aStartStaysOnItsDay();
    void noStartSaysWhy_data();
    void noStartSaysWhy();
    void dayLines();
};

void TestSunSchedule::ruleTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<SunRule>>("rule");
    QTest::addColumn<QString>("description");

    using R = SunRule;
    // An empty text parses to the default rule, which stands for a clock time.
    QTest::newRow("empty is a clock time") << "" << std::optional(R{}) << "clock";
    // fileText must give back the parsed text exactly, so a sign always comes before the offset
    // and the random minutes are written even when 0; description leaves out a zero random and
    // shows any other as ±.
    QTest::newRow("sunset +15") << "sunset +15 0" << std::optional(R{R::Sunset, 15, 0}) << "sunset +15";
    QTest::newRow("dawn -30 20") << "dawn -30 20" << std::optional(R{R::Dawn, -30, 20}) << "dawn -30 ±20";
    QTest::newRow("sunrise +0") << "sunrise +0 0" << std::optional(R{R::Sunrise, 0, 0}) << "sunrise +0";
    // Offsets run from -180 to 180 minutes and random from 0 to 60, which the +181 and 61 rows
    // below just miss.
    QTest::newRow("the ends of the ranges") << "dusk -180 60" << std::optional(R{R::Dusk, -180, 60}) << "dusk -180 ±60";
    const std::optional<SunRule> none;
    // Each bad text parses to nothing: a value out of range, a missing sign or field, capitals,
    // doubled or trailing blanks, an unknown event, a negative random, an exponent, a doubled
    // sign, or a trailing carriage return.
    for (const char *bad : {"sunset +181 0", "sunset +15 61", "sunset 15 0", "sunset +15", "Sunset +15 0",
                            "sunset  +15 0", "sunset +15 0 ", "noon +15 0", "clock +0 0", "sunset +15 -5",
                            "sunset +1e2 0", "sunset ++15 0", "sunset +15 0\r"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << none << QString();
}

void TestSunSchedule::ruleTexts()
{
    QFETCH(QString, text);
    QFETCH(std::optional<SunRule>, rule);
    QFETCH(QString, description);

    QCOMPARE(SunRule::parse(text), rule);
    if (rule) {
        QCOMPARE(rule->fileText(), text);
        QCOMPARE(rule->description(), description);
    }
}

void TestSunSchedule::locationTexts_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("complaint");

    // Blanks around a number are trimmed, and a sign or a leading point is accepted; otherwise the
    // text must be a plain decimal with a point, within ±90 latitude and ±180 longitude.
    QTest::newRow("greenwich") << "51.4769" << "-0.0005" << true << "";
    QTest::newRow("blanks around, signs") << " +69.65 " << " 18.96" << true << "";
    QTest::newRow("the poles and the date line") << "-90" << "180" << true << "";
    QTest::newRow("a leading point") << ".5" << "-.5" << true << "";
    // A refusal names the coordinate at fault; when both are bad, as with nan and inf, latitude is
    // named.
    QTest::newRow("latitude past the pole") << "90.01" << "10" << false << "latitude";
    QTest::newRow("longitude past the date line") << "10" << "-180.5" << false << "longitude";
    QTest::newRow("a comma for the point") << "51,48" << "0" << false << "latitude";
    QTest::newRow("degrees and minutes") << "51°28'N" << "0" << false << "latitude";
    QTest::newRow("an exponent") << "5e1" << "0" << false << "latitude";
    QTest::newRow("not a number") << "nan" << "inf" << false << "latitude";
    // One coordinate on its own is refused; only both empty clear the place.
    QTest::newRow("only one given") << "51.48" << "" << false << "longitude";
}

void TestSunSchedule::locationTexts()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(bool, good);
    QFETCH(QString, complaint);

    Fixture f;
    // A place is stored first so that a refused write can be shown to leave it as it was.
    f.setPlace("10", "20");
    QString error;
    QCOMPARE(Location::write(f.settings, latitude, longitude, &error), good);
    if (good) {
        const std::optional<GeoLocation> place = Location::read(f.settings);
        QVERIFY(place);
        QCOMPARE(place->latitude, latitude.trimmed().toDouble());
        QCOMPARE(place->longitude, longitude.trimmed().toDouble());
    } else {
        // The error quotes the refused text, hence the check for a double quote.
        QVERIFY2(error.contains(complaint) && error.contains(u'"'), qPrintable(error));
        // What was stored stays.
        QCOMPARE(Location::read(f.settings), std::optional(GeoLocation{10, 20}));
    }
    // Both empty take the place away.
    QVERIFY(Location::write(f.settings, QString(), QStringLiteral(" "), &error));
    QCOMPARE(Location::read(f.settings), std::nullopt);
}

void TestSunSchedule::rulesSurviveSaveAndLoad()
{
    Fixture f;
    // Index 1 gets a sun rule beside a clock start time; index 4 gets a rule and no start time at
    // all.
    f.table.setMacroName(1, QStringLiteral("porch.cro"));
    f.table.setStartTime(1, QStringLiteral("7:05:00 PM"));
    f.table.setSunRule(1, {SunRule::Sunset, 15, 0});
    f.table.setMacroName(4, QStringLiteral("away.cro"));
    f.table.setSunRule(4, {SunRule::Dawn, -30, 20});
    f.table.setEnabled(4, true);
    f.table.setWeekdaysOnly(4, true);
    // Index 4 has no start time, yet it stays enabled because its sun rule counts as the start.
    QVERIFY2(f.table.entry(4).enabled, "a sun rule stands for the start time");
    QString error;
    QVERIFY2(TimerFiles::save(f.table, &error), qPrintable(error));
    // tmr4.trb holds one quoted rule per CRLF line, with empty quotes for clock timers; of its
    // seven lines, the second and fifth carry indices 1 and 4.
    QCOMPARE(contents(f.file("tmr4.trb")),
             QByteArray("\"\"\r\n\"sunset +15 0\"\r\n\"\"\r\n\"\"\r\n\"dawn -30 20\"\r\n\"\"\r\n\"\"\r\n"));

    // A fresh table on the same folder must load each entry equal to the saved one.
    TimerTable loaded(f.env.programFolder());
    TimerFiles::load(loaded);
    for (int i = 0; i < TimerTable::Count; ++i)
        QCOMPARE(loaded.entry(i), f.table.entry(i));

    // Back to clock times: the file stays, with nothing but empty rules.
    f.table.setSunRule(1, {});
    f.table.setSunRule(4, {});
    QVERIFY(TimerFiles::save(f.table, &error));
    QCOMPARE(contents(f.file("tmr4.trb")), QByteArray("\"\"\r\n").repeated(7));
}

void TestSunSchedule::clockOnlyFoldersKeepTheirThreeFiles()
{
    Fixture f;
    f.table.setMacroName(0, QStringLiteral("a.cro"));
    f.table.setStartTime(0, QStringLiteral("7:05:00 PM"));
    f.table.setEnabled(0, true);
    QString error;
    QVERIFY(TimerFiles::save(f.table, &error));
    // With no sun rule anywhere, save writes only tmr1 to tmr3 and no tmr4.trb; QDir sorts the
    // list by name, so the order is fixed.
    QCOMPARE(QDir(f.env.programFolder()).entryList({QStringLiteral("tmr*")}),
             (QStringList{QStringLiteral("tmr1.trb"), QStringLiteral("tmr2.trb"), QStringLiteral("tmr3.trb")}));
}

void TestSunSchedule::unreadableRulesLoadAsClockTimes()
{
    Fixture f;
    f.write("tmr1.trb", "\"a.cro\"\r\n\"b.cro\"\r\n\"c.cro\"\r\n");
    f.write("tmr2.trb", "\"7:05:00 PM\"\r\n\"8:00:00 PM\"\r\n\"9:00:00 PM\"\r\n");
    // The first rule is out of range, the second is valid, and the third line is a lone quote
    // followed by stray bytes; each unreadable rule loads as a clock time.
    f.write("tmr4.trb", "\"sunset +999 0\"\r\n\"dusk -5 5\"\r\n\"\r\n\xff\xfe");
    TimerFiles::load(f.table);
    QVERIFY(f.table.entry(0).sun.isClock());
    QCOMPARE(f.table.entry(1).sun, (SunRule{SunRule::Dusk, -5, 5}));
    QVERIFY(f.table.entry(2).sun.isClock());
    QCOMPARE(f.table.entry(0).startTime, QStringLiteral("7:05:00 PM"));
    // Falling back to clock times on load does not count as a change to the timers.
    QVERIFY(!f.table.timersChanged());
}

void TestSunSchedule::sunStartsFollowTheRuleAndTheDay()
{
    Fixture f;
    f.setPlace("51.4769", "-0.0005");
    const TimerStarts starts(f.settings, kLondon);
    const QDate midsummer(2026, 6, 21);
    // NOAA gives 21:21 for the sunset at Greenwich that day, and 04:43 for the sunrise.
    const StartPlan sunset = starts.planFor(0, f.sunEntry(SunRule::Sunset, 0), midsummer);
    QVERIFY(sunset.time);
    QVERIFY2(qAbs(sunset.time->secsTo(QTime(21, 21))) <= 60, qPrintable(sunset.time->toString()));
    // Sun-based starts are whole minutes, with the seconds at zero.
    QCOMPARE(sunset.time->second(), 0);
    // The offset is in minutes and is added to the event's time: +15 moves the start 900 seconds
    // later, and -180 moves it three hours earlier.
    QCOMPARE(starts.planFor(0, f.sunEntry(SunRule::Sunset, 15), midsummer).time, sunset.time->addSecs(15 * 60));
    QCOMPARE(starts.planFor(0, f.sunEntry(SunRule::Sunset, -180), midsummer).time, sunset.time->addSecs(-180 * 60));
    const StartPlan sunrise = starts.planFor(0, f.sunEntry(SunRule::Sunrise, 0), midsummer);
    QVERIFY2(qAbs(sunrise.time->secsTo(QTime(4, 43))) <= 60, qPrintable(sunrise.time->toString()));
    // Civil twilight lies before sunrise and after sunset.
    QVERIFY(*starts.planFor(0, f.sunEntry(SunRule::Dawn, 0), midsummer).time < *sunrise.time);
    QVERIFY(*starts.planFor(0, f.sunEntry(SunRule::Dusk, 0), midsummer).time > *sunset.time);
    // Half a year on, the sun sets hours earlier.
    const StartPlan winter = starts.planFor(0, f.sunEntry(SunRule::Sunset, 0), QDate(2026, 12, 21));
    QVERIFY2(qAbs(winter.time->secsTo(QTime(15, 53))) <= 60, qPrintable(winter.time->toString()));
    // A clock timer keeps its time whatever the place.
    TimerEntry clock;
    clock.startTime = QStringLiteral("7:05:09 PM");
    QCOMPARE(starts.planFor(0, clock, midsummer).time, QTime(19, 5, 9));
}

void TestSunSchedule::randomIsDrawnOncePerTimerAndDay()
{
    Fixture f;
    f.setPlace("51.4769", "-0.0005");
    // Sunset +15 with random 20 gives a window of base ±20 minutes, where base is the start of the
    // same rule without random.
    const TimerEntry entry = f.sunEntry(SunRule::Sunset, 15, 20);
    const QDate day(2026, 10, 1);
    // Each plan comes from a new TimerStarts, so a repeated draw is not held in any one
    // TimerStarts object.
    const StartPlan plan = TimerStarts(f.settings, kLondon).planFor(2, entry, day);
    const QTime base = *TimerStarts(f.settings, kLondon).planFor(2, f.sunEntry(SunRule::Sunset, 15), day).time;
    QCOMPARE(plan.earliest, base.addSecs(-20 * 60));
    QCOMPARE(plan.latest, base.addSecs(20 * 60));
    // Another start of the program that day draws the same.
    QCOMPARE(TimerStarts(f.settings, kLondon).planFor(2, entry, day).time, plan.time);

    QSet<int> drawn;
    QSet<int> otherTimer;
    // Over 60 days each draw stays inside the window on a whole minute; the offsets from earliest
    // range over 0 to 40, and more than 20 of those 41 must turn up.
    for (int d = 0; d < 60; ++d) {
        const QDate date = day.addDays(d);
        const TimerStarts starts(f.settings, kLondon);
        const StartPlan today = starts.planFor(2, entry, date);
        QVERIFY(today.earliest <= *today.time && *today.time <= today.latest);
        QCOMPARE(today.time->second(), 0);
        drawn << today.earliest.secsTo(*today.time) / 60;
        // Records 1 on any day when timer 3, with the same rule, starts at a different time from
        // timer 2; one such day is enough.
        otherTimer << int(starts.planFor(3, entry, date).time->msecsSinceStartOfDay() != today.time->msecsSinceStartOfDay());
    }
    // Spread over the window, and another timer does not follow the same draw.
    QVERIFY2(drawn.size() > 20, qPrintable(QString::number(drawn.size())));
    QVERIFY(otherTimer.contains(1));
}

void TestSunSchedule::aStartStaysOnItsDay()
{
    Fixture f;
    // At Tromso in late May the sun sets just before 1 AM and the midnight sun is near.
    f.setPlace("69.6492", "18.9553");
    const TimerStarts starts(f.settings, kOslo);
    const QDate day(2026, 5, 10);
    // Sunset +180 falls after midnight, so the start is clamped to the day's last second; sunrise
    // -180 falls on the day before and clamps to 0:00.
    const StartPlan late = starts.planFor(0, f.sunEntry(SunRule::Sunset, 180), day);
    QCOMPARE(late.time, QTime(23, 59, 59));
    const StartPlan early = starts.planFor(0, f.sunEntry(SunRule::Sunrise, -180), day);
    QCOMPARE(early.time, QTime(0, 0));

    // At Reykjavik at midsummer the evening's sunset comes just after midnight:
    // a quarter of an hour before it is still that evening, half an hour after it is not.
    f.setPlace("64.1466", "-21.9426");
    const TimerStarts reykjavik(f.settings, QTimeZone("Atlantic/Reykjavik"));
    const QDate midsummer(2026, 6, 21);
    const QTime beforeSunset = *reykjavik.planFor(0, f.sunEntry(SunRule::Sunset, -15), midsummer).time;
    QVERIFY2(beforeSunset > QTime(23, 40), qPrintable(beforeSunset.toString()));
    // Thirty minutes after that sunset is past midnight, so the start clamps to 23:59:59 and does
    // not move to the next day.
    QCOMPARE(reykjavik.planFor(0, f.sunEntry(SunRule::Sunset, 30), midsummer).time, QTime(23, 59, 59));

    // clampedToDay keeps a time that lies on the given day, gives 23:59:59 for one on the next
    // day, and gives 0:00 for one on the day before.
    const QDateTime evening(day, QTime(22, 0), kOslo);
    QCOMPARE(TimerStarts::clampedToDay(evening, day), QTime(22, 0));
    QCOMPARE(TimerStarts::clampedToDay(evening.addDays(1), day), QTime(23, 59, 59));
    QCOMPARE(TimerStarts::clampedToDay(evening.addDays(-1), day), QTime(0, 0));
}

void TestSunSchedule::noStartSaysWhy_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("why");

    // With the Tromso place set below, midsummer has no sunset and midwinter no sunrise, and at
    // midsummer the sky never darkens enough for civil dusk.
    QTest::newRow("midnight sun: no sunset") << int(SunRule::Sunset) << QDate(2026, 6, 21) << "does not set";
    QTest::newRow("polar night: no sunrise") << int(SunRule::Sunrise) << QDate(2026, 12, 21) << "does not rise";
    QTest::newRow("midsummer: no civil dusk") << int(SunRule::Dusk) << QDate(2026, 6, 21) << "lighter";
}

void TestSunSchedule::noStartSaysWhy()
{
    QFETCH(int, event);
    QFETCH(QDate, date);
    QFETCH(QString, why);

    Fixture f;
    const TimerEntry entry = f.sunEntry(SunRule::Event(event), 15);
    // With no place stored, the plan has no time and its reason names the missing location.
    const StartPlan nowhere = TimerStarts(f.settings, kOslo).planFor(0, entry, date);
    QVERIFY(!nowhere.time);
    QVERIFY2(nowhere.why.contains(QStringLiteral("no location is set")), qPrintable(nowhere.why));
    // A place edited by hand into nonsense is told as such.
    SettingKeys::Latitude.write(f.settings, QStringLiteral("69,65"));
    SettingKeys::Longitude.write(f.settings, QStringLiteral("18.96"));
    const StartPlan nonsense = TimerStarts(f.settings, kOslo).planFor(0, entry, date);
    QVERIFY(!nonsense.time);
    QVERIFY2(nonsense.why.contains(QStringLiteral("\"69,65\" is no latitude")), qPrintable(nonsense.why));

    f.setPlace("69.6492", "18.9553");
    const StartPlan plan = TimerStarts(f.settings, kOslo).planFor(0, entry, date);
    QVERIFY(!plan.time);
    QVERIFY2(plan.why.contains(why), qPrintable(plan.why));
}

void TestSunSchedule::dayLines()
{
    Fixture f;
    f.setPlace("51.4769", "-0.0005");
    const QDate saturday(2026, 6, 20);
    const auto set = [&](int index, const char *macro, const char *time, SunRule rule = {}) {
        f.table.setMacroName(index, QLatin1String(macro));
        f.table.setStartTime(index, QLatin1String(time));
        f.table.setSunRule(index, rule);
        f.table.setEnabled(index, true);
    };
    set(0, "morning.cro", "7:05:00 AM");
    set(1, "porch.cro", "", {SunRule::Sunset, 15, 0});
    set(2, "away.cro", "", {SunRule::Sunset, 0, 30});
    set(3, "work.cro", "6:30:15", {});
    // Index 3 runs on weekdays only, so it shows no time on the Saturday.
    f.table.setWeekdaysOnly(3, true);
    set(4, "off.cro", "8:00:00 PM");
    f.table.setEnabled(4, false);

    const TimerStarts starts(f.settings, kLondon);
    // Timer 2's start is sunset plus 15 minutes, so timer 3's window of sunset ±30 reads from this
    // minus 45 to this plus 15.
    const QTime sunset = *starts.planFor(1, f.table.entry(1), saturday).time;
    const auto hhmm = [](QTime time) { return time.toString(QStringLiteral("HH:mm")); };
    // Lines number timers from 1, with index 0 as Timer 1, and give the start as HH:mm, a random
    // window as earliest-latest, or --:-- when the timer does not run that day, then the rule, the
    // macro and any note.
    QCOMPARE(TimersDay::lines(f.table, starts, saturday),
             (QStringList{QStringLiteral("Timer 1  07:05  clock  morning.cro"),
                          QStringLiteral("Timer 2  ") + hhmm(sunset) + QStringLiteral("  sunset +15  porch.cro"),
                          QStringLiteral("Timer 3  ") + hhmm(sunset.addSecs(-45 * 60)) + u'-'
                              + hhmm(sunset.addSecs(15 * 60)) + QStringLiteral("  sunset +0 ±30  away.cro"),
                          QStringLiteral("Timer 4  --:--  clock  work.cro  (weekdays only)"),
                          QStringLiteral("Timer 5  --:--  clock  off.cro  (off)"),
                          QStringLiteral("Timer 6  --:--  clock  (not set)")}));
    // Two days on is a weekday, so timer 4 now shows its time, here with seconds, 06:30:15, where
    // timer 1's zero seconds were left out.
    QCOMPARE(TimersDay::lines(f.table, starts, saturday.addDays(2)).at(3),
             QStringLiteral("Timer 4  06:30:15  clock  work.cro"));
}

QTEST_GUILESS_MAIN(TestSunSchedule)
#include "test_sunschedule.moc"
