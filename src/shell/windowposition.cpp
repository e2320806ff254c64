/*
 * Moves windows to positions stored in twips and writes their positions back, converting between
 * twips and pixels with the window's horizontal logical DPI in both directions.
 */
#include "windowposition.h"

#include "settingsstore.h"
#include "twips.h"

#include <QWidget>

namespace WindowPosition {

void restore(QWidget *window, const SettingsStore &settings, const SettingKey &left, const SettingKey &top)
{
    // A key counts as stored only when its raw value is non-empty; a key's default does not count.
    const auto stored = [&settings](const SettingKey &key) {
        return !settings.read(QString::fromLatin1(key.section), QString::fromLatin1(key.key), QString()).isEmpty();
    };
    // Both keys must be stored, or the window keeps its present place.
    if (stored(left) && stored(top))
        restoreOrDefault(window, settings, left, top);
}

void restoreOrDefault(QWidget *window, const SettingsStore &settings, const SettingKey &left, const SettingKey &top)
{
    // The horizontal DPI converts the top value as well.
    const double dpi = window->logicalDpiX();
    window->move(Twips::toPixels(left.read(settings).toInt(), dpi), Twips::toPixels(top.read(settings).toInt(), dpi));
}

void save(const QWidget *window, SettingsStore &settings, const SettingKey &left, const SettingKey &top)
{
    const double dpi = window->logicalDpiX();
    left.write(settings, QString::number(Twips::fromPixels(window->x(), dpi)));
    top.write(settings, QString::number(Twips::fromPixels(window->y(), dpi)));
}

} // namespace WindowPosition
