/*
 * Maps a quick button colour index, given as text, to its background colour.
 */
#include "quickbuttoncolour.h"

#include "store/quickbuttonsettings.h"

#include <array>

QColor quickButtonColour(const QString &index)
{
    static const std::array<QColor, QuickButtonSettings::ColourCount> colours{
        QColor(224, 224, 224), QColor(192, 192, 255), QColor(255, 255, 192), QColor(255, 192, 192),
        QColor(192, 255, 192), QColor(255, 224, 192), QColor(255, 128, 128)};
    bool isNumber = false;
    const int value = index.toInt(&isNumber);
    // Text that is not a number, "0", negatives and values from ColourCount up all give
    // colours[0]; "3" gives colours[3].
    return isNumber && value > 0 && value < QuickButtonSettings::ColourCount ? colours[value] : colours[0];
}
