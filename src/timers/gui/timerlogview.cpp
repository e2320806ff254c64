#include "timerlogview.h"

#include "timers/timerlog.h"

#include <QTextCursor>

TimerLogView::TimerLogView(TimerLog &log, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setReadOnly(true);
    // Keeps the caret visible so Ctrl+End and selecting still show where it is.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An undo history of a log nobody can edit would only grow.
    setUndoRedoEnabled(false);
    // Narrow tabs, as the entries' TAB indents are in a narrow window.
    setTabStopDistance(4 * fontMetrics().averageCharWidth());
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    setPalette(p);

    setPlainText(log.text());
    connect(&log, &TimerLog::appended, this, &TimerLogView::appendPiece);
    connect(&log, &TimerLog::cleared, this, &QPlainTextEdit::clear);
}

void TimerLogView::appendPiece(const QString &piece)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(piece);
    Q_EMIT grew();
}

void TimerLogView::showEnd()
{
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}
