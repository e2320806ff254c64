#pragma once

#include "settingsstore.h"

#include <QString>

// Asks the user where trb.tbz is when it is not where the settings say.
class DatabasePrompt
{
public:
    virtual ~DatabasePrompt() = default;
    // The full path of the chosen file, or empty when the user declined.
    virtual QString askForDatabase() = 0;
};

namespace SettingKeys {
// Full path of trb.tbz; empty means the program folder's.
inline constexpr SettingKey DatabasePath{"Database16", "Path", ""};
// "Yes" when macro files are to be associated with TRB.
inline constexpr SettingKey MacroDoSet{"Macro", "DoSet", ""};
} // namespace SettingKeys

struct DatabaseLocation
{
    // Empty when no database was found or chosen.
    QString path;
    // Macro files are to be associated with TRB ("Macro"/"DoSet" is "Yes").
    bool associationWanted = false;
};

// Where trb.tbz should be: the stored path if it ends in "tbz" (checked with
// case), else the program folder's. Reads only; asks nothing.
QString expectedDatabasePath(const SettingsStore &store, const QString &programFolder);

// Finds trb.tbz at start-up: the stored path if it ends in "tbz", else the
// program folder's trb.tbz; asks the prompt when no file is there, and stores
// the outcome (possibly empty) so the next start looks again.
DatabaseLocation locateDatabase(SettingsStore &store, const QString &programFolder, DatabasePrompt &prompt);
