/*
 * Builds a column of read-only text panes that take no focus, one per pane of the timer log, and
 * keeps each showing that pane's text and colour. The constructor paints every pane once through
 * showPane. It then connects the log's paneChanged signal, so a later change repaints only the
 * pane whose index was sent.
 */
#include "timerpanesview.h"

#include "timers/timerlog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TimerPanesView::TimerPanesView(TimerLog &log, QWidget *parent)
    : QWidget(parent)
    , m_log(log)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < TimerLog::PaneCount; ++i) {
        auto *pane = new QPlainTextEdit(this);
        pane->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        pane->setReadOnly(true);
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setUndoRedoEnabled(false);
        pane->setFocusPolicy(Qt::NoFocus);
        // Two lines each, so the seven fit the window's original height.
        pane->document()->setDocumentMargin(1);
        pane->setTabStopDistance(4 * pane->fontMetrics().averageCharWidth());
        // The Ignored vertical policy lets the layout squeeze a pane below its size hint, so the
        // minimum height set next is the real floor: two text lines, both frame edges and four
        // spare pixels.
        pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        pane->setMinimumHeight(2 * pane->fontMetrics().lineSpacing() + 2 * pane->frameWidth() + 4);
        layout->addWidget(pane, 1);
        m_panes[i] = pane;
        showPane(i);
    }
    connect(&m_log, &TimerLog::paneChanged, this, &TimerPanesView::showPane);
}

namespace {

// Ended, and any value the switch does not name, both reach the final return and share one colour.
QColor colourOf(TimerLog::PaneColour colour)
{
    switch (colour) {
    case TimerLog::Set:
        return QColor(0x00, 0xFF, 0x00);
    case TimerLog::NotSet:
        return QColor(0xFF, 0xFF, 0x00);
    case TimerLog::Running:
        return QColor(0x00, 0xFF, 0xFF);
    case TimerLog::Ended:
        break;
    }
    return QColor(0xFF, 0x00, 0x00);
}

} // namespace

void TimerPanesView::showPane(int index)
{
    // An index outside 0 to PaneCount-1 is ignored, so m_panes is never read out of range.
    if (index < 0 || index >= TimerLog::PaneCount)
        return;
    const TimerLog::Pane &state = m_log.pane(index);
    QPlainTextEdit *pane = m_panes[index];
    QPalette p = pane->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, colourOf(state.colour));
    pane->setPalette(p);
    pane->setPlainText(state.text);
}
