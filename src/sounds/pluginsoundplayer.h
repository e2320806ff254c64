#pragma once

#include "sounds/soundplayback.h"

#include <QString>

#include <memory>

// Loads the sound effects plugin on the first sound and plays through it.
// Where the plugin cannot be loaded, every sound is skipped, as a missing
// sound file is, and the program goes on.
class PluginSoundPlayer final : public SoundPlayer
{
public:
    explicit PluginSoundPlayer(const QString &pluginPath = besideProgram());
    ~PluginSoundPlayer() override;
    Q_DISABLE_COPY_MOVE(PluginSoundPlayer)

    void play(const QString &path) override;

    QUrl source() const;

    // ../lib/torlund/ from the program's folder, in the build as installed.
    static QString besideProgram();

private:
    SoundPlayback *playback();

    QString m_pluginPath;
    bool m_loadTried = false;
    std::unique_ptr<SoundPlayback> m_playback;
};
