// The location as typed or stored (Latitude and Longitude of section
// Location) and a timer's sun rule, planned for a day.
//
// The input is four lines: latitude, longitude, the rule as tmr4.trb keeps
// it, and a day as YYYY-MM-DD (a day that is none becomes 2026-06-21).
#include "fuzzsupport.h"
#include "memorysettingsstore.h"
#include "timers/location.h"
#include "timers/sunrule.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(inputBytes(data, size)).split(u'\n');
    const auto line = [&](int i) { return i < lines.size() ? lines.at(i) : QString(); };

    MemorySettingsStore settings;
    QString error;
    const bool stored = Location::write(settings, line(0), line(1), &error);
    FUZZ_CHECK(stored || !error.isEmpty(), QStringLiteral("refused without a message"));
    const std::optional<GeoLocation> place = Location::read(settings);
    if (place) {
        FUZZ_CHECK(std::abs(place->latitude) <= 90 && std::abs(place->longitude) <= 180, line(0) + u' ' + line(1));
    }

    const std::optional<SunRule> rule = SunRule::parse(line(2));
    if (rule) {
        FUZZ_CHECK(SunRule::parse(rule->fileText()) == rule, line(2));
        FUZZ_CHECK(std::abs(rule->offsetMinutes) <= SunRule::MaxOffsetMinutes
                       && rule->randomMinutes >= 0 && rule->randomMinutes <= SunRule::MaxRandomMinutes,
                   line(2));
    }
    TimerEntry entry;
    entry.sun = rule.value_or(SunRule{});
    entry.startTime = QStringLiteral("7:05:00 PM");
    QDate date = QDate::fromString(line(3), Qt::ISODate);
    if (!date.isValid())
        date = QDate(2026, 6, 21);
    const StartPlan plan = TimerStarts(settings).planFor(2, entry, date);
    if (plan.time) {
        FUZZ_CHECK(plan.time->isValid() && plan.earliest <= *plan.time && *plan.time <= plan.latest,
                   plan.time->toString() + u' ' + plan.earliest.toString() + u' ' + plan.latest.toString());
    } else {
        FUZZ_CHECK(!plan.why.isEmpty(), QStringLiteral("no start and no reason"));
    }
    return 0;
}
