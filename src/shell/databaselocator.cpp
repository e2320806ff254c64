/*
 * Finds the trb.tbz database at start-up. expectedDatabasePath picks either the stored path or the
 * program folder's file. locateDatabase checks that a file is there and asks the prompt otherwise,
 * then writes the result back and reads whether macro files are wanted.
 */
#include "databaselocator.h"

#include <QFileInfo>

QString expectedDatabasePath(const SettingsStore &store, const QString &programFolder)
{
    // Only the ending is checked, and with case: "TRB.TBZ" is not taken either.
    const QString stored = SettingKeys::DatabasePath.read(store);
    return stored.endsWith(QLatin1String("tbz")) ? stored : programFolder + QStringLiteral("/trb.tbz");
}

DatabaseLocation locateDatabase(SettingsStore &store, const QString &programFolder, DatabasePrompt &prompt)
{
    DatabaseLocation location;
    location.path = expectedDatabasePath(store, programFolder);
    if (!QFileInfo(location.path).isFile())
        location.path = prompt.askForDatabase();
    SettingKeys::DatabasePath.write(store, location.path);
    location.associationWanted = SettingKeys::MacroDoSet.read(store) == QLatin1String("Yes");
    return location;
}
