#include "inisettingsstore.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

const QString kApplication = QStringLiteral("Torbrisk");
constexpr int kLockTimeoutMs = 3000;

bool isNamelessKey(const QByteArray &line)
{
    return line.trimmed().startsWith('=');
}

QString findIgnoringCase(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return wanted;
}

} // namespace

// QSettings works out its default folder once per process; asking here each
// time keeps a changed XDG_CONFIG_HOME in force.
IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                       + kApplication + QLatin1Char('/') + kApplication + QStringLiteral(".ini"))
{
}

IniSettingsStore::IniSettingsStore(const QString &iniPath)
    : m_settings(iniPath, QSettings::IniFormat)
{
}

QString IniSettingsStore::storedSection(const QString &section) const
{
    return findIgnoringCase(m_settings.childGroups(), section);
}

QString IniSettingsStore::storedKey(const QString &group, const QString &key) const
{
    m_settings.beginGroup(group);
    const QString stored = findIgnoringCase(m_settings.childKeys(), key);
    m_settings.endGroup();
    return stored;
}

QString IniSettingsStore::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    m_settings.sync();
    const QString group = storedSection(section);
    const QVariant value = m_settings.value(group + QLatin1Char('/') + storedKey(group, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with a bare comma comes back as a list; it was one text.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// QSettings reads a line that starts with "=" as a key without a name and
// writes it back on every save; no call of its own removes such a key. So
// before a write such lines are cut from the file itself, under the lock
// QSettings takes for its own saves, and QSettings reads the file anew.
void IniSettingsStore::dropNamelessKeys()
{
    const QString path = m_settings.fileName();
    QFile peek(path);
    if (!peek.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = peek.readAll().split('\n');
    peek.close();
    if (std::none_of(lines.begin(), lines.end(), isNamelessKey))
        return;

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs))
        return;
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> kept = current.readAll().split('\n');
    current.close();
    kept.removeIf(isNamelessKey);
    QSaveFile cleaned(path);
    if (!cleaned.open(QIODevice::WriteOnly))
        return;
    cleaned.write(kept.join('\n'));
    cleaned.commit();
}

void IniSettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    dropNamelessKeys();
    m_settings.sync();
    const QString group = storedSection(section);
    m_settings.setValue(group + QLatin1Char('/') + storedKey(group, key), value);
    m_settings.sync();
}

void IniSettingsStore::deleteKey(const QString &section, const QString &key)
{
    dropNamelessKeys();
    m_settings.sync();
    const QString group = storedSection(section);
    m_settings.remove(group + QLatin1Char('/') + storedKey(group, key));
    m_settings.sync();
}

void IniSettingsStore::deleteSection(const QString &section)
{
    dropNamelessKeys();
    m_settings.sync();
    m_settings.remove(storedSection(section));
    m_settings.sync();
}

void IniSettingsStore::deleteApplication()
{
    m_settings.clear();
    m_settings.sync();
}
