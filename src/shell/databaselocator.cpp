#include "databaselocator.h"

#include <QFileInfo>

DatabaseLocation locateDatabase(SettingsStore &store, const QString &programFolder, DatabasePrompt &prompt)
{
    DatabaseLocation location;
    location.path = SettingKeys::DatabasePath.read(store);
    // Only the ending is checked, and with case: "TRB.TBZ" is not taken either.
    if (!location.path.endsWith(QLatin1String("tbz")))
        location.path = programFolder + QStringLiteral("/trb.tbz");
    if (!QFileInfo(location.path).isFile())
        location.path = prompt.askForDatabase();
    SettingKeys::DatabasePath.write(store, location.path);
    location.associationWanted = SettingKeys::MacroDoSet.read(store) == QLatin1String("Yes");
    return location;
}
