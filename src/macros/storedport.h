#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// The port TRB is set up to use, for a program that must not disturb it:
// found where TRB's start-up finds its database, but read only, without a
// question to the user and without storing anything.
namespace StoredPort {

// The ComPort of the settings row, or nothing with a message telling the
// user how to choose one, when there is no database or no port set up in it.
std::optional<QString> portText(const SettingsStore &store, const QString &programFolder, QString *error);

} // namespace StoredPort
