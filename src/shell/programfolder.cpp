#include "programfolder.h"

#include "trbdatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {

// Sounds, texts and help pages: each is put back whenever its name is
// missing, so a folder made by hand or seeded by an older version gets them
// too. A file of that name, the shipped one changed or the user's own, is
// never replaced.
const QString kShippedFiles = QStringLiteral(":/seed");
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
    // An empty folder is as new as a missing one: the user made it for TRB.
    // A folder in use that lacks trb.tbz lost it; start-up asks about that.
    const bool isNew =
        !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return false;
    if (isNew)
        createDatabase(dir, initialPort);
    copyMissing(kShippedFiles, dir);
    copyMissing(kHelpPages, dir);
    return true;
}

bool enter(const QString &folder)
{
    return QDir::setCurrent(folder);
}

} // namespace ProgramFolder
