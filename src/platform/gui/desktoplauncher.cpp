/*
 * Opens documents through QDesktopServices and starts programs as detached QProcess runs.
 */
#include "desktoplauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool SystemDesktop::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemDesktop::startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                                 QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // The program runs on its own, and the local QProcess only carries the settings and, on
    // failure, the reason.
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}
