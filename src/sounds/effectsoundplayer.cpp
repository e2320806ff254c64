#include "effectsoundplayer.h"

#include <QFileInfo>

EffectSoundPlayer::EffectSoundPlayer() = default;

void EffectSoundPlayer::play(const QString &path)
{
    m_effect.stop();
    // A bare file name resolves against the working folder, the program folder.
    m_effect.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect.play();
}
