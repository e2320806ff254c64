#pragma once

#include <QObject>

class QWidget;

// Tells whenever a window is shown or hidden, so that an object without
// widgets can keep whether the window is visible.
class VisibilityWatch final : public QObject
{
    Q_OBJECT

public:
    // Watches the window for as long as the window lives.
    explicit VisibilityWatch(QWidget *window);

Q_SIGNALS:
    void visibleChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
