#pragma once

#include "platform/gui/usermessages.h"
#include "platform/settingsstore.h"
#include "sounds/soundplayer.h"

#include <QMap>

// Stand-ins for the settings store, the sound player and the message boxes,
// so a benchmark measures the work and not the disk, the speaker or a user.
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

class NoMessages final : public UserMessages
{
public:
    void inform(QWidget *, const QString &) override {}
    QMessageBox::StandardButton ask(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton = QMessageBox::NoButton) override
    {
        return QMessageBox::NoButton;
    }
    QString askText(QWidget *, const QString &, const QString &) override { return {}; }
};
