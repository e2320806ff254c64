// The links of the log window that act on the log: save, print, clear,
// select, close.
#include "timers/gui/timerstatuswindow.h"

#include "platform/gui/textprinting.h"
#include "platform/gui/usermessages.h"
#include "timers/gui/timerlogprinter.h"
#include "timers/gui/timerlogview.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"

#include <QDir>
#include <QPrinter>

bool TimerStatusWindow::saveAs()
{
    const QString answer = m_services.messages.askText(this, QStringLiteral("File Name?"),
                                                       QStringLiteral("Please enter a filename for the log file."),
                                                       QStringLiteral("Timer"));
    // Cancel writes nothing; an empty name would only make a hidden ".log".
    if (TimerLogFile::checkName(answer) == TimerLogFile::NameCheck::Empty)
        return false;
    // checkName is called again; any result other than Empty or Ok refuses the name with a
    // message, and nothing is written.
    if (TimerLogFile::checkName(answer) != TimerLogFile::NameCheck::Ok) {
        m_services.messages.inform(this, tr("\"%1\" is not a file name. The log is saved in the program folder; "
                                            "enter a name without \"/\", \"\\\" or \"..\".")
                                             .arg(answer));
        return false;
    }
    const QString path = TimerLogFile::saveAsPath(m_services.programFolder, answer);
    QString error;
    // The record pairs the whole log text with the time from the services' clock; on failure the
    // message shows the path with native separators and the error text.
    if (!TimerLogFile::writeRecord(path, TimerLogFile::record(m_log.text(), now()), &error)) {
        m_services.messages.inform(
            this, tr("The timer log was not saved to %1\n%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // The click sound plays only after a save succeeds.
    clickSound();
    return true;
}

void TimerStatusWindow::print()
{
    clickSound();
    const QDateTime when = now();
    std::unique_ptr<QPrinter> printer = m_services.defaultPrinter();
    QString pdf;
    // Without a default printer the log goes to a PDF in the program folder, named from the same
    // time as the printed text. pdf stays empty when a printer exists, which is how the messages
    // below tell the cases apart.
    if (!printer) {
        pdf = TimerLogFile::pdfPath(m_services.programFolder, when);
        printer = TextPrinting::pdfPrinter(pdf);
    }
    const bool printed = TimerLogPrinter::print(*printer, TimerLogFile::printText(m_log.text(), when));
    if (!pdf.isEmpty() && printed) {
        m_services.messages.inform(this, tr("No printer is installed, so the timer log was written to\n%1")
                                             .arg(QDir::toNativeSeparators(pdf)));
    } else if (!pdf.isEmpty()) {
        m_services.messages.inform(this, tr("No printer is installed, and the timer log could not be written to\n%1")
                                             .arg(QDir::toNativeSeparators(pdf)));
    } else if (!printed) {
        m_services.messages.inform(this, tr("The timer log could not be printed on %1.").arg(printer->printerName()));
    }
}

void TimerStatusWindow::clearLog()
{
    clickSound();
    m_log.clear();
}

void TimerStatusWindow::selectAll()
{
    clickSound();
    // In the status view the log text is hidden, so nothing is selected, though the click still
    // sounds.
    if (isStatusView())
        return;
    m_text->setFocus();
    m_text->selectAll();
}

void TimerStatusWindow::closeWindow()
{
    clickSound();
    // The window is hidden, not unloaded, so the settings are not written here; closed tells the
    // owner.
    hide();
    Q_EMIT closed();
}
