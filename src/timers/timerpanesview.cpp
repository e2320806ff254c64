/*
 * Builds a stack of read-only, unwrapped text panes, one per log pane, and keeps each showing the
 * text and colour the TimerLog holds for it. Each pane is drawn once as it is made, then again
 * whenever the log sends paneChanged for its index.
 */
#include "timerpanesview.h"

#include "timerlog.h"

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
        pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        // Room for two lines plus frame and a small margin; with the Ignored vertical policy the
        // layout otherwise shares height out by the equal stretch of 1.
        pane->setMinimumHeight(2 * pane->fontMetrics().lineSpacing() + 2 * pane->frameWidth() + 4);
        layout->addWidget(pane, 1);
        m_panes[i] = pane;
        showPane(i);
    }
    // Connected after all panes exist, so a change always meets a made pane.
    connect(&m_log, &TimerLog::paneChanged, this, &TimerPanesView::showPane);
}

void TimerPanesView::showPane(int index)
{
    // paneChanged carries any int, so an index outside the panes is dropped before m_panes is
    // used.
    if (index < 0 || index >= TimerLog::PaneCount)
        return;
    const TimerLog::Pane &state = m_log.pane(index);
    QPlainTextEdit *pane = m_panes[index];
    QPalette p = pane->palette();
    // Every pane keeps a black background; only the text colour follows the pane's state.
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, state.colour);
    pane->setPalette(p);
    pane->setPlainText(state.text);
}
