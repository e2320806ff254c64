#include "inisettingsstore.h"

#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace {

const QString kApplication = QStringLiteral("Torbrisk");
constexpr int kLockTimeoutMs = 3000;

// A line "=value" reads as a key of no name, at the top or in a section.
bool isNameless(const QString &key)
{
    return key.isEmpty() || (key.endsWith(QLatin1Char('/')) && key.count(QLatin1Char('/')) == 1);
}

bool continuesOnNextLine(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    qsizetype backslashes = 0;
    while (backslashes < line.size() && line.at(line.size() - 1 - backslashes) == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// The lines of a key without a name: one that starts with "=" (unless a
// backslash ending the line before makes it part of that value), and the
// lines its own value continues onto.
QList<qsizetype> namelessKeyLines(const QList<QByteArray> &lines)
{
    QList<qsizetype> found;
    bool nameless = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool continuation = i > 0 && continuesOnNextLine(lines.at(i - 1));
        if (!continuation)
            nameless = lines.at(i).trimmed().startsWith('=');
        if (nameless)
            found << i;
    }
    return found;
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

// QSettings keeps a key without a name and writes it back on every save; no
// call of its own removes one. So such lines are cut from the file itself,
// under the lock QSettings takes for its own saves; the cut file replaces the
// old one only when QSettings reads every other value from it unchanged.
void IniSettingsStore::dropNamelessKeys()
{
    m_settings.sync();
    QStringList keys = m_settings.allKeys();
    if (std::none_of(keys.cbegin(), keys.cend(), isNameless))
        return;
    keys.removeIf([this](const QString &key) { return isNameless(key) || !m_settings.value(key).isValid(); });

    const QString path = m_settings.fileName();
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs))
        return;
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = current.readAll().split('\n');
    current.close();
    const QList<qsizetype> nameless = namelessKeyLines(lines);
    for (auto line = nameless.crbegin(); line != nameless.crend(); ++line)
        lines.removeAt(*line);

    // A name of its own each time: QSettings remembers files by name.
    QTemporaryFile cleaned(path + QStringLiteral(".XXXXXX"));
    if (!cleaned.open() || cleaned.write(lines.join('\n')) < 0 || !cleaned.flush())
        return;
    cleaned.close();
    cleaned.setPermissions(QFile::permissions(path));
    const QSettings check(cleaned.fileName(), QSettings::IniFormat);
    const bool keepsEveryValue = std::all_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
        return check.value(key) == m_settings.value(key);
    });
    if (keepsEveryValue
        && ::rename(QFile::encodeName(cleaned.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        cleaned.setAutoRemove(false);
}

void IniSettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    dropNamelessKeys();
    const QString group = storedSection(section);
    const QString storedName = group + QLatin1Char('/') + storedKey(group, key);
    // A value stored already as it is leaves the file alone: each save
    // waits for the disk, and TRB's start-up would save several.
    if (m_settings.value(storedName) == QVariant(value))
        return;
    m_settings.setValue(storedName, value);
    m_settings.sync();
}

void IniSettingsStore::deleteKey(const QString &section, const QString &key)
{
    dropNamelessKeys();
    const QString group = storedSection(section);
    m_settings.remove(group + QLatin1Char('/') + storedKey(group, key));
    m_settings.sync();
}

void IniSettingsStore::deleteSection(const QString &section)
{
    dropNamelessKeys();
    m_settings.remove(storedSection(section));
    m_settings.sync();
}

void IniSettingsStore::deleteApplication()
{
    m_settings.clear();
    m_settings.sync();
}
