/*
 * Prints a macro report on the printer that the printer source supplies, or, when that source
 * supplies none, into a PDF file in the program folder named by the current time to the second.
 * The source is asked again on each print call, so a printer installed while the program runs is
 * used from the next printout on. After each attempt the Resize Window sound plays, and a message
 * follows unless a real printer took the report.
 */
#include "macroprinter.h"

#include "editor/gui/reportprinter.h"
#include "platform/gui/textprinting.h"
#include "platform/gui/usermessages.h"
#include "sounds/eventsounds.h"

#include <QDateTime>
#include <QDir>
#include <QPrinter>

namespace {

// Named after the moment, so an earlier printout is never overwritten.
QString pdfPath(const QString &programFolder)
{
    return QDir(programFolder)
        .filePath(QLatin1String("Macro-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                  + QLatin1String(".pdf"));
}

} // namespace

MacroPrinter::MacroPrinter(EventSounds &sounds, UserMessages &messages, QString programFolder,
                           PrinterSource defaultPrinter)
    : m_sounds(sounds)
    , m_messages(messages)
    , m_programFolder(std::move(programFolder))
    , m_defaultPrinter(defaultPrinter ? std::move(defaultPrinter) : TextPrinting::defaultPrinter)
{
}

PrintOutcome MacroPrinter::print(QWidget *parent, const QString &reportText)
{
    PrintOutcome outcome;
    std::unique_ptr<QPrinter> printer = m_defaultPrinter();
    if (!printer) {
        // A non-empty pdfPath is what marks the PDF route; the message branches below test it.
        outcome.pdfPath = pdfPath(m_programFolder);
        printer = TextPrinting::pdfPrinter(outcome.pdfPath);
    }
    outcome.printed = ReportPrinter::print(*printer, reportText);
    // The sound plays whether or not the printout succeeded.
    m_sounds.playIfEnabled(QuillmarkSound::ResizeWindow);

    const QString pdf = QDir::toNativeSeparators(outcome.pdfPath);
    // Four cases: PDF written tells where it is; PDF not written says so; a real printer that
    // failed is named; a real printer that succeeded gives no message.
    if (!outcome.pdfPath.isEmpty() && outcome.printed) {
        m_messages.inform(parent, tr("No printer is installed. The macro was saved as\n%1").arg(pdf));
    } else if (!outcome.pdfPath.isEmpty()) {
        m_messages.inform(parent,
                          tr("No printer is installed, and the macro could not be saved as\n%1").arg(pdf));
    } else if (!outcome.printed) {
        m_messages.inform(parent, tr("The macro could not be printed on %1.").arg(printer->printerName()));
    }
    return outcome;
}
