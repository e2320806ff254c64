#pragma once

#include "platform/settingsstore.h"

#include <iterator>
#include <span>

// An event that sounds: its caption in the sound window's list, the key of its
// file in section "Sounds" and the file that ships in the program folder.
struct SoundEvent
{
    const char *caption;
    const char *key;
    const char *defaultFile;
};

// A program's events, in the order of its sound window's list, and its master
// switch for the click-type sounds.
struct SoundTable
{
    std::span<const SoundEvent> events;
    SettingKey masterSwitch;
};

inline constexpr char SoundsSection[] = "Sounds";

namespace TrbSound {
enum Event : int { ButtonClick, ResizeWindow, ItemGetsRecorded, TimerStarts, MacroSendsCommand, Count };
}

namespace QuillmarkSound {
enum Event : int { ButtonClick, DataMovesInEditor, ResizeWindow, Count };
}

inline constexpr SoundEvent TrbSoundEvents[] = {
    {" Button Click", "defSound", "click.wav"},
    {" Resize Window", "defZSound", "expand.wav"},
    {" Item gets Recorded", "RecSound", "rec.wav"},
    {" Timer Starts", "defTsound", "tmrstart.wav"},
    {" Macro sends command", "defMsound", "tick.wav"},
};

inline constexpr SoundEvent QuillmarkSoundEvents[] = {
    {" Button Click", "MdefSound", "click.wav"},
    {" Data Moves in Editor", "MovSound", "rec.wav"},
    {" Resize Window", "MdefZSound", "expand.wav"},
};

inline constexpr SoundTable TrbSounds{TrbSoundEvents, {"Settings", "Sounds", "True"}};
inline constexpr SoundTable QuillmarkSounds{QuillmarkSoundEvents, {SoundsSection, "Quillmarkor", "True"}};

static_assert(std::size(TrbSoundEvents) == TrbSound::Count);
static_assert(std::size(QuillmarkSoundEvents) == QuillmarkSound::Count);
