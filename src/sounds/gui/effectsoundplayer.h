#pragma once

#include "sounds/soundplayer.h"

#include <QUrl>

#include <memory>

class QSoundEffect;

// Plays WAV files through one sound effect, so a new sound cuts off the one
// playing. Without an audio device the effect stays silent; nothing waits.
class EffectSoundPlayer final : public SoundPlayer
{
public:
    EffectSoundPlayer();
    ~EffectSoundPlayer() override;
    Q_DISABLE_COPY_MOVE(EffectSoundPlayer)

    void play(const QString &path) override;

    QUrl source() const;

private:
    // Made on the first sound, so a start-up that plays nothing does not
    // wait for the audio system.
    std::unique_ptr<QSoundEffect> m_effect;
};
