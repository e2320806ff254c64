#include "windowposition.h"

#include "platform/gui/twips.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace WindowPosition {

namespace {

// The strip along the window's top edge that the user drags it by.
QRect titleBar(const QWidget *window)
{
    const int height = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 1);
    return QRect(window->pos(), QSize(std::max(window->width(), 1), height));
}

int area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

// Squared distance between two rectangles, zero when they touch or overlap.
qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const qint64 dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

void restore(QWidget *window, const SettingsStore &settings, const SettingKey &left, const SettingKey &top)
{
    const auto stored = [&settings](const SettingKey &key) {
        return !settings.read(QString::fromLatin1(key.section), QString::fromLatin1(key.key), QString()).isEmpty();
    };
    if (stored(left) && stored(top))
        restoreOrDefault(window, settings, left, top);
    else
        keepOnScreen(window);
}

void restoreOrDefault(QWidget *window, const SettingsStore &settings, const SettingKey &left, const SettingKey &top)
{
    const double dpi = window->logicalDpiX();
    window->move(Twips::toPixels(left.read(settings).toInt(), dpi), Twips::toPixels(top.read(settings).toInt(), dpi));
    keepOnScreen(window);
}

void save(const QWidget *window, SettingsStore &settings, const SettingKey &left, const SettingKey &top)
{
    const double dpi = window->logicalDpiX();
    left.write(settings, QString::number(Twips::fromPixels(window->x(), dpi)));
    top.write(settings, QString::number(Twips::fromPixels(window->y(), dpi)));
}

void keepOnScreen(QWidget *window)
{
    const QList<QScreen *> screens = QApplication::screens();
    if (screens.isEmpty())
        return;
    // A window stays where it is while at least half its title bar is on one screen.
    const QRect bar = titleBar(window);
    QRect nearest = screens.first()->availableGeometry();
    for (const QScreen *screen : screens) {
        const QRect free = screen->availableGeometry();
        if (2 * area(bar & free) >= area(bar))
            return;
        if (distance(bar, free) < distance(bar, nearest))
            nearest = free;
    }
    // Pulled in as little as it takes; a window larger than the screen keeps its title bar in view.
    const int x = std::max(nearest.left(), std::min(bar.left(), nearest.right() + 1 - window->width()));
    const int y = std::max(nearest.top(), std::min(bar.top(), nearest.bottom() + 1 - window->height()));
    window->move(x, y);
}

void keepAllOnScreen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            keepOnScreen(window);
    }
}

} // namespace WindowPosition
