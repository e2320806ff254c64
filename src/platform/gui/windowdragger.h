#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

// Moves a window while the left mouse button is held on its background or
// on one of its handles: through the window manager where it offers that,
// else by following the mouse.
class WindowDragger final : public QObject
{
    Q_OBJECT

public:
    // Watches the window's own background as well.
    explicit WindowDragger(QWidget *window);

    void addHandles(const QList<QWidget *> &handles);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QList<QObject *> m_handles;
    std::optional<QPoint> m_offset;
};
