#pragma once

#include "platform/settingsstore.h"

#include <QSettings>

// The settings store as an INI file under the user's configuration folder
// (~/.config/Torbrisk/Torbrisk.ini), shared by TRB and Quillmark.
class IniSettingsStore final : public SettingsStore
{
public:
    IniSettingsStore();
    explicit IniSettingsStore(const QString &iniPath);

    QString read(const QString &section, const QString &key, const QString &defaultValue) const override;
    void write(const QString &section, const QString &key, const QString &value) override;
    void deleteKey(const QString &section, const QString &key) override;
    void deleteSection(const QString &section) override;
    void deleteApplication() override;

    QString fileName() const { return m_settings.fileName(); }

private:
    QString storedSection(const QString &section) const;
    QString storedKey(const QString &storedSection, const QString &key) const;
    void dropNamelessKeys();

    mutable QSettings m_settings;
};
