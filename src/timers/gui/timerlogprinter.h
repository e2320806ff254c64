#pragma once

#include <QString>

class QPrinter;

namespace TimerLogPrinter {

// Prints plain text ("\n" line ends) in a fixed-width font, page after
// page; false when the printer could not be opened.
bool print(QPrinter &printer, const QString &text);

} // namespace TimerLogPrinter
