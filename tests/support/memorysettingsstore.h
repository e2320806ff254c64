/*
 * Keeps settings in one map keyed by the lower-cased section and key joined with a slash, so
 * "Port/Speed" and "port/SPEED" are one entry. Reads fall back to the caller's default, and
 * deleting a section drops every key under its prefix.
 */
#pragma once

#include "platform/settingsstore.h"

#include <QMap>

// An in-memory settings store for tests; names match without regard to case.
class MemorySettingsStore final : public SettingsStore
{
public:
    QString read(const QString &section, const QString &key, const QString &defaultValue) const override
    {
        return m_values.value(name(section, key), defaultValue);
    }
    void write(const QString &section, const QString &key, const QString &value) override
    {
        m_values.insert(name(section, key), value);
    }
    void deleteKey(const QString &section, const QString &key) override { m_values.remove(name(section, key)); }
    void deleteSection(const QString &section) override
    {
        // The trailing slash keeps deleting section "com" from also removing the keys of a section
        // such as "com2".
        const QString prefix = section.toLower() + QLatin1Char('/');
        m_values.removeIf([&](auto it) { return it.key().startsWith(prefix); });
    }
    void deleteApplication() override { m_values.clear(); }

    bool contains(const QString &section, const QString &key) const { return m_values.contains(name(section, key)); }

private:
    static QString name(const QString &section, const QString &key)
    {
        return section.toLower() + QLatin1Char('/') + key.toLower();
    }

    QMap<QString, QString> m_values;
};
