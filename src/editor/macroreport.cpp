/*
 * Lays out the editor's macro as report text: headings, then one TAB-separated row per item
 * followed by a blank line, then the total runtime, fixed notes, and the date and time of
 * printing.
 */
#include "macroreport.h"

#include "editor/editoritems.h"
#include "editor/runtimetext.h"

#include <QLocale>
#include <QStringList>

namespace MacroReport {

namespace {

// One digit gets a blank on either side, two digits one blank before.
QString numberField(int number)
{
    const QString digits = QString::number(number);
    // Pads to three characters on the right and never cuts: 7 gives " 7 ", 12 gives " 12", 123
    // stays "123", and 1000 stays four wide.
    return (digits.size() < 3 ? QLatin1Char(' ') + digits : digits).leftJustified(3);
}

QString itemRow(const EditorItems &items, int row)
{
    const EditorItem &item = items.items().at(row);
    // Nine TAB-separated fields, like the heading line. The empty first field indents the row one
    // tab stop, and the empty sixth and eighth fields put the pause under "Pause" and the running
    // total under the second "Pause".
    return QStringList{QString(),
                       numberField(row + 1),
                       item.house + QLatin1String("  "),
                       item.unit.leftJustified(3),
                       item.action.leftJustified(3),
                       QString(),
                       item.pause,
                       QString(),
                       totalText(items.runningTotal(row))}
        .join(QLatin1Char('\t'));
}

} // namespace

QString text(const EditorItems &items, const QString &selectedFileName, const QDateTime &printedAt)
{
    // Eight TABs put "Total" in the ninth field, over the running totals.
    QStringList lines{
        QString(),
        QString(8, QLatin1Char('\t')) + QLatin1String("Total"),
        QStringLiteral("\tCnt\tHC\tUC\tAct.\t\tPause\t\tPause"),
        QLatin1Char('\t') + QString(61, QLatin1Char('=')),
    };
    for (int row = 0; row < items.rowCount(); ++row)
        lines << itemRow(items, row) << QString();

    // The last row's running total is the macro's runtime; an empty macro totals 0.
    const double total = items.rowCount() > 0 ? items.runningTotal(items.rowCount() - 1) : 0;
    lines << QString()
          << QLatin1Char('\t') + selectedFileName + QLatin1String("   Total Runtime =  ") + runtimeText(total)
          << QString()
          << QStringLiteral("\tIf Action = ALN (All Lights On), ALF (All Lights Off), or AUF (All Units Off) ")
          << QStringLiteral("\tthen the Unit Code must = 'ALL'.")
          << QString()
          << QStringLiteral("\tIf Action = DIM (Dim) or BRI (Bright), then the Unit Code must = 'PRE'.")
          << QString()
          << QStringLiteral("\tNote:  Pause time is the time to wait before the NEXT command will execute!")
          << QString()
          << QLatin1String("  Printed on ") + QLocale().toString(printedAt.date(), QLocale::ShortFormat)
                 + QLatin1String(" at ") + printedAt.time().toString(QStringLiteral("HH:mm"));
    return lines.join(QLatin1String("\r\n"));
}

} // namespace MacroReport
