/*
 * Named settings keys, each a SettingKey of section, name and default text, read through
 * SettingKey's read as the splash and single-instance code do.
 */
#pragma once

#include "settingsstore.h"

// Keys of the settings store that belong to the windows of TRB and Quillmark.
// Sound keys live with the event sounds, the database location and the
// association wish with the database locator.
namespace SettingKeys {

// Window positions, each defaulting to "500" when the store has no value.
inline constexpr SettingKey MainLeft{"Settings", "MainLeft", "500"};
inline constexpr SettingKey MainTop{"Settings", "MainTop", "500"};
inline constexpr SettingKey McrMainLeft{"Settings", "McrMainLeft", "500"};
inline constexpr SettingKey McrMainTop{"Settings", "McrMainTop", "500"};
inline constexpr SettingKey GrpMainLeft{"Settings", "GrpMainLeft", "500"};
inline constexpr SettingKey GrpMainTop{"Settings", "GrpMainTop", "500"};
inline constexpr SettingKey TimerMainLeft{"Settings", "TimerMainLeft", "500"};
inline constexpr SettingKey TimerMainTop{"Settings", "TimerMainTop", "500"};
inline constexpr SettingKey TimerLogL{"Settings", "TimerLogL", "500"};
inline constexpr SettingKey TimerLogT{"Settings", "TimerLogT", "500"};
// An empty default, unlike the positions above.
inline constexpr SettingKey TimerLogS{"Settings", "TimerLogS", ""};
// Defaults to "1".
inline constexpr SettingKey LogStatus{"Settings", "LogStatus", "1"};
inline constexpr SettingKey HelpLeft{"Settings", "HelpLeft", "100"};
inline constexpr SettingKey HelpTop{"Settings", "HelpTop", "100"};
inline constexpr SettingKey HelpWidth{"Settings", "HelpWidth", "10750"};
inline constexpr SettingKey HelpHeight{"Settings", "HelpHeight", "8000"};
inline constexpr SettingKey QuillmarkL{"Settings", "QuillmarkL", "1000"};
inline constexpr SettingKey QuillmarkT{"Settings", "QuillmarkT", "1000"};

// These two live in the Sounds section, not Settings.
inline constexpr SettingKey TimerTsound{"Sounds", "TimerTsound", "1"};
inline constexpr SettingKey TimerMsound{"Sounds", "TimerMsound", "1"};

inline constexpr SettingKey MacroSet{"Macro", "Set", ""};
// Kept under the Database16 section, with empty defaults.
inline constexpr SettingKey CurrentVersion{"Database16", "CurrentVersion", ""};
inline constexpr SettingKey CurrentExePath{"Database16", "CurrentExePath", ""};
// Holds the socket name that the running instance publishes; a later instance reads it to connect,
// and an empty value means none is published.
inline constexpr SettingKey ActiveWindowHandle{"ActiveWindow", "Handle", ""};

} // namespace SettingKeys
