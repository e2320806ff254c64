#pragma once

#include <QFont>

// How a macro report is set, in the preview and on paper alike, so that the
// preview shows the columns as they are printed.
namespace ReportLook {

inline constexpr qreal PreviewPointSize = 8.25;
inline constexpr qreal PaperPointSize = 10;

// Arial, or the system's nearest sans-serif where it is missing.
QFont font(qreal pointSize);
// Eight digits apart: every field of a row is narrower, so each column starts
// at the same place in every row and in the headings. In pixels of the
// screen, as text layouts take it; a layout on paper scales it to the printer.
qreal tabStopDistance(const QFont &font);

} // namespace ReportLook
