#pragma once

#include "bridge/hubtopics.h"
#include "platform/mqttclient.h"
#include "platform/settingsstore.h"

#include <QString>

namespace SettingKeys {
inline constexpr SettingKey MqttHost{"MQTT", "Host", ""};
inline constexpr SettingKey MqttPort{"MQTT", "Port", "1883"};
inline constexpr SettingKey MqttUser{"MQTT", "User", ""};
inline constexpr SettingKey MqttPasswordFile{"MQTT", "PasswordFile", ""};
inline constexpr SettingKey MqttCaFile{"MQTT", "CaFile", ""};
inline constexpr SettingKey MqttBaseTopic{"MQTT", "BaseTopic", "torlund"};
inline constexpr SettingKey MqttDiscoveryPrefix{"MQTT", "DiscoveryPrefix", "homeassistant"};
} // namespace SettingKeys

// Section MQTT of the settings, as the bridge takes it: off without a Host;
// else the broker's options and the topics, or why they cannot be used.
struct HubSettings
{
    enum class State { Off, Ready, Unusable };

    State state = State::Off;
    MqttOptions broker;
    HubConfig topics;
    // Unusable: what the user reads, never the password.
    QString problem;

    static HubSettings read(const SettingsStore &settings, const QString &version);
    // The password file's first line; refused unless it is a regular file of
    // this user that nobody else may read or write.
    static std::optional<QByteArray> readPasswordFile(const QString &path, QString *problem);
};
