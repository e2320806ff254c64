#pragma once

#include "sounds/soundplayer.h"

// For a TRB without a desktop, where nobody would hear a sound.
class SilentSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};
