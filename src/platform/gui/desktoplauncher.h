#pragma once

#include <QString>
#include <QStringList>

// Opens files and starts programs as the desktop does, behind an interface
// so that tests see what would be opened or started.
class DesktopLauncher
{
public:
    virtual ~DesktopLauncher() = default;

    // Opens a file with the program the desktop associates with it.
    virtual bool openDocument(const QString &path) = 0;
    // Starts the program on its own in the working folder, leaving it running
    // after this one; false with the system's reason in error when it cannot start.
    virtual bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                              QString *error) = 0;
};

// The desktop's opener and detached processes.
class SystemDesktop final : public DesktopLauncher
{
public:
    bool openDocument(const QString &path) override;
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      QString *error) override;
};
