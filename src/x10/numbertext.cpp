/*
 * Tries the system locale first and then the C locale's point; infinite or NaN results count as no
 * number.
 */
#include "numbertext.h"

#include <QLocale>

#include <cmath>

std::optional<double> typedNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    double value = QLocale::system().toDouble(trimmed, &isNumber);
    if (!isNumber)
        value = QLocale::c().toDouble(trimmed, &isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}
