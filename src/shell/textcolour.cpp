/*
 * Recolours a label's text through its palette's WindowText role.
 */
#include "textcolour.h"

#include <QLabel>

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
