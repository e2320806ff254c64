/*
 * Points the XDG and desktop environment variables at folders inside a TestEnvironment so xdg-mime
 * sees the same empty desktop on every machine. Each change first records the variable's earlier
 * state through save, and the destructor restores those records newest first, so a variable
 * changed twice ends with its first saved value. makeProgram writes a shell script that records
 * its arguments, and xdgMime runs xdg-mime and returns its trimmed output.
 */
#include "desktopsandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

DesktopSandbox::DesktopSandbox()
{
    setVariable("XDG_DATA_DIRS", m_env.filePath(QStringLiteral("system-data")));
    setVariable("XDG_CONFIG_DIRS", m_env.filePath(QStringLiteral("system-config")));
    setVariable("XDG_CURRENT_DESKTOP", QStringLiteral("X-Generic"));
    // The script from makeProgram reads this variable to know where to write its arguments.
    setVariable("TORLUND_TEST_ARGS", argumentsFile());
    // GIO looks at files directly instead of asking a desktop daemon.
    setVariable("GIO_USE_VFS", QStringLiteral("local"));
    unsetVariable("XDG_MENU_PREFIX");
    unsetVariable("KDE_SESSION_VERSION");
    unsetVariable("KDE_FULL_SESSION");
    unsetVariable("DESKTOP_SESSION");
    QDir().mkpath(dataHome());
    QDir().mkpath(configHome());
}

DesktopSandbox::~DesktopSandbox()
{
    // Newest first, so the earliest record of each variable is the one that remains.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name, it->value);
        else
            qunsetenv(it->name);
    }
}

bool DesktopSandbox::hasMimeTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty();
}

QString DesktopSandbox::makeProgram(const QString &folder) const
{
    const QString path = m_env.filePath(folder) + QStringLiteral("/trb");
    QDir().mkpath(m_env.filePath(folder));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Writes each argument on its own line to the file named by TORLUND_TEST_ARGS.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$TORLUND_TEST_ARGS\"\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

QString DesktopSandbox::xdgMime(const QStringList &arguments, const QString &desktop) const
{
    QProcess process;
    if (!desktop.isEmpty()) {
        // Copies the current environment, already holding the sandbox values, and changes only the
        // desktop for this run.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        process.setProcessEnvironment(environment);
    }
    // With input from the null device, xdg-mime cannot wait on the test's input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("xdg-mime"), arguments);
    // Waits up to 30 seconds, then returns whatever output there is.
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void DesktopSandbox::setVariable(const char *name, const QString &value)
{
    save(name);
    qputenv(name, value.toLocal8Bit());
}

void DesktopSandbox::unsetVariable(const char *name)
{
    save(name);
    qunsetenv(name);
}

void DesktopSandbox::save(const char *name)
{
    // qgetenv gives an empty array for a variable that is not set, so wasSet tells unset apart
    // from set to empty.
    m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
}
