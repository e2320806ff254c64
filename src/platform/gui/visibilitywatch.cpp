#include "visibilitywatch.h"

#include <QEvent>
#include <QWidget>

VisibilityWatch::VisibilityWatch(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool VisibilityWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A minimized window gets hide and show events too, yet stays visible:
    // the window's own flag says what it is.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        Q_EMIT visibleChanged(m_window->isVisible());
    return false;
}
