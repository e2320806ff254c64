#pragma once

class QColor;
class QLabel;

// The colour of a label's text; the main window's clickable labels turn red under the mouse.
void setTextColour(QLabel *label, const QColor &colour);
