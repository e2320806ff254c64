#include "sounds/gui/effectsoundplayer.h"

// Resolved by name by PluginSoundPlayer.
extern "C" Q_DECL_EXPORT SoundPlayback *torlund_make_sound_playback()
{
    return new EffectSoundPlayer;
}
