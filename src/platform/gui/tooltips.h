#pragma once

#include <QString>

class QWidget;

// Tooltips follow one preference: while it is off every tooltip is empty.
// Each control keeps its text here, and the preference decides what shows.
namespace Tooltips {

// Gives the control its text, shown now if tooltips are on for its window.
void setTip(QWidget *control, const QString &text);
QString tipOf(const QWidget *control);

// Shows or empties the tooltip of the window and every control in it.
void apply(QWidget *window, bool on);
bool areOn(const QWidget *window);

} // namespace Tooltips
