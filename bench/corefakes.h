#pragma once

#include "platform/settingsstore.h"
#include "sounds/soundplayer.h"

#include <QMap>

// Stand-ins for the settings store and the sound player, so a benchmark
// measures the work and not the disk or the speaker.
class Store final : public SettingsStore
{
public:
    QString read(const QString &section, const QString &key, const QString &fallback) const override
    {
        return m_values.value(section + u'/' + key, fallback);
    }
    void write(const QString &section, const QString &key, const QString &value) override
    {
        m_values.insert(section + u'/' + key, value);
    }
    void deleteKey(const QString &, const QString &) override {}
    void deleteSection(const QString &) override {}
    void deleteApplication() override {}

private:
    QMap<QString, QString> m_values;
};

class Silence final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};
