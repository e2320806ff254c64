#include "runtimetext.h"

#include <QLocale>

#include <cmath>

namespace {

// Sums of decimal pauses carry binary noise (0.1 + 0.2); no pause is finer
// than a microsecond.
double rounded(double seconds)
{
    return std::round(seconds * 1e6) / 1e6;
}

} // namespace

QString totalText(double seconds)
{
    return QString::number(rounded(seconds), 'f', QLocale::FloatingPointShortest);
}

QString runtimeText(double seconds)
{
    const double total = rounded(seconds);
    if (total < 60)
        return totalText(total) + QLatin1String(" sec.");
    // Counted in whole hundredths, so the seconds part never reads 60.00 and
    // is never negative.
    const qint64 hundredths = std::llround(total * 100);
    const qint64 minutes = hundredths / 6000;
    const qint64 secondHundredths = hundredths % 6000;
    if (minutes < 60)
        return QString::asprintf("%lldm %02lld.%02llds", minutes, secondHundredths / 100, secondHundredths % 100);
    return QString::asprintf("%lldh %lldm %02lld.%02llds", minutes / 60, minutes % 60, secondHundredths / 100,
                             secondHundredths % 100);
}
