/*
 * Finds the port text stored in TRB's database without changing anything. It checks that the file
 * exists, that a settings row loads and that the row names a port. Each failure goes through fail,
 * which adds the same line of advice to the reason.
 */
#include "storedport.h"

#include "store/databaselocator.h"
#include "store/trbdatabase.h"
#include "x10/firecrackerport.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("StoredPort", text);
}

std::optional<QString> fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason + QLatin1Char('\n')
            + tr("Pass --port PORT, or start TRB and choose the port under Setup -> Communication Port.");
    return std::nullopt;
}

} // namespace

namespace StoredPort {

std::optional<QString> portText(const SettingsStore &store, const QString &programFolder, QString *error)
{
    const QString path = expectedDatabasePath(store, programFolder);
    if (!QFileInfo(path).isFile())
        return fail(error, tr("No port is set up: TRB's database %1 was not found.").arg(path));
    const std::optional<SettingsRow> row = TrbDatabase(path).loadSettingsRow();
    if (!row)
        return fail(error, tr("No port is set up: TRB's database %1 cannot be read.").arg(path));
    const QString port = row->comPort.trimmed();
    // Blank text and the NotSetUp marker both mean no port; the returned text is the trimmed
    // value.
    if (port.isEmpty() || port == FireCrackerPort::NotSetUp)
        return fail(error, tr("No port is set up in TRB."));
    return port;
}

} // namespace StoredPort
