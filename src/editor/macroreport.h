#pragma once

#include <QDateTime>
#include <QString>

class EditorItems;

// The macro in the editor as a printed report: the column headings, a row
// per item with its running total, the total runtime after the selected file
// name, the notes on unit codes and pauses, and the moment of printing.
// Lines end in CR LF, columns are parted by TABs; no line break after the last.
namespace MacroReport {

// An empty macro has no rows and a runtime of "0 sec.".
QString text(const EditorItems &items, const QString &selectedFileName, const QDateTime &printedAt);

} // namespace MacroReport
