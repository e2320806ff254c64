/*
 * Reads and writes TRB's settings row and the per-house unit descriptions in one SQLite file,
 * opening it through a named Qt connection only for the length of each call. Each TrbDatabase adds
 * its own uniquely named connection when made and removes it when destroyed; OpenFile borrows that
 * connection, points it at the file as a URI with mode ro or rw, and closes it when the call
 * returns. Reading and writing the settings row both walk SettingsRow::columns(), so they use the
 * same column names. create() builds a fresh file through a throwaway connection in a temporary
 * file beside the target, then renames it into place.
 */
#include "trbdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>

#include <atomic>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");
const QString kGroupsTable = QStringLiteral("Groups");

QString uniqueConnectionName()
{
    // The counter is atomic so names stay distinct across threads: the first call gives
    // "trbdatabase-1", the next "trbdatabase-2". Adding a connection under a name already in use
    // would replace that connection, so distinct names keep two objects from taking each other's.
    static std::atomic<quint64> s_next{0};
    return QStringLiteral("trbdatabase-%1").arg(++s_next);
}

// For names such as 2Check3. SQLite takes a double-quoted name that matches
// no column as a text literal, so where a column may be missing from a
// damaged file it is named bare instead: then a missing one is an error.
QString quoted(const QString &name)
{
    // Example: 2Check3 becomes "2Check3"; the quotes are needed because a bare SQL name cannot
    // begin with a digit.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Stores an empty field as empty text rather than NULL, as a fresh file has it.
QVariant textValue(const QString &text)
{
    // The test is isNull, not isEmpty: a SettingsRow field never assigned is a null QString, and
    // binding it unchanged would store NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// At most TrbDatabase::DescriptionLength characters, never half of a
// surrogate pair.
QString cutDescription(const QString &text)
{
    // Sizes count UTF-16 code units. With a limit of 20, a 25-unit text whose unit at index 19 is
    // a high surrogate is cut to 19, so that pair is dropped whole; otherwise 20 are kept.
    if (text.size() <= TrbDatabase::DescriptionLength)
        return text;
    const int length = text.at(TrbDatabase::DescriptionLength - 1).isHighSurrogate() ? TrbDatabase::DescriptionLength - 1
                                                                                     : TrbDatabase::DescriptionLength;
    return text.left(length);
}

enum class Access { ReadOnly, ReadWrite };

// One use of the file: open while this lives, closed afterwards. QSQLITE
// would make an empty database where no file is, so a missing file is
// refused here, and SQLite is asked (mode=ro/rw) never to create one either.
class OpenFile
{
public:
    // The connection is fetched with open set to false, so it is not opened under whatever file
    // name it held before.
    OpenFile(const QString &connectionName, const QString &path, Access access)
        : m_database(QSqlDatabase::database(connectionName, false))
    {
        const QFileInfo info(path);
        // An empty path, a folder, a missing file or a connection never added leaves m_isOpen
        // false; callers then read the error of the unopened connection.
        if (path.isEmpty() || !info.isFile() || !m_database.isValid())
            return;
        // The path goes in as a file: URI so the mode query reaches SQLite; QSQLITE_OPEN_URI makes
        // the driver pass the name on as a URI rather than as a plain file name.
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        url.setQuery(access == Access::ReadOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
        m_database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        m_database.setConnectOptions(access == Access::ReadOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                                                : QStringLiteral("QSQLITE_OPEN_URI"));
        m_isOpen = m_database.open();
    }
    // Closing here means every return in the calling method releases the file; the connection
    // itself stays registered for the next call.
    ~OpenFile() { m_database.close(); }
    Q_DISABLE_COPY_MOVE(OpenFile)

    bool isOpen() const { return m_isOpen; }
    QSqlDatabase &database() { return m_database; }

private:
    QSqlDatabase m_database;
    bool m_isOpen = false;
};

// The rowid of the row reached by moving `position` rows from the first, in
// stored order; rows are never found by their ID.
std::optional<qlonglong> rowIdAt(QSqlDatabase &database, const QString &table, int position)
{
    QSqlQuery query(database);
    // position is formatted into the SQL, not bound. Example: position 2 gives LIMIT 1 OFFSET 2,
    // the third row by rowid. Nothing is returned when the query fails or the table has fewer than
    // position + 1 rows.
    const QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET %2").arg(quoted(table)).arg(position);
    if (!query.exec(sql) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

// Runs inside buildFreshFile's transaction, so a false return part way through leaves nothing once
// rolled back.
bool createTables(QSqlDatabase &database)
{
    QSqlQuery query(database);
    const auto columns = SettingsRow::columns();

    QStringList definitions;
    QStringList names;
    QStringList placeholders;
    // names and placeholders are built in the same order as columns(), which is also the order the
    // values are bound in below.
    for (const SettingsRow::Column &column : columns) {
        names << quoted(QLatin1String(column.name));
        definitions << names.last() + QStringLiteral(" TEXT");
        placeholders << QStringLiteral("?");
    }
    if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(kGroupsTable), definitions.join(QStringLiteral(", ")))))
        return false;

    // Fields not set here are null and go in as empty text through textValue.
    SettingsRow firstValues;
    firstValues.comPort = QStringLiteral("99"); // not set up: start-up asks for the port
    firstValues.housCode = QStringLiteral("0");
    firstValues.check4 = QStringLiteral("1");
    firstValues.check5 = QStringLiteral("0");
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(kGroupsTable), names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    for (const SettingsRow::Column &column : columns)
        query.addBindValue(textValue(firstValues.field(column)));
    if (!query.exec())
        return false;

    for (int house = 0; house < TrbDatabase::HouseCount; ++house) {
        const QString table = quoted(TrbDatabase::tableName(house));
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (\"ID\" INTEGER, \"Description\" TEXT)").arg(table)))
            return false;
        // Only ID is bound; the description is the literal '', and the prepared insert runs once
        // per unit, giving rows with IDs 1 to 16.
        query.prepare(QStringLiteral("INSERT INTO %1 (\"ID\", \"Description\") VALUES (?, '')").arg(table));
        for (int unit = 1; unit <= TrbDatabase::UnitCount; ++unit) {
            query.addBindValue(unit);
            if (!query.exec())
                return false;
        }
    }
    return true;
}

