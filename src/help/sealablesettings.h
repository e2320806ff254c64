#pragma once

#include "platform/settingsstore.h"

// A settings store that passes everything through to another until it is
// sealed; from then on it reads as before and writes nothing. After the user
// deleted the settings, what this run would store on its way out (window
// places, preferences) must not bring them back.
class SealableSettings final : public SettingsStore
{
public:
    explicit SealableSettings(SettingsStore &store)
        : m_store(store)
    {
    }

    void seal() { m_sealed = true; }
    bool sealed() const { return m_sealed; }

    QString read(const QString &section, const QString &key, const QString &defaultValue) const override;
    void write(const QString &section, const QString &key, const QString &value) override;
    void deleteKey(const QString &section, const QString &key) override;
    void deleteSection(const QString &section) override;
    void deleteApplication() override;

private:
    SettingsStore &m_store;
    bool m_sealed = false;
};
