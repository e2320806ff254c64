/*
 * Carries out the removal steps behind the uninstall dialog as free functions over SettingsStore,
 * FileAssociation and the file system, with no widgets. Each function stands alone; the order they
 * run in is chosen by the caller.
 */
#include "removal.h"

#include "platform/fileassociation.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>

namespace Removal {

QString summary(const Items &items)
{
    QString text;
    const auto add = [&text](bool chosen, const QString &caption) {
        if (chosen)
            text += caption + QStringLiteral(", \n");
    };
    add(items.settings, QStringLiteral("Delete Registry Entries"));
    add(items.userFiles, QStringLiteral("Delete User Files (Macros, Timers, etc.)"));
    add(items.program, QStringLiteral("Remove Torlund"));
    return text;
}

void deleteSettings(SettingsStore &settings, FileAssociation &association)
{
    // The association goes first because removing it writes into the settings; deleteApplication
    // then wipes that write too.
    association.remove();
    settings.deleteApplication();
}

QStringList deleteUserFiles(const QString &folder)
{
    const QDir dir(folder);
    QStringList kept;
    for (const char *pattern : {"*.cro", "*.trb", "*.grp"}) {
        // QDir::Files leaves folders out; a file that will not delete is kept by bare name, and
        // the loop goes on with the rest.
        for (const QString &name : dir.entryList({QLatin1String(pattern)}, QDir::Files)) {
            if (!QFile::remove(dir.filePath(name)))
                kept << name;
        }
    }
    return kept;
}

void resetDatabaseLocation(SettingsStore &settings)
{
    settings.deleteSection(QStringLiteral("Database16"));
}

void resetWindowPositions(SettingsStore &settings)
{
    settings.deleteSection(QStringLiteral("Settings"));
}

} // namespace Removal
