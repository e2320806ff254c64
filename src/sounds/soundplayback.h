#pragma once

#include "sounds/soundplayer.h"

#include <QUrl>

// What the sound effects plugin hands out. The plugin keeps the audio stack
// out of the programs until a sound is first played.
class SoundPlayback : public SoundPlayer
{
public:
    // The file the player took last; empty before the first sound.
    virtual QUrl source() const = 0;
};

// The plugin's one exported function; the caller owns the player.
using MakeSoundPlayback = SoundPlayback *(*)();
inline constexpr char kMakeSoundPlayback[] = "torlund_make_sound_playback";
