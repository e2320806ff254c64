#pragma once

#include <QColor>
#include <QString>

// The quick button's background for a colour index "0" to "6"; any other text
// is grey.
QColor quickButtonColour(const QString &index);
