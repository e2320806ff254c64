/*
 * Points the program, config, data, cache and runtime variables into the temporary folder on
 * construction and restores them on destruction; set records each variable's old value and whether
 * it existed before it overwrites it.
 */
#include "testenvironment.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment()
{
    set("TRB_HOME", programFolder());
    set("XDG_CONFIG_HOME", configFolder());
    set("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
    set("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")));
    // TRB's single-instance socket lives here: tests running side by side
    // must not find each other's TRB.
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("XDG_RUNTIME_DIR", runtime);
}

TestEnvironment::~TestEnvironment()
{
    // Undoing in reverse order means that a name set twice ends at its value from before the first
    // set.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name, it->value);
        else
            qunsetenv(it->name);
    }
}

void TestEnvironment::set(const char *name, const QString &value)
{
    m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv(name, QDir::toNativeSeparators(value).toLocal8Bit());
}
