#include "programfolder.h"

#include "trbdatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {
const QString kShippedFiles = QStringLiteral(":/seed");
}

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
    if (dir.exists())
        return true;
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    QDirIterator shipped(kShippedFiles, QDir::Files);
    while (shipped.hasNext()) {
        const QString source = shipped.next();
        const QString target = dir.filePath(shipped.fileName());
        // Resources are read-only; the user's copies must not be.
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    TrbDatabase database(dir.filePath(QStringLiteral("trb.tbz")));
    if (TrbDatabase::create(database.path()) && !initialPort.isEmpty()) {
        if (auto row = database.loadSettingsRow()) {
            row->comPort = initialPort;
            database.writeSettingsRow(*row);
        }
    }
    return true;
}

bool enter(const QString &folder)
{
    return QDir::setCurrent(folder);
}

} // namespace ProgramFolder
