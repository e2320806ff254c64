/*
 * Keeps the delay dialog's entries and recomputes the delay in seconds after each accepted change.
 */
#include "delayentry.h"

#include "x10/numbertext.h"

#include <cmath>
#include <optional>

bool DelayEntry::setMinutes(const QString &text)
{
    m_minutesText = text;
    if (text.isEmpty()) {
        m_minutesInSeconds = QStringLiteral("0");
    } else if (const std::optional<double> minutes = typedNumber(text)) {
        // QString::number keeps six significant digits, so 1.2345678 minutes gives "74.0741",
        // which recompute() reads back as a number.
        m_minutesInSeconds = QString::number(*minutes * 60);
    } else {
        m_minutesText.clear();
        // The previous minutes in seconds stay until the next recompute() finds the empty text and
        // counts 0.
        return false;
    }
    recompute();
    return true;
}

bool DelayEntry::setSeconds(const QString &text)
{
    const std::optional<double> seconds = text.isEmpty() ? 0.0 : typedNumber(text);
    // nearbyint rounds halves to the even number in the default rounding mode.
    m_seconds = seconds ? std::nearbyint(*seconds) : 0;
    recompute();
    return seconds.has_value();
}

void DelayEntry::recompute()
{
    if (m_minutesText.isEmpty())
        m_minutesInSeconds = QStringLiteral("0");
    m_delay = QString::number(m_minutesInSeconds.toDouble() + m_seconds);
}
