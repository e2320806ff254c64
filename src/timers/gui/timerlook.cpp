/*
 * Helpers for colouring the timers window's controls: each edits a copy of the widget's palette
 * and sets it back, or sizes a check box.
 */
#include "timerlook.h"

#include <QCheckBox>
#include <QStyle>

namespace TimerLook {

void paintBack(QWidget *control, const QColor &colour)
{
    // Without auto fill, the background role's colour is not painted for the widget.
    control->setAutoFillBackground(true);
    paint(control, control->backgroundRole(), colour);
}

void padColouredBox(QCheckBox *box)
{
    constexpr int margin = 4;
    // The style's indicator width plus 4 px on each side makes a fixed square; a 13 px indicator
    // gives a 21 by 21 box.
    const int side = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) + 2 * margin;
    box->setFixedSize(side, side);
}

void paint(QWidget *control, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

} // namespace TimerLook
