#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QTextDocument;

// Plain text on paper, for the timer log and the macro report alike.
namespace TextPrinting {

// The system's default printer; null when no printer is installed or none
// is the default.
std::unique_ptr<QPrinter> defaultPrinter();
// A printer that writes a PDF file at the path.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path);
// Lays out the document that fill sets up (font, tab stops, text) for the
// printer and prints it page after page; false when the printer could not
// be opened or failed.
bool print(QPrinter &printer, const QString &documentName, const std::function<void(QTextDocument &)> &fill);

} // namespace TextPrinting
