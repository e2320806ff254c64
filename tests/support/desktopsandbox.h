#pragma once

#include "testenvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A desktop of its own for tests of the macro file association: the XDG
// folders of TestEnvironment, empty system data and configuration folders,
// and a generic desktop, so xdg-mime takes the same paths on every machine.
// Everything is put back afterwards.
class DesktopSandbox
{
public:
    DesktopSandbox();
    ~DesktopSandbox();
    Q_DISABLE_COPY_MOVE(DesktopSandbox)

    // xdg-mime and update-mime-database are installed.
    static bool hasMimeTools();

    QString dataHome() const { return m_env.filePath(QStringLiteral("data")); }
    QString configHome() const { return m_env.configFolder(); }
    QString filePath(const QString &name) const { return m_env.filePath(name); }

    // An executable `trb` in a new folder of that name, which writes the
    // arguments it gets, one a line, to argumentsFile().
    QString makeProgram(const QString &folder) const;
    QString argumentsFile() const { return m_env.filePath(QStringLiteral("arguments.txt")); }

    // Runs xdg-mime and gives its output; `desktop` sets XDG_CURRENT_DESKTOP
    // for this run only.
    QString xdgMime(const QStringList &arguments, const QString &desktop = QString()) const;

    void setVariable(const char *name, const QString &value);

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };

    void save(const char *name);
    void unsetVariable(const char *name);

    TestEnvironment m_env;
    std::vector<Saved> m_saved;
};
