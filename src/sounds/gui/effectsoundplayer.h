#pragma once

#include "sounds/soundplayback.h"

#include <memory>

class QSoundEffect;

// Plays WAV files through one sound effect, so a new sound cuts off the one
// playing. Without an audio device the effect stays silent; nothing waits.
// The programs reach it through the sound effects plugin.
class EffectSoundPlayer final : public SoundPlayback
{
public:
    EffectSoundPlayer();
    ~EffectSoundPlayer() override;
    Q_DISABLE_COPY_MOVE(EffectSoundPlayer)

    void play(const QString &path) override;

    QUrl source() const override;

private:
    // Made on the first sound, so a start-up that plays nothing does not
    // wait for the audio system.
    std::unique_ptr<QSoundEffect> m_effect;
};
