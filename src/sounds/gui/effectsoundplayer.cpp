#include "effectsoundplayer.h"

#include <QFileInfo>
#include <QSoundEffect>

EffectSoundPlayer::EffectSoundPlayer() = default;

EffectSoundPlayer::~EffectSoundPlayer() = default;

void EffectSoundPlayer::play(const QString &path)
{
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->stop();
    // A bare file name resolves against the working folder, the program folder.
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect->play();
}

QUrl EffectSoundPlayer::source() const
{
    return m_effect ? m_effect->source() : QUrl();
}
