#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What TRB offers the home hub, read by the bridge from TRB's stored state.
struct HubCatalogue
{
    struct Unit
    {
        int houseIndex = 0; // 0 = A .. 15 = P
        int unit = 1;       // 1..16
        QString description;
        bool operator==(const Unit &) const = default;
    };
    struct Group
    {
        int index = 0; // 0-based, as Groups:: uses
        QString name;
        bool operator==(const Group &) const = default;
    };
    QList<Unit> units;   // only units with a description
    QList<Group> groups; // only named groups
    QStringList macros;  // macro file names (*.cro) in the program folder, no folders
    bool operator==(const HubCatalogue &) const = default;
};
