#pragma once

#include <QString>
#include <QStringList>

class FileAssociation;
class SettingsStore;

// What the uninstall window removes and resets, without its window.
namespace Removal {

// The items a removal can take, in the order they are done and summed up.
struct Items
{
    bool settings = false;
    bool userFiles = false;
    bool program = false;

    bool any() const { return settings || userFiles || program; }
};

// The captions of the chosen items, each followed by ", " and a line break.
QString summary(const Items &items);

// The macro file association, then every setting of the program.
void deleteSettings(SettingsStore &settings, FileAssociation &association);
// Every macro, timer and group file of the folder (*.cro, *.trb, *.grp) and
// nothing else; the names of those that could not be deleted.
QStringList deleteUserFiles(const QString &folder);

// Forgets where the database is, so the next start looks in the program folder.
void resetDatabaseLocation(SettingsStore &settings);
// Forgets every window position (and the other keys kept beside them).
void resetWindowPositions(SettingsStore &settings);

} // namespace Removal
