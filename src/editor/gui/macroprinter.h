#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class EventSounds;
class QPrinter;
class QWidget;
class UserMessages;

// Where a printout went.
struct PrintOutcome
{
    bool printed = false;
    // The PDF file written instead, when no printer is installed.
    QString pdfPath;
};

// Prints macro reports on the default printer without a dialog, or, when no
// printer is installed, into a PDF file in the program folder, and tells the
// user of a printout that did not reach a printer.
class MacroPrinter final
{
    Q_DECLARE_TR_FUNCTIONS(MacroPrinter)

public:
    // The printer to print on; null when none is installed.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

    MacroPrinter(EventSounds &sounds, UserMessages &messages, QString programFolder,
                 PrinterSource defaultPrinter = {});
    Q_DISABLE_COPY_MOVE(MacroPrinter)

    // Prints the report text, plays the Resize Window sound (master switch
    // on) and shows a message over the parent when the printout became a
    // PDF file or failed.
    PrintOutcome print(QWidget *parent, const QString &reportText);

private:
    EventSounds &m_sounds;
    UserMessages &m_messages;
    QString m_programFolder;
    PrinterSource m_defaultPrinter;
};
