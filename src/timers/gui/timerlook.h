#pragma once

#include <QColor>
#include <QPalette>

class QCheckBox;
class QWidget;

// The colours of the timers window.
namespace TimerLook {

// A box that is on, and the name and time of a row that is on.
inline const QColor OnBack = QColor(0x80, 0xFF, 0x80);
inline const QColor OnText = QColor(0x00, 0x40, 0x00);
// A box that is off, and the name and time of a row that is off or not yet touched.
inline const QColor OffBack = QColor(0xC0, 0xC0, 0xC0);
inline const QColor OffText = QColor(0x40, 0x00, 0x00);
// The master switch's caption.
inline const QColor MasterOn = QColor(0x00, 0x80, 0x00);
inline const QColor MasterOff = QColor(0xFF, 0x00, 0x00);

// Fills the control's background with the colour.
void paintBack(QWidget *control, const QColor &colour);
// A caption-less check box larger than its square, so that its colour shows.
void padColouredBox(QCheckBox *box);
// Sets one colour of the control's palette, e.g. the text of a box.
void paint(QWidget *control, QPalette::ColorRole role, const QColor &colour);

} // namespace TimerLook
