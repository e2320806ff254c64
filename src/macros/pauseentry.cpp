/*
 * Keeps the minutes and seconds texts of the pause dialog, cut to length as they are set, and
 * turns them into one pause text in seconds through MacroFile::pauseText. leave and finish fill an
 * empty box with "0" and then test it as a number. finish works on both boxes before it gives a
 * verdict. inRange is static and judges a finished pause text, not the boxes.
 */
#include "pauseentry.h"

#include "macros/macrofile.h"

#include <cmath>

namespace {

const QString kZero = QStringLiteral("0");

bool isZeroText(const QString &text)
{
    // Only these two spellings count as zero here; "0.0" does not.
    return text == u"0" || text == u"00";
}

} // namespace

void PauseEntry::setMinutes(const QString &text)
{
    m_minutes = text.left(MinutesMaxLength);
}

void PauseEntry::setSeconds(const QString &text)
{
    m_seconds = text.left(SecondsMaxLength);
}

bool PauseEntry::isNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0;
}

double PauseEntry::valueOf(const QString &text)
{
    // An empty box reads as 0; pauseText passes only empty text or text that isNumber accepted.
    return text.isEmpty() ? 0.0 : text.trimmed().toDouble();
}

QString PauseEntry::pauseText() const
{
    for (const QString *box : {&m_minutes, &m_seconds}) {
        if (!box->isEmpty() && !isNumber(*box))
            return QString();
    }
    // Example: minutes "01" and seconds "30" give 1 × 60 + 30 = 90 seconds.
    return MacroFile::pauseText(valueOf(m_minutes) * 60 + valueOf(m_seconds));
}

bool PauseEntry::leave(Box box)
{
    QString &text = box == Box::Minutes ? m_minutes : m_seconds;
    if (text.isEmpty())
        text = kZero;
    return isNumber(text);
}

PauseEntry::Outcome PauseEntry::finish()
{
    // Both boxes are left before either result is checked, so an empty seconds box still becomes
    // "0" when the minutes are bad.
    const bool minutesOk = leave(Box::Minutes);
    const bool secondsOk = leave(Box::Seconds);
    if (!minutesOk)
        return Outcome::MinutesNotANumber;
    if (!secondsOk)
        return Outcome::SecondsNotANumber;
    // The texts, not their values: "000" seconds passes here and is left to the range check.
    if (isZeroText(m_minutes) && isZeroText(m_seconds))
        return Outcome::TooShort;
    return Outcome::Accepted;
}

bool PauseEntry::inRange(const QString &pauseText)
{
    bool ok = false;
    const double seconds = pauseText.trimmed().toDouble(&ok);
    // Both bounds are inclusive: 0.2 passes, 0.19 fails, and MaximumPause is 99 × 60 + 99 = 6039.
    return ok && seconds >= MinimumPause && seconds <= MaximumPause;
}

QString PauseEntry::notANumberHint(Box box)
{
    return box == Box::Minutes ? QStringLiteral("You must enter the number of minutes (from 0 to 99)")
                               : QStringLiteral("You must enter the number of seconds (from .3 to 99)");
}

QString PauseEntry::clickHint(Box box)
{
    return box == Box::Minutes ? QStringLiteral("Enter Minutes") : QStringLiteral("Enter Seconds");
}

QString PauseEntry::tooShortMessage()
{
    return QStringLiteral("Pause time must be at the very least .2 seconds!\n"
                          "Caution should be used anytime you try to use less\n"
                          "than .6 seconds as the commands may not be received.");
}

QString PauseEntry::rangeMessage()
{
    return QStringLiteral("You must enter a numerical value from .2 to 6039 seconds");
}
