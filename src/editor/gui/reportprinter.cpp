/*
 * Sends a report to a printer through the shared text printing. The printer's document gets the
 * paper-size report font, tab stops measured from that same font, and then the plain report text.
 */
#include "reportprinter.h"

#include "editor/gui/reportlook.h"
#include "platform/gui/textprinting.h"

#include <QTextDocument>
#include <QTextOption>

namespace ReportPrinter {

bool print(QPrinter &printer, const QString &reportText)
{
    return TextPrinting::print(printer, QStringLiteral("Macro"), [&reportText](QTextDocument &document) {
        const QFont font = ReportLook::font(ReportLook::PaperPointSize);
        document.setDefaultFont(font);
        QTextOption option = document.defaultTextOption();
        option.setTabStopDistance(ReportLook::tabStopDistance(font));
        document.setDefaultTextOption(option);
        document.setPlainText(reportText);
    });
}

} // namespace ReportPrinter
