#pragma once

#include "platform/settingsstore.h"
#include "timers/suntimes.h"

#include <QString>

#include <optional>

namespace SettingKeys {
inline constexpr SettingKey Latitude{"Location", "Latitude", ""};
inline constexpr SettingKey Longitude{"Location", "Longitude", ""};
} // namespace SettingKeys

// Where the timers' sun is computed for.
namespace Location {

// The place as typed: decimal degrees with a point, north and east positive.
// Nothing, with a message a person can act on, for anything else.
std::optional<GeoLocation> parse(const QString &latitude, const QString &longitude, QString *error);

// The stored place; nothing when none is set or what is stored is no place,
// and then the error says which of the two.
std::optional<GeoLocation> read(const SettingsStore &settings, QString *error = nullptr);
// Stores the place; both texts empty removes it. False, with the message,
// when they are no place, and then nothing is stored.
bool write(SettingsStore &settings, const QString &latitude, const QString &longitude, QString *error);

} // namespace Location
