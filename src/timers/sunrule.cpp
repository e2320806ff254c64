/*
 * Converts a SunRule to and from text. fileText gives the form kept in timer files, and parse
 * reads that form back; description gives the form a person reads. parse accepts only a lowercase
 * event word, a signed offset of one to three digits and a window of one or two digits, separated
 * by single blanks, with both numbers checked against the struct's limits.
 */
#include "sunrule.h"

#include <QRegularExpression>

#include <array>

namespace {

// Clock is left out, so the word "clock" never sets an event and parse refuses it.
constexpr std::array<SunRule::Event, 4> kSunEvents{SunRule::Sunrise, SunRule::Sunset, SunRule::Dawn, SunRule::Dusk};

QString signedMinutes(int minutes)
{
    // Zero gets a plus sign: 0 gives "+0", and -30 gives "-30".
    return (minutes < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(minutes));
}

} // namespace

QString SunRule::eventWord(Event event)
{
    switch (event) {
    case Sunrise:
        return QStringLiteral("sunrise");
    case Sunset:
        return QStringLiteral("sunset");
    case Dawn:
        return QStringLiteral("dawn");
    case Dusk:
        return QStringLiteral("dusk");
    case Clock:
        break;
    }
    // Clock falls through the switch to here.
    return QStringLiteral("clock");
}

QString SunRule::fileText() const
{
    if (isClock())
        return {};
    return eventWord(event) + u' ' + signedMinutes(offsetMinutes) + u' ' + QString::number(randomMinutes);
}

QString SunRule::description() const
{
    if (isClock())
        return eventWord(Clock);
    QString text = eventWord(event) + u' ' + signedMinutes(offsetMinutes);
    // The window is shown only when it is nonzero: "dawn -30 ±20", but "sunset +15".
    if (randomMinutes > 0)
        text += QStringLiteral(" ±") + QString::number(randomMinutes);
    return text;
}

std::optional<SunRule> SunRule::parse(const QString &text)
{
    // Empty text is a clock rule with zero offset and window.
    if (text.isEmpty())
        return SunRule{};
    static const QRegularExpression form(QStringLiteral("^([a-z]+) ([+-])(\\d{1,3}) (\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    SunRule rule;
    for (Event event : kSunEvents) {
        if (match.captured(1) == eventWord(event))
            rule.event = event;
    }
    const int offset = match.captured(3).toInt();
    rule.offsetMinutes = match.captured(2) == u"-" ? -offset : offset;
    rule.randomMinutes = match.captured(4).toInt();
    // An unknown word leaves the event at Clock and is refused. The offset is checked without its
    // sign, so "dusk +200 0" and "dusk -200 0" both fail; "-0" parses as 0.
    if (rule.isClock() || offset > MaxOffsetMinutes || rule.randomMinutes > MaxRandomMinutes)
        return std::nullopt;
    return rule;
}
