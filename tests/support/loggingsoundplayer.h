#pragma once

#include "sounds/soundplayer.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

// Notes each sound in a shared log under the name given for its file, so
// that the order of sounds, frames and waits shows.
class LoggingSoundPlayer final : public SoundPlayer
{
public:
    LoggingSoundPlayer(QStringList &log, QHash<QString, QString> names)
        : m_log(log)
        , m_names(std::move(names))
    {
    }
    void play(const QString &path) override
    {
        const QString file = QFileInfo(path).fileName();
        m_log << m_names.value(file, file);
    }

private:
    QStringList &m_log;
    QHash<QString, QString> m_names;
};
