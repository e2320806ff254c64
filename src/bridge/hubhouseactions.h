#pragma once

#include <QString>

#include <array>

// The commands that go to a whole house code, as the hub's buttons send them
// and as trb --send names them.
struct HubHouseAction
{
    const char *payload;
    const char *sendWord;
    const char *label;
};

inline constexpr std::array<HubHouseAction, 5> kHubHouseActions{
    HubHouseAction{"ALL_LIGHTS_ON", "all-lights-on", "All Lights On"},
    HubHouseAction{"ALL_LIGHTS_OFF", "all-lights-off", "All Lights Off"},
    HubHouseAction{"ALL_UNITS_OFF", "all-units-off", "All Units Off"},
    HubHouseAction{"BRIGHT", "bright", "Bright"},
    HubHouseAction{"DIM", "dim", "Dim"},
};
