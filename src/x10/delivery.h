#pragma once

#include "platform/settingsstore.h"

#include <chrono>

// How the port puts commands on the air. A radio command can be lost, so
// each command's frame may go out more than once; and a slow receiver may
// need a quiet time between any two frames.
struct Delivery
{
    // After a frame the device repeats its radio burst five times, 110 ms
    // apart; a copy of a command waits until the bursts of the one before
    // are done.
    static constexpr std::chrono::milliseconds TransmissionTime{550};

    static constexpr SettingKey RepeatKey{"FireCracker", "Repeat", "1"};
    static constexpr SettingKey GapKey{"FireCracker", "GapMs", "0"};
    static constexpr int MaxRepeat = 5;
    static constexpr int MaxGapMs = 10000;

    // How many times each command's frame is sent, 1 to MaxRepeat.
    int repeat = 1;
    // The least time from the end of one frame to the start of the next.
    std::chrono::milliseconds gap{0};

    // Each value is its key's default when the text is no whole number in its range.
    static Delivery fromSettings(const SettingsStore &store);
};
