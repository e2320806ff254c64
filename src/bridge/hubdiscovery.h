#pragma once

#include "hubcatalogue.h"
#include "hubtopics.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One message to the broker.
struct HubMessage
{
    QString topic;
    QByteArray payload;
    bool retain = true;
    bool operator==(const HubMessage &) const = default;
};

// The hub's discovery configs for what TRB offers: a light per described unit,
// a switch per named group, a button per macro file and, for each house code
// with a described unit, a button per house action.
namespace HubDiscovery {

// One retained config per entity, at <prefix>/<component>/<nodeId>/<object>/config.
QList<HubMessage> configs(const HubCatalogue &catalogue, const HubConfig &config);
// What brings the hub from the configs announced before to these: the new or
// changed configs, and an empty retained payload on each config topic that is
// gone, which deletes its entity in the hub.
QList<HubMessage> changes(const QList<HubMessage> &before, const QList<HubMessage> &now);

} // namespace HubDiscovery
