#pragma once

#include "sounds/soundplayer.h"

#include <QString>
#include <QStringList>

// Records the files it is asked to play instead of playing them.
class RecordingSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &path) override { m_played.append(path); }

    QStringList played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QStringList m_played;
};
