#pragma once

#include "soundplayer.h"

#include <QSoundEffect>
#include <QUrl>

// Plays WAV files through one sound effect, so a new sound cuts off the one
// playing. Without an audio device the effect stays silent; nothing waits.
class EffectSoundPlayer final : public SoundPlayer
{
public:
    EffectSoundPlayer();
    Q_DISABLE_COPY_MOVE(EffectSoundPlayer)

    void play(const QString &path) override;

    QUrl source() const { return m_effect.source(); }

private:
    QSoundEffect m_effect;
};
