#pragma once

#include "hubcatalogue.h"
#include "hubtopics.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A message from the hub, checked against what TRB offers.
struct HubCommand
{
    enum class Kind { Unit, Group, Macro, House };
    Kind kind = Kind::Unit;
    int houseIndex = 0; // Unit, House: 0 = A .. 15 = P
    int unit = 1;       // Unit: 1..16
    bool on = false;    // Unit, Group
    int group = 0;      // Group, 0-based
    QString macro;      // Macro: a bare file name from the catalogue
    QString houseAction; // House: "ALL_LIGHTS_ON", "ALL_LIGHTS_OFF", "ALL_UNITS_OFF", "BRIGHT" or "DIM"

    // The 16 data bits to send for Unit and House, as trb --send would; empty for the others.
    QString dataBits() const;
};

// The command, or nothing with the reason in words for an unknown topic or a
// bad payload. On and off in any case; a macro only by a name the catalogue
// lists; a group only when the catalogue names it; any unit, described or not.
std::optional<HubCommand> parseHubCommand(const HubConfig &config, const HubCatalogue &catalogue, const QString &topic,
                                          const QByteArray &payload, QString *error);