bool buildFreshFile(const QString &filePath, QString &error)
{
    const QString connectionName = uniqueConnectionName();
    bool built = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(kDriver, connectionName);
        // A plain file name with no mode query: here SQLite is meant to fill the empty temporary
        // file as a new database.
        database.setDatabaseName(filePath);
        if (database.open() && database.transaction()) {
            built = createTables(database) && database.commit();
            if (!built)
                database.rollback();
        }
        // A failed statement keeps its error on its query rather than on the connection, so the
        // connection's error can be invalid; then the generic reason is given.
        if (!built)
            error = database.lastError().isValid() ? database.lastError().text()
                                                   : TrbDatabase::tr("its tables could not be written");
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return built;
}

} // namespace

// Only the connection is added; no file is touched until an operation opens one, so a missing path
// is not an error here.
TrbDatabase::TrbDatabase(const QString &path)
    : m_path(path)
    , m_connectionName(uniqueConnectionName())
{
    QSqlDatabase::addDatabase(kDriver, m_connectionName);
}

TrbDatabase::~TrbDatabase()
{
    // Every OpenFile is local to a single call, so no handle to this connection is left when it is
    // removed.
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TrbDatabase::tableName(int houseIndex)
{
    // Example: 0 gives "A" and 15 gives "P". There is no range check here; the methods that take a
    // house index check it themselves.
    return QString(QLatin1Char(char('A' + houseIndex)));
}

bool TrbDatabase::create(const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(path);
    // isSymLink is checked as well because exists() follows a link, so a link pointing nowhere
    // would read as missing.
    if (path.isEmpty() || target.exists() || target.isSymLink())
        return fail(tr("a file of that name is already there"));

    // The Xs become a random suffix; the temporary file sits in the target's folder, so the final
    // rename stays within that folder.
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // Opened only to create the file and fix its name, then closed so SQLite can open it.
    if (!temporary.open())
        return fail(temporary.errorString());
    temporary.close();
    QString buildError;
    if (!buildFreshFile(temporary.fileName(), buildError))
        return fail(buildError);
    // A temporary file is private to its owner; the database is an ordinary file.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                             | QFileDevice::ReadOther);
    // QFile::rename never replaces an existing file.
    QFile built(temporary.fileName());
    if (!built.rename(target.absoluteFilePath()))
        return fail(built.errorString());
    // Every earlier return leaves auto-remove on, so on any failure the temporary file is deleted
    // along with the object.
    temporary.setAutoRemove(false);
    return true;
}

std::optional<SettingsRow> TrbDatabase::loadSettingsRow() const
{
    QString reason;
    return readSettingsRow(reason);
}

// Repeats the whole read, opening the file again, and keeps only the reason.
QString TrbDatabase::unreadableReason() const
{
    QString reason;
    readSettingsRow(reason);
    return reason;
}

std::optional<SettingsRow> TrbDatabase::readSettingsRow(QString &reason) const
{
    // OpenFile refuses a missing file without setting any error, so the reason is set here
    // instead.
    if (!QFileInfo(m_path).isFile()) {
        reason = tr("there is no such file");
        return std::nullopt;
    }
    OpenFile file(m_connectionName, m_path, Access::ReadOnly);
    if (!file.isOpen()) {
        reason = file.database().lastError().text();
        return std::nullopt;
    }
    QSqlQuery query(file.database());
    // SELECT * lets a file lacking some columns still be read. The lowest rowid gives the row, the
    // same one writeSettingsRow updates.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(quoted(kGroupsTable)))) {
        reason = query.lastError().databaseText();
        return std::nullopt;
    }
    if (!query.next()) {
        reason = tr("its table Groups holds no settings row");
        return std::nullopt;
    }

    // A column the file lacks reads as empty, like an empty field.
    const QSqlRecord record = query.record();
    SettingsRow row;
    for (const SettingsRow::Column &column : SettingsRow::columns()) {
        const int index = record.indexOf(QLatin1String(column.name));
        if (index >= 0)
            row.field(column) = query.value(index).toString();
    }
    return row;
}

