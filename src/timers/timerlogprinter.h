#pragma once

#include <QString>

#include <memory>

class QPrinter;

namespace TimerLogPrinter {

// The system's default printer; null when no printer is installed or none
// is the default.
std::unique_ptr<QPrinter> defaultPrinter();
// A printer that writes a PDF file at the path.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path);
// Prints plain text ("\n" line ends) in a fixed-width font, page after
// page; false when the printer could not be opened.
bool print(QPrinter &printer, const QString &text);

} // namespace TimerLogPrinter
