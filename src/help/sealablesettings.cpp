/*
 * Every write and delete checks the seal first and drops the call once seal() has run, while read
 * always forwards, so stored values stay readable for the rest of the run.
 */
#include "sealablesettings.h"

QString SealableSettings::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    return m_store.read(section, key, defaultValue);
}

void SealableSettings::write(const QString &section, const QString &key, const QString &value)
{
    if (!m_sealed)
        m_store.write(section, key, value);
}

void SealableSettings::deleteKey(const QString &section, const QString &key)
{
    if (!m_sealed)
        m_store.deleteKey(section, key);
}

void SealableSettings::deleteSection(const QString &section)
{
    if (!m_sealed)
        m_store.deleteSection(section);
}

void SealableSettings::deleteApplication()
{
    if (!m_sealed)
        m_store.deleteApplication();
}