bool TrbDatabase::writeSettingsRow(const SettingsRow &row)
{
    OpenFile file(m_connectionName, m_path, Access::ReadWrite);
    if (!file.isOpen())
        return false;
    // Position 0 is the lowest rowid, the same row readSettingsRow reads.
    const std::optional<qlonglong> rowId = rowIdAt(file.database(), kGroupsTable, 0);
    if (!rowId)
        return false;

    // The file's actual columns, so the UPDATE names only those it has.
    const QSqlRecord stored = file.database().record(kGroupsTable);
    QStringList assignments;
    QVariantList values;
    for (const SettingsRow::Column &column : SettingsRow::columns()) {
        if (stored.indexOf(QLatin1String(column.name)) < 0)
            continue;
        assignments << quoted(QLatin1String(column.name)) + QStringLiteral(" = ?");
        values << textValue(row.field(column));
    }
    // When the file has none of the columns there is nothing to set, and false is returned.
    if (assignments.isEmpty())
        return false;

    QSqlQuery query(file.database());
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(kGroupsTable), assignments.join(QStringLiteral(", "))));
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    query.addBindValue(*rowId);
    // Exactly one row affected shows the row was still there when the update ran.
    return query.exec() && query.numRowsAffected() == 1;
}

QStringList TrbDatabase::readDescriptions(int houseIndex, int firstUnit) const
{
    // Prefilled with eight null strings, so every early return still gives eight entries.
    QStringList descriptions(UnitsPerBank);
    // firstUnit may be 1 to 9, so the bank never runs past unit 16. Example: 9 gives OFFSET 8,
    // units 9 to 16.
    if (houseIndex < 0 || houseIndex >= HouseCount || firstUnit < 1 || firstUnit > UnitCount - UnitsPerBank + 1)
        return descriptions;

    OpenFile file(m_connectionName, m_path, Access::ReadOnly);
    if (!file.isOpen())
        return descriptions;
    QSqlQuery query(file.database());
    const QString sql = QStringLiteral("SELECT Description FROM %1 ORDER BY rowid LIMIT %2 OFFSET %3")
                            .arg(quoted(tableName(houseIndex)))
                            .arg(UnitsPerBank)
                            .arg(firstUnit - 1);
    if (!query.exec(sql))
        return descriptions;
    // A table with fewer rows leaves the rest empty; each stored text is cut as on writing, so at
    // most 20 code units are shown.
    for (int i = 0; i < UnitsPerBank && query.next(); ++i)
        descriptions[i] = cutDescription(query.value(0).toString());
    return descriptions;
}

bool TrbDatabase::updateDescription(int houseIndex, int unit, const QString &text)
{
    if (houseIndex < 0 || houseIndex >= HouseCount || unit < 1 || unit > UnitCount)
        return false;

    OpenFile file(m_connectionName, m_path, Access::ReadWrite);
    if (!file.isOpen())
        return false;
    const QString table = tableName(houseIndex);
    // Unit n is found at offset n - 1: unit 1 is the first row in stored order.
    const std::optional<qlonglong> rowId = rowIdAt(file.database(), table, unit - 1);
    if (!rowId)
        return false;

    QSqlQuery query(file.database());
    query.prepare(QStringLiteral("UPDATE %1 SET Description = ? WHERE rowid = ?").arg(quoted(table)));
    query.addBindValue(textValue(cutDescription(text)));
    query.addBindValue(*rowId);
    return query.exec() && query.numRowsAffected() == 1;
}
