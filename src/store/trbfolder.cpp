/*
 * Seeds the program folder and, only when the seeding reports it fresh, builds trb.tbz there; an
 * initial port then goes in through the ordinary load-and-write path. Only a failed seeding gives
 * false.
 */
#include "trbfolder.h"

#include "platform/programfolder.h"
#include "store/trbdatabase.h"

#include <QDir>

namespace TrbFolder {

bool seed(const QString &folder, const QString &initialPort)
{
    const ProgramFolder::Seeding seeding = ProgramFolder::seed(folder);
    if (seeding == ProgramFolder::Seeding::Failed)
        return false;
    if (seeding == ProgramFolder::Seeding::Fresh) {
        TrbDatabase database(QDir(folder).filePath(QStringLiteral("trb.tbz")));
        if (TrbDatabase::create(database.path()) && !initialPort.isEmpty()) {
            if (auto row = database.loadSettingsRow()) {
                row->comPort = initialPort;
                database.writeSettingsRow(*row);
            }
        }
    }
    return true;
}

} // namespace TrbFolder
