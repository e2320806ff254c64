#pragma once

#include <QString>
#include <QStringList>

// Where the bridge and the hub meet on the broker.
struct HubConfig
{
    QString baseTopic = QStringLiteral("torlund");
    QString discoveryPrefix = QStringLiteral("homeassistant");
    // Identifies this bridge: unique_ids and the device derive from it
    // (e.g. "torlund_<host>_<uid>"); only [a-zA-Z0-9_-].
    QString nodeId;
    QString version; // TRB's version, for the device's sw_version
};

// Topics below the base topic; houses are letters ("A"), groups counted from 1.
namespace HubTopics {

QString availability(const HubConfig &config);                          // <base>/status, "online"/"offline", retained
QString unitState(const HubConfig &config, int houseIndex, int unit);   // <base>/A1/state, "ON"/"OFF", retained
QString unitCommand(const HubConfig &config, int houseIndex, int unit); // <base>/A1/set
QString groupState(const HubConfig &config, int index);                 // <base>/group/<index + 1>/state
QString groupCommand(const HubConfig &config, int index);               // <base>/group/<index + 1>/set
QString macroCommand(const HubConfig &config);                          // <base>/macro/play, payload the file name
QString houseCommand(const HubConfig &config, int houseIndex);          // <base>/A/set, payload a house action
// The hub says "online" here when it (re)starts, so the configs must go out again.
QString hubStatus(const HubConfig &config);
// The command topics as wildcards, and the hub's status.
QStringList subscriptions(const HubConfig &config);

} // namespace HubTopics
