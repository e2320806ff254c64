#pragma once

#include <QString>

class QPrinter;

// A macro report on a printer.
namespace ReportPrinter {

// Prints the report text (CR LF or LF line breaks, TABs between columns)
// page after page, the columns on tab stops; false when the printer could
// not be opened or failed.
bool print(QPrinter &printer, const QString &reportText);

} // namespace ReportPrinter
