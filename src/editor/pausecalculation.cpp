/*
 * Turns the pause dialog's two boxes into seconds as text, storing the sum only when both boxes
 * are accepted.
 */
#include "pausecalculation.h"

#include "x10/numbertext.h"

#include <cmath>
#include <limits>
#include <optional>

PauseCalculation::Refusal PauseCalculation::update(const QString &minutes, const QString &seconds)
{
    double minuteSeconds = 0;
    if (!minutes.isEmpty()) {
        const std::optional<double> value = typedNumber(minutes);
        // Minutes are checked first, so when both boxes are bad only Minutes is reported; any
        // refusal keeps the previous result.
        if (!value)
            return Refusal::Minutes;
        minuteSeconds = *value * 60;
    }
    double wholeSeconds = 0;
    if (!seconds.isEmpty()) {
        const std::optional<double> value = typedNumber(seconds);
        // nearbyint rounds halves to the even number in the default rounding mode.
        const double rounded = value ? std::nearbyint(*value) : 0;
        if (!value || rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
            return Refusal::Seconds;
        wholeSeconds = rounded;
    }
    // "1.5" minutes and "2.5" seconds give 90 + 2 = "92"; seconds that round to a value outside
    // -32768 to 32767 are refused.
    m_result = QString::number(minuteSeconds + wholeSeconds);
    return Refusal::None;
}
