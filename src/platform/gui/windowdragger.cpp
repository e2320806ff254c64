/*
 * Filters mouse events on the window and its handles. A left press starts a system move, or, where
 * that fails, records an offset that later moves follow until the release.
 */
#include "windowdragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowDragger::WindowDragger(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    addHandles({window});
}

void WindowDragger::addHandles(const QList<QWidget *> &handles)
{
    for (QWidget *handle : handles) {
        m_handles.append(handle);
        handle->installEventFilter(this);
    }
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_handles.contains(watched))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QWindow *handle = m_window->windowHandle();
        // After a system move starts, m_offset stays empty, so later moves and the release pass
        // through unhandled.
        if (handle && handle->startSystemMove())
            return true;
        // A cursor at (500,300) on a window at (400,250) gives the offset (100,50); a move to
        // (520,310) then places the window at (420,260).
        m_offset = mouse->globalPosition().toPoint() - m_window->pos();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_offset || !(mouse->buttons() & Qt::LeftButton))
            return false;
        m_window->move(mouse->globalPosition().toPoint() - *m_offset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_offset)
            return false;
        m_offset.reset();
        return true;
    default:
        return false;
    }
}
