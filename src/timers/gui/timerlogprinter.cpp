/*
 * Prints the log text through TextPrinting::print under the title "Timer Log", in the system
 * fixed-width font at 10 points.
 */
#include "timerlogprinter.h"

#include "platform/gui/textprinting.h"

#include <QFontDatabase>
#include <QTextDocument>

namespace TimerLogPrinter {

bool print(QPrinter &printer, const QString &text)
{
    return TextPrinting::print(printer, QStringLiteral("Timer Log"), [&text](QTextDocument &document) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        document.setDefaultFont(font);
        document.setPlainText(text);
    });
}

} // namespace TimerLogPrinter
