/*
 * A watcher object parented to the window filters its events. On the first Paint it queues run for
 * the next pass of the event loop, and an optional timer also calls run. run does the work at most
 * once, deletes the watcher and skips the work when the context is gone. Because the watcher is a
 * child of the window, destroying the window also cancels the work.
 */
#include "firstpaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher final : public QObject
{
public:
    FirstPaintWatcher(QWidget *window, QObject *context, std::function<void()> work, int fallbackMs)
        : QObject(window)
        , m_context(context)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
        // A window that is already up paints again.
        if (window->isVisible())
            window->update();
        // A negative fallback means no timer, so the work waits for a paint.
        if (fallbackMs >= 0)
            QTimer::singleShot(fallbackMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint is done and flushed by the time the loop comes round.
            QTimer::singleShot(0, this, [this] { run(); });
        }
        // Returning false lets the paint reach the window.
        return false;
    }

private:
    void run()
    {
        // The later of paint and timer finds the work already taken and returns.
        if (!m_work)
            return;
        const std::function<void()> work = std::exchange(m_work, nullptr);
        deleteLater();
        if (m_context)
            work();
    }

    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

} // namespace

void afterFirstPaint(QWidget *window, QObject *context, std::function<void()> work, int fallbackMs)
{
    new FirstPaintWatcher(window, context, std::move(work), fallbackMs);
}
