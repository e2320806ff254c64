#pragma once

#include "platform/settingsstore.h"
#include "x10/controllines.h"

#include <chrono>

// Holds every line state at least the hold time. A modern machine changes the
// lines far faster than the device follows; with a hold time of zero it only
// yields the processor.
class HoldTimePacer final : public LinePacer
{
public:
    explicit HoldTimePacer(std::chrono::nanoseconds holdTime);

    void holdState() override;
    std::chrono::nanoseconds holdTime() const { return m_holdTime; }

    // The device's protocol asks for at least 0.5 ms in each of the 1, 0 and standby states.
    static constexpr SettingKey HoldTimeKey{"FireCracker", "HoldTimeMs", "0.5"};
    static std::chrono::nanoseconds holdTimeFrom(const SettingsStore &store);

private:
    std::chrono::nanoseconds m_holdTime;
};
