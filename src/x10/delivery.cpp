/*
 * Reads the repeat count and the gap between frames from the settings store, each through a range
 * check.
 */
#include "delivery.h"

namespace {

int wholeNumberFrom(const SettingsStore &store, const SettingKey &key, int least, int most)
{
    bool ok = false;
    const int value = key.read(store).toInt(&ok);
    if (ok && value >= least && value <= most)
        return value;
    // Non-numeric or out-of-range text falls back to the key's default. For example, Repeat "9" is
    // above MaxRepeat 5, so repeat becomes 1.
    return QString::fromLatin1(key.defaultValue).toInt();
}

} // namespace

Delivery Delivery::fromSettings(const SettingsStore &store)
{
    Delivery delivery;
    delivery.repeat = wholeNumberFrom(store, RepeatKey, 1, MaxRepeat);
    delivery.gap = std::chrono::milliseconds(wholeNumberFrom(store, GapKey, 0, MaxGapMs));
    return delivery;
}
