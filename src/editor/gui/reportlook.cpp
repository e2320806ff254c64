/*
 * Builds the report font and the tab width measured from it, so the preview and the printer set
 * the columns alike.
 */
#include "reportlook.h"

#include <QFontMetricsF>

namespace ReportLook {

QFont font(qreal pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}

qreal tabStopDistance(const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("00000000"));
}

} // namespace ReportLook
