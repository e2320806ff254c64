#pragma once

#include <QString>

// The per-user store of text values, addressed by section and key. Names are
// matched without regard to case: a value written as "defSound" is read back
// as "defsound".
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual QString read(const QString &section, const QString &key, const QString &defaultValue) const = 0;
    virtual void write(const QString &section, const QString &key, const QString &value) = 0;
    // Deleting a key that is not there is no error.
    virtual void deleteKey(const QString &section, const QString &key) = 0;
    virtual void deleteSection(const QString &section) = 0;
    // Removes every section and key of the application.
    virtual void deleteApplication() = 0;
};

// One key of the store, defined once with its section and its default.
struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultValue;

    QString read(const SettingsStore &store) const
    {
        return store.read(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(defaultValue));
    }
    void write(SettingsStore &store, const QString &value) const
    {
        store.write(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    // A yes/no value, stored as "1" or "0".
    bool isOn(const SettingsStore &store) const { return read(store) == u"1"; }
    void setOn(SettingsStore &store, bool on) const { write(store, on ? QStringLiteral("1") : QStringLiteral("0")); }
    void remove(SettingsStore &store) const { store.deleteKey(QString::fromLatin1(section), QString::fromLatin1(key)); }
};
