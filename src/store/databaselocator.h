#pragma once

#include "platform/fileassociation.h"
#include "platform/settingsstore.h"

#include <QString>

// What is wrong with the database start-up looked for.
struct DatabaseQuestion
{
    // The file looked for.
    QString path;
    // A sentence for the user naming the file and why it cannot be used.
    QString problem;
};

struct DatabaseAnswer
{
    enum class Choice { Decline, UseFile, MakeFresh };
    Choice choice = Choice::Decline;
    // The full path of the chosen file, for UseFile.
    QString path = {};
};

// Asks the user where trb.tbz is when it is not where the settings say, or
// cannot be read there.
class DatabasePrompt
{
public:
    virtual ~DatabasePrompt() = default;
    // Says what is wrong and asks what to do. The plain question below is
    // what a prompt that offers only the search answers.
    virtual DatabaseAnswer askAboutDatabase(const DatabaseQuestion &question);
    // The full path of the chosen file, or empty when the user declined.
    virtual QString askForDatabase() { return {}; }
};

namespace SettingKeys {
// Full path of trb.tbz; empty means the program folder's.
inline constexpr SettingKey DatabasePath{"Database16", "Path", ""};
} // namespace SettingKeys

struct DatabaseLocation
{
    // Empty when no usable database was found, chosen or made.
    QString path;
    // Macro files are to be associated with TRB ("Macro"/"DoSet" is "Yes").
    bool associationWanted = false;
    // What the user should know about the outcome (a file set aside, a
    // fresh database that could not be made); empty when nothing.
    QString notice;
};

// Where trb.tbz should be: the stored path if it ends in "tbz" (checked with
// case), else the program folder's. Reads only; asks nothing.
QString expectedDatabasePath(const SettingsStore &store, const QString &programFolder);

// Finds trb.tbz at start-up: the stored path if it ends in "tbz", else the
// program folder's trb.tbz. When no file is there, or its settings row cannot
// be read, asks the prompt, which may choose another file (checked the same
// way) or a fresh database in the program folder; a damaged file is never
// changed, only set aside under another name. Stores the outcome (possibly
// empty) so the next start looks again.
DatabaseLocation locateDatabase(SettingsStore &store, const QString &programFolder, DatabasePrompt &prompt);
