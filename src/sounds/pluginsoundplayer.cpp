/*
 * Defers loading the plugin library until the first sound, then passes each sound to the player
 * made by the library's exported function. source reports an empty URL until that player exists.
 */
#include "pluginsoundplayer.h"

#include <QCoreApplication>
#include <QLibrary>

PluginSoundPlayer::PluginSoundPlayer(const QString &pluginPath)
    : m_pluginPath(pluginPath)
{
}

PluginSoundPlayer::~PluginSoundPlayer() = default;

QString PluginSoundPlayer::besideProgram()
{
    // The path is built from the executable's folder and is not normalised.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/torlund/libtorlund_sound_effects.so");
}

void PluginSoundPlayer::play(const QString &path)
{
    if (SoundPlayback *player = playback())
        player->play(path);
}

QUrl PluginSoundPlayer::source() const
{
    return m_playback ? m_playback->source() : QUrl();
}

SoundPlayback *PluginSoundPlayer::playback()
{
    // Loading is tried only once; after a failure the load is never retried and every later sound
    // is skipped.
    if (!m_loadTried) {
        m_loadTried = true;
        // Never unloaded: the player made by the plugin lives to the end.
        QLibrary library(m_pluginPath);
        // A library or symbol that cannot be found resolves to null, which leaves m_playback
        // empty.
        if (const auto make = reinterpret_cast<MakeSoundPlayback>(library.resolve(kMakeSoundPlayback)))
            m_playback.reset(make());
    }
    return m_playback.get();
}
