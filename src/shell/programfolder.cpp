#include "programfolder.h"

#include "trbdatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {

// Copied once, into a new folder: from then on these files are the user's.
const QString kShippedFiles = QStringLiteral(":/seed");
// Ours, not the user's: put back whenever one is missing, so a folder seeded
// before a page shipped gets it too.
const QString kHelpPages = QStringLiteral(":/help");

void copyMissing(const QString &resources, const QDir &dir)
{
    QDirIterator shipped(resources, QDir::Files);
    while (shipped.hasNext()) {
        const QString source = shipped.next();
        const QString target = dir.filePath(shipped.fileName());
        // Copying never replaces a file; resources are read-only, the copies must not be.
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

void createDatabase(const QDir &dir, const QString &initialPort)
{
    TrbDatabase database(dir.filePath(QStringLiteral("trb.tbz")));
    if (TrbDatabase::create(database.path()) && !initialPort.isEmpty()) {
        if (auto row = database.loadSettingsRow()) {
            row->comPort = initialPort;
            database.writeSettingsRow(*row);
        }
    }
}

} // namespace

QString path()
{
    const QString home = qEnvironmentVariable("TRB_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Torlund");
}

bool seed(const QString &folder, const QString &initialPort)
{
    QDir dir(folder);
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral(".")))
            return false;
        copyMissing(kShippedFiles, dir);
        createDatabase(dir, initialPort);
    }
    copyMissing(kHelpPages, dir);
    return true;
}

bool enter(const QString &folder)
{
    return QDir::setCurrent(folder);
}

} // namespace ProgramFolder
