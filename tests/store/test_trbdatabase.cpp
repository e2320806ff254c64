/*
 * Tests TrbDatabase against real SQLite files: create builds a file with a one-row Groups settings
 * table and one table per house, named by letter, each with sixteen unit rows. loadSettingsRow and
 * writeSettingsRow move a SettingsRow through the Groups columns. readDescriptions and
 * updateDescription reach units by row position and cut text to 20 characters. RawFile opens its
 * own connection to build fixtures and to read what was really stored, while makeFresh and
 * makeDamaged put files in a per-test folder that init creates and cleanup drops. Damaged or
 * missing files must give empty or partial results and stay byte-for-byte unchanged, and any Qt
 * warning fails the test.
 */
#include "store/settingsrow.h"
#include "store/trbdatabase.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using Field = QString &(*)(SettingsRow &row);
// Lets a Field, which returns a reference to one SettingsRow member, travel in a QTest data
// column, so one test body can read and write any field by its column.
Q_DECLARE_METATYPE(Field)

namespace {

// Plain SQL on a file, to build fixtures and to look behind TrbDatabase.
class RawFile
{
public:
    // The counter gives every RawFile a connection name never used before, so several can be open
    // at once and no name is reused, which Qt would warn about and failOnWarning would turn into a
    // failure; qFatal stops the whole run when a fixture cannot be opened.
    explicit RawFile(const QString &path)
        : m_name(QStringLiteral("raw-%1").arg(++s_count))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        if (!database.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    // Passing false looks the connection up without opening it again; the handle it returns is
    // gone by the end of that statement, so removeDatabase finds no copy still in use.
    ~RawFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Q_DISABLE_COPY_MOVE(RawFile)

    void exec(const QString &sql) const
    {
        // Built on the named connection without reopening it; a failing statement aborts the run
        // rather than letting a test go on with a half-built fixture.
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    // The first column of every row the statement returns.
    QVariantList column(const QString &sql) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        QVariantList values;
        while (query.next())
            values << query.value(0);
        return values;
    }
    // SQL NULL values come out as empty strings, so an empty Description compares equal to
    // QString().
    QStringList texts(const QString &sql) const
    {
        QStringList values;
        for (const QVariant &value : column(sql))
            values << value.toString();
        return values;
    }

private:
    static inline int s_count = 0;
    QString m_name;
};

// An unopenable or missing file gives an empty array, so a path that was never created compares
// equal to QByteArray().
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Both ends are included: numbered("row", 1, 3) gives row1, row2, row3; from greater than to gives
// an empty list.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << prefix + QString::number(i);
    return texts;
}

// Appends empty strings up to one bank's length, the shape readDescriptions returns; a list
// already that long comes back as it is.
QStringList padded(QStringList texts)
{
    while (texts.size() < TrbDatabase::UnitsPerBank)
        texts << QString();
    return texts;
}

// The values a fresh file holds, column by column.
QString firstValue(const QString &column)
{
    // Only these four columns start non-empty; every other column, including names not listed,
    // starts as an empty string.
    if (column == QLatin1String("ComPort"))
        return QStringLiteral("99");
    if (column == QLatin1String("HousCode"))
        return QStringLiteral("0");
    if (column == QLatin1String("Check4"))
        return QStringLiteral("1");
    if (column == QLatin1String("Check5"))
        return QStringLiteral("0");
    return QString();
}

// Shared data for the first-value and round-trip tests: one row per Groups column, pairing the
// column name with a lambda that unary + turns into a plain Field pointer; the 21 entries match
// the count columnTableNamesEveryFieldOnce expects.
void addFieldRows()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<Field>("field");
    const std::pair<const char *, Field> rows[] = {
        {"ComPort", +[](SettingsRow &r) -> QString & { return r.comPort; }},
        {"HousCode", +[](SettingsRow &r) -> QString & { return r.housCode; }},
        {"ShiftG", +[](SettingsRow &r) -> QString & { return r.shiftG; }},
        {"Check1", +[](SettingsRow &r) -> QString & { return r.check1; }},
        {"Check2", +[](SettingsRow &r) -> QString & { return r.check2; }},
        {"Check3", +[](SettingsRow &r) -> QString & { return r.check3; }},
        {"Check4", +[](SettingsRow &r) -> QString & { return r.check4; }},
        {"Check5", +[](SettingsRow &r) -> QString & { return r.check5; }},
        {"Check6", +[](SettingsRow &r) -> QString & { return r.check6; }},
        {"2Check3", +[](SettingsRow &r) -> QString & { return r.twoCheck3; }},
        {"2Check4", +[](SettingsRow &r) -> QString & { return r.twoCheck4; }},
        {"2MinPanic", +[](SettingsRow &r) -> QString & { return r.twoMinPanic; }},
        {"2SecPanic", +[](SettingsRow &r) -> QString & { return r.twoSecPanic; }},
        {"10text1", +[](SettingsRow &r) -> QString & { return r.tenText1; }},
        {"24name1", +[](SettingsRow &r) -> QString & { return r.twentyFourName1; }},
        {"GrpName1", +[](SettingsRow &r) -> QString & { return r.grpName[0]; }},
        {"GrpName2", +[](SettingsRow &r) -> QString & { return r.grpName[1]; }},
        {"GrpName3", +[](SettingsRow &r) -> QString & { return r.grpName[2]; }},
        {"GrpName4", +[](SettingsRow &r) -> QString & { return r.grpName[3]; }},
        {"GrpName5", +[](SettingsRow &r) -> QString & { return r.grpName[4]; }},
        {"GrpName6", +[](SettingsRow &r) -> QString & { return r.grpName[5]; }},
    };
    // The column name doubles as the QTest row name.
    for (const auto &[column, field] : rows)
        QTest::newRow(column) << QString::fromLatin1(column) << field;
}

// Ways makeDamaged spoils the file: the first three replace it with bytes that are no database,
// the rest start from a fresh file and change one table.
enum class Damage {
    RandomBytes,
    TextFile,
    EmptyFile,
    NoGroupsTable,
    GroupsWithoutRow,
    NoTableC,
    FiveRowsInD,
    NoDescriptionColumnInE,
};

} // namespace

// Registered so Damage can be a QTest data column.
Q_DECLARE_METATYPE(Damage)

class TestTrbDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresFirstValues_data();
    void createStoresFirstValues();
    void createMakesSixteenUnitsPerHouse();
    void createRefuses_data();
    void createRefuses();

    void settingsRowRoundTrip_data();
    void settingsRowRoundTrip();
    void columnTableNamesEveryFieldOnce();
    void groupsColumnMissingLeavesFieldEmptyAndUntouched();

    void descriptionsFoundByPosition_data();
    void descriptionsFoundByPosition();
    void updateFindsUnitByPosition_data();
    void updateFindsUnitByPosition();
    void longDescriptionReadCutFileKept();
    void updateCutsText_data();
    void updateCutsText();
    void argumentsOutOfRange_data();
    void argumentsOutOfRange();

    void damagedFileIsReadSafelyAndNotWritten_data();
    void damagedFileIsReadSafelyAndNotWritten();
    void missingPathFailsAndCreatesNothing_data();
    void missingPathFailsAndCreatesNothing();
    void fileReplacedBetweenOperationsIsReopened();
    void unusualFileNamesWork_data();
    void unusualFileNamesWork();

private:
    // The default name is the one makeDamaged and most checks expect; a second file in one test
    // needs another name, because create refuses an existing file.
    QString makeFresh(const QString &name = QStringLiteral("trb.tbz")) const;
    QString makeDamaged(Damage damage) const;

    // Rebuilt in init and dropped in cleanup, so no test sees another test's files.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTrbDatabase::init()
{
    // A new environment for each test run, so makeFresh never meets a file left by an earlier row.
    m_env = std::make_unique<TestEnvironment>();
    // The program folder must exist before create is called, because create refuses a path whose
    // folder is missing.
    QDir().mkpath(m_env->programFolder());
    // Qt warns when a connection is removed while in use or a name is reused.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestTrbDatabase::cleanup()
{
    // Dropping the environment here leaves init to build a new one for the next run.
    m_env.reset();
}

QString TestTrbDatabase::makeFresh(const QString &name) const
{
    // create refuses an existing file, so a second call with the same name in one test would abort
    // the run.
    const QString path = m_env->programFolder() + QLatin1Char('/') + name;
    if (!TrbDatabase::create(path))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}

QString TestTrbDatabase::makeDamaged(Damage damage) const
{
    const QString path = m_env->programFolder() + QStringLiteral("/trb.tbz");
    // WriteOnly truncates the file, and a short write aborts the run.
    auto writeBytes = [&](const QByteArray &bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    };
    switch (damage) {
    case Damage::RandomBytes: {
        // A fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(42);
        QByteArray bytes(4096, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        writeBytes(bytes);
        return path;
    }
    case Damage::TextFile:
        // Text shaped like a settings file, not a SQLite file.
        writeBytes("[Groups]\r\nComPort=1\r\n");
        return path;
    case Damage::EmptyFile:
        // A zero-length file at the path.
        writeBytes({});
        return path;
    // Table-level damages fall through to the second stage, which starts from a fresh file.
    default:
        break;
    }

    // Writes the fresh file at the same trb.tbz path that RawFile then opens.
    makeFresh();
    RawFile raw(path);
    // Descriptions that tell the rows apart.
    for (const char *table : {"A", "D", "E"})
        raw.exec(QStringLiteral("UPDATE \"%1\" SET Description = '%1' || rowid").arg(QLatin1String(table)));
    // After the update, A's descriptions read A1 to A16 by rowid and D's read D1 to D16; the
    // expected banks in the damaged-file data rely on these.
    switch (damage) {
    case Damage::NoGroupsTable:
        raw.exec(QStringLiteral("DROP TABLE \"Groups\""));
        break;
    case Damage::GroupsWithoutRow:
        raw.exec(QStringLiteral("DELETE FROM \"Groups\""));
        break;
    case Damage::NoTableC:
        raw.exec(QStringLiteral("DROP TABLE \"C\""));
        break;
    case Damage::FiveRowsInD:
        // Keeps rowids 1 to 5, so D holds D1 to D5 and units 6 to 16 have no row.
        raw.exec(QStringLiteral("DELETE FROM \"D\" WHERE rowid > 5"));
        break;
    case Damage::NoDescriptionColumnInE:
        // Rebuilds E with the same IDs and text but names the column Text, so the table exists
        // while Description does not.
        raw.exec(QStringLiteral("CREATE TABLE \"E2\" (\"ID\" INTEGER, \"Text\" TEXT)"));
        raw.exec(QStringLiteral("INSERT INTO \"E2\" SELECT \"ID\", \"Description\" FROM \"E\""));
        raw.exec(QStringLiteral("DROP TABLE \"E\""));
        raw.exec(QStringLiteral("ALTER TABLE \"E2\" RENAME TO \"E\""));
        break;
    default:
        break;
    }
    return path;
}

void TestTrbDatabase::createStoresFirstValues_data()
{
    addFieldRows();
}

// Checks each column of a fresh file twice: the raw stored value, and the member that the Field
// pointer reaches after loadSettingsRow.
void TestTrbDatabase::createStoresFirstValues()
{
    QFETCH(QString, column);
    QFETCH(Field, field);
    const QString path = makeFresh();

    // A one-element list also shows that Groups holds exactly one row.
    const QStringList stored = RawFile(path).texts(QStringLiteral("SELECT \"%1\" FROM \"Groups\"").arg(column));
    QCOMPARE(stored, QStringList{firstValue(column)});

    TrbDatabase database(path);
    std::optional<SettingsRow> row = database.loadSettingsRow();
    QVERIFY(row);
    QCOMPARE(field(*row), firstValue(column));
}

void TestTrbDatabase::createMakesSixteenUnitsPerHouse()
{
    const QString path = makeFresh();
    // Built beside the path and renamed: nothing else is left in the folder.
    QCOMPARE(QDir(m_env->programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("trb.tbz")});
    RawFile raw(path);
    // create writes exactly one settings row.
    QCOMPARE(raw.column(QStringLiteral("SELECT count(*) FROM \"Groups\"")), QVariantList{1});
    QVariantList ids;
    for (int id = 1; id <= 16; ++id)
        ids << id;
    // The table for house n is the letter 'A' plus n, for example house 2 is "C".
    for (int house = 0; house < TrbDatabase::HouseCount; ++house) {
        const QString table = TrbDatabase::tableName(house);
        QCOMPARE(table, QString(QLatin1Char(char('A' + house))));
        // IDs run from 1 to 16 in rowid order, and every Description starts empty.
        QCOMPARE(raw.column(QStringLiteral("SELECT \"ID\" FROM \"%1\" ORDER BY rowid").arg(table)), ids);
        QCOMPARE(raw.texts(QStringLiteral("SELECT \"Description\" FROM \"%1\"").arg(table)), QStringList(16, QString()));
    }
}

// A null QByteArray means no file is written first; QByteArray("") is empty but not null, so the
// second row does write an empty file.
void TestTrbDatabase::createRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("existing");

    QTest::newRow("existing file is not replaced") << QStringLiteral("trb.tbz") << QByteArray("the user's own database");
    QTest::newRow("existing empty file is not replaced") << QStringLiteral("trb.tbz") << QByteArray("");
    QTest::newRow("folder that does not exist") << QStringLiteral("gone/trb.tbz") << QByteArray();
}

void TestTrbDatabase::createRefuses()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, existing);
    const QString path = m_env->programFolder() + QLatin1Char('/') + name;
    // isNull, not isEmpty, so the empty-file row still gets its file.
    if (!existing.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existing);
    }
    // Snapshot of the folder, compared after create to show nothing was added.
    const QStringList before = QDir(m_env->programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QVERIFY(!TrbDatabase::create(path));

    // The existing content is untouched; with no folder there is no file, and bytesOf gives an
    // empty array.
    QCOMPARE(bytesOf(path), existing.isNull() ? QByteArray() : existing);
    // The file exists afterwards only where the test wrote one.
    QCOMPARE(QFileInfo::exists(path), !existing.isNull());
    // No temporary file is left behind.
    QCOMPARE(QDir(m_env->programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestTrbDatabase::settingsRowRoundTrip_data()
{
    addFieldRows();
}

void TestTrbDatabase::settingsRowRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(Field, field);
    const QString path = makeFresh();
    // Quotes, an ampersand, an apostrophe, a non-ASCII letter and a semicolon make any quoting or
    // encoding slip show up as different stored text.
    const QString value = QStringLiteral("%1 \"quoted\" & 'É' ;").arg(column);

    TrbDatabase database(path);
    std::optional<SettingsRow> row = database.loadSettingsRow();
    QVERIFY(row);
    SettingsRow expected = *row;
    // Writes through the reference the Field returns, changing only that member of the copy.
    field(expected) = value;
    QVERIFY(database.writeSettingsRow(expected));

    // The value lands in its own column, and in no other.
    RawFile raw(path);
    // Every other column must still hold its first value, so a write that lands in the wrong
    // column fails here.
    for (const SettingsRow::Column &other : SettingsRow::columns()) {
        const QString name = QLatin1String(other.name);
        const QStringList stored = raw.texts(QStringLiteral("SELECT \"%1\" FROM \"Groups\"").arg(name));
        QCOMPARE(stored, QStringList{name == column ? value : firstValue(name)});
    }

    // A new TrbDatabase reads the file again, and comparing the whole row shows no other member
    // changed.
    std::optional<SettingsRow> reloaded = TrbDatabase(path).loadSettingsRow();
    QVERIFY(reloaded);
    QCOMPARE(field(*reloaded), value);
    QVERIFY(*reloaded == expected);
}

void TestTrbDatabase::columnTableNamesEveryFieldOnce()
{
    // A column mapped to the wrong member, or two columns to one, shows up
    // as a member reached twice.
    SettingsRow row;
    QSet<QString> names;
    QSet<const QString *> members;
    for (const SettingsRow::Column &column : SettingsRow::columns()) {
        names.insert(QLatin1String(column.name));
        // Collects the address of the member each column reaches, so two columns sharing a member
        // leave fewer than 21 addresses.
        members.insert(&row.field(column));
        // The const and non-const field overloads must reach the same member.
        QCOMPARE(&std::as_const(row).field(column), &row.field(column));
    }
    // 21 columns, 21 distinct names and 21 distinct members mean the mapping is one to one.
    QCOMPARE(SettingsRow::columns().size(), std::size_t(21));
    QCOMPARE(names.size(), 21);
    QCOMPARE(members.size(), 21);
}

void TestTrbDatabase::groupsColumnMissingLeavesFieldEmptyAndUntouched()
{
    const QString path = makeFresh();
    {
        // The block closes the raw connection before TrbDatabase opens the same file.
        RawFile raw(path);
        // Removes one column from Groups; loading must still succeed.
        raw.exec(QStringLiteral("ALTER TABLE \"Groups\" DROP COLUMN \"24name1\""));
    }
    TrbDatabase database(path);
    std::optional<SettingsRow> row = database.loadSettingsRow();
    QVERIFY(row);
    QCOMPARE(row->comPort, QStringLiteral("99"));
    // A column the file lacks loads as an empty string while the others load normally.
    QCOMPARE(row->twentyFourName1, QString());

    // A value for the missing column must not make the write fail; the other columns are still
    // saved, and the missing one stays empty on reload.
    row->twentyFourName1 = QStringLiteral("nowhere to go");
    row->grpName[5] = QStringLiteral("Porch");
    QVERIFY(database.writeSettingsRow(*row));
    const std::optional<SettingsRow> reloaded = database.loadSettingsRow();
    QVERIFY(reloaded);
    QCOMPARE(reloaded->grpName[5], QStringLiteral("Porch"));
    QCOMPARE(reloaded->twentyFourName1, QString());
}

void TestTrbDatabase::descriptionsFoundByPosition_data()
{
    QTest::addColumn<int>("firstUnit");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("units 1 to 8 are rows 1 to 8") << 1 << numbered(QStringLiteral("row"), 1, 8);
    QTest::newRow("units 9 to 16 are rows 9 to 16") << 9 << numbered(QStringLiteral("row"), 9, 16);
}

void TestTrbDatabase::descriptionsFoundByPosition()
{
    QFETCH(int, firstUnit);
    QFETCH(QStringList, expected);
    const QString path = makeFresh();
    {
        // House B with its IDs reversed and two rows sharing an ID.
        RawFile raw(path);
        // House 1 is table B; reversing gives rowid 1 ID 16 and rowid 16 ID 1, while descriptions
        // follow rowid: row1 to row16.
        raw.exec(QStringLiteral("UPDATE \"B\" SET \"ID\" = 17 - rowid, \"Description\" = 'row' || rowid"));
        // With the reversal, ID 3 now sits on rowids 2, 11 and 14, so any lookup by ID would give
        // repeated or reordered text.
        raw.exec(QStringLiteral("UPDATE \"B\" SET \"ID\" = 3 WHERE rowid IN (2, 11)"));
    }

    // Getting rowid order back shows units are found by position, not by ID.
    QCOMPARE(TrbDatabase(path).readDescriptions(1, firstUnit), expected);
}

void TestTrbDatabase::updateFindsUnitByPosition_data()
{
    QTest::addColumn<int>("unit");

    QTest::newRow("first unit") << 1;
    // Unit 2 is rowid 2, whose ID 3 is shared by two other rows.
    QTest::newRow("unit whose ID is shared") << 2;
    // Unit 5 is rowid 5, whose ID is 17 - 5 = 12, another unit's number.
    QTest::newRow("unit whose ID is another unit's number") << 5;
    // Unit 16 is rowid 16, whose ID is 1.
    QTest::newRow("last unit") << 16;
}

void TestTrbDatabase::updateFindsUnitByPosition()
{
    QFETCH(int, unit);
    const QString path = makeFresh();
    {
        RawFile raw(path);
        raw.exec(QStringLiteral("UPDATE \"B\" SET \"ID\" = 17 - rowid, \"Description\" = 'row' || rowid"));
        raw.exec(QStringLiteral("UPDATE \"B\" SET \"ID\" = 3 WHERE rowid IN (2, 11)"));
    }

    TrbDatabase database(path);
    QVERIFY(database.updateDescription(1, unit, QStringLiteral("Hall lamp")));

    QStringList expected = numbered(QStringLiteral("row"), 1, 16);
    // Only the row at position unit - 1 may change; the other fifteen keep their text.
    expected[unit - 1] = QStringLiteral("Hall lamp");
    QCOMPARE(RawFile(path).texts(QStringLiteral("SELECT \"Description\" FROM \"B\" ORDER BY rowid")), expected);
    // The banks starting at units 1 and 9, joined, must give all sixteen rows in order.
    QCOMPARE(database.readDescriptions(1, 1) + database.readDescriptions(1, 9), expected);
}

void TestTrbDatabase::longDescriptionReadCutFileKept()
{
    const QString path = makeFresh();
    const QString longText = QStringLiteral("Twenty-one characters and more");
    {
        RawFile raw(path);
        // House 5 is table F; rowids 3 and 4 get a 30-character text and rowid 5 its first 20
        // characters.
        raw.exec(QStringLiteral("UPDATE \"F\" SET \"Description\" = '%1' WHERE rowid IN (3, 4)").arg(longText));
        raw.exec(QStringLiteral("UPDATE \"F\" SET \"Description\" = '%1' WHERE rowid = 5").arg(longText.left(20)));
    }

    TrbDatabase database(path);
    // Positions 2, 3 and 4 of the first bank are units 3, 4 and 5, all shown cut to 20 characters.
    const QStringList shown = database.readDescriptions(5, 1);
    QCOMPARE(shown.value(2), longText.left(20));
    QCOMPARE(shown.value(3), longText.left(20));
    QCOMPARE(shown.value(4), longText.left(20));

    // Editing unit 4 stores what was typed; unit 3 keeps its full text.
    QVERIFY(database.updateDescription(5, 4, QStringLiteral("Fan")));
    const QStringList stored = RawFile(path).texts(QStringLiteral("SELECT \"Description\" FROM \"F\" ORDER BY rowid"));
    // Reading never wrote the cut text back, so unit 3 keeps all 30 characters.
    QCOMPARE(stored.value(2), longText);
    QCOMPARE(stored.value(3), QStringLiteral("Fan"));
}

void TestTrbDatabase::updateCutsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    QTest::newRow("short text kept") << QStringLiteral("Desk") << QStringLiteral("Desk");
    QTest::newRow("exactly 20 kept") << twenty << twenty;
    QTest::newRow("21 cut to 20") << twenty + QLatin1Char('u') << twenty;
    QTest::newRow("empty clears") << QString() << QString();
    // 19 letters are followed by a character that takes two UTF-16 units; cutting at 20 units
    // would split it, so the whole character goes and 19 letters remain.
    QTest::newRow("pair across the limit not split") << twenty.left(19) + QStringLiteral("\U0001F4A1 lamp")
                                                     << twenty.left(19);
}

void TestTrbDatabase::updateCutsText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const QString path = makeFresh();
    {
        // Every row of table P, house 15, starts as 'old', so an empty typed text visibly clears
        // it.
        RawFile(path).exec(QStringLiteral("UPDATE \"P\" SET \"Description\" = 'old'"));
    }

    TrbDatabase database(path);
    QVERIFY(database.updateDescription(15, 12, typed));
    // Unit 12 is rowid 12.
    QCOMPARE(RawFile(path).texts(QStringLiteral("SELECT \"Description\" FROM \"P\" WHERE rowid = 12")), QStringList{stored});
    // The bank starting at unit 9 holds units 9, 10, 11 and 12, so index 3 is unit 12.
    QCOMPARE(database.readDescriptions(15, 9).value(3), stored);
}

void TestTrbDatabase::argumentsOutOfRange_data()
{
    QTest::addColumn<int>("house");
    QTest::addColumn<int>("unit");

    // Houses 0 to 15 are valid and units 1 to 16; each row steps just outside one bound.
    QTest::newRow("house before A") << -1 << 1;
    QTest::newRow("house after P") << 16 << 1;
    QTest::newRow("unit 0") << 0 << 0;
    QTest::newRow("unit 17") << 0 << 17;
}

void TestTrbDatabase::argumentsOutOfRange()
{
    QFETCH(int, house);
    QFETCH(int, unit);
    const QString path = makeFresh();
    const QByteArray before = bytesOf(path);

    TrbDatabase database(path);
    QVERIFY(!database.updateDescription(house, unit, QStringLiteral("x")));
    // An out-of-range read gives one bank of empty strings, and the file's bytes stay as they
    // were.
    QCOMPARE(database.readDescriptions(house, unit), QStringList(TrbDatabase::UnitsPerBank));
    QCOMPARE(bytesOf(path), before);
}

void TestTrbDatabase::damagedFileIsReadSafelyAndNotWritten_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("hasSettingsRow");
    QTest::addColumn<int>("house");
    QTest::addColumn<QStringList>("firstBank");
    QTest::addColumn<QStringList>("secondBank");
    // Whether that house's unit 16 is beyond what the file holds, so that
    // editing it must fail.
    QTest::addColumn<bool>("unit16Missing");

    // A whole bank of empty strings, expected where nothing can be read.
    const QStringList none = padded({});
    const QStringList a1to8 = numbered(QStringLiteral("A"), 1, 8);
    const QStringList a9to16 = numbered(QStringLiteral("A"), 9, 16);
    // Files that are no database at all: no settings row, empty banks, and unit 16 cannot be
    // edited.
    QTest::newRow("random bytes") << Damage::RandomBytes << false << 0 << none << none << true;
    QTest::newRow("a text file") << Damage::TextFile << false << 0 << none << none << true;
    QTest::newRow("an empty file") << Damage::EmptyFile << false << 0 << none << none << true;
    // Damage to Groups only costs the settings row; house A's descriptions still read A1 to A16.
    QTest::newRow("no table Groups, descriptions still read") << Damage::NoGroupsTable << false << 0 << a1to8 << a9to16 << false;
    QTest::newRow("Groups without its row") << Damage::GroupsWithoutRow << false << 0 << a1to8 << a9to16 << false;
    // House 2 is the missing table C.
    QTest::newRow("no table C") << Damage::NoTableC << true << 2 << none << none << true;
    // House 3 is D: the first bank holds D1 to D5 and then empty strings, the second is empty, and
    // unit 16 has no row.
    QTest::newRow("five rows in D") << Damage::FiveRowsInD << true << 3 << padded(numbered(QStringLiteral("D"), 1, 5))
                                    << none << true;
    // House 4 is E, whose Description column is missing.
    QTest::newRow("no Description column in E") << Damage::NoDescriptionColumnInE << true << 4 << none << none << true;
}

void TestTrbDatabase::damagedFileIsReadSafelyAndNotWritten()
{
    QFETCH(Damage, damage);
    QFETCH(bool, hasSettingsRow);
    QFETCH(int, house);
    QFETCH(QStringList, firstBank);
    QFETCH(QStringList, secondBank);
    QFETCH(bool, unit16Missing);
    const QString path = makeDamaged(damage);
    const QByteArray before = bytesOf(path);

    TrbDatabase database(path);
    const std::optional<SettingsRow> row = database.loadSettingsRow();
    QCOMPARE(row.has_value(), hasSettingsRow);
    // Without a loaded row, writing even a default row must fail.
    if (!hasSettingsRow)
        QVERIFY(!database.writeSettingsRow(SettingsRow{}));
    QCOMPARE(database.readDescriptions(house, 1), firstBank);
    QCOMPARE(database.readDescriptions(house, 9), secondBank);
    if (unit16Missing)
        QVERIFY(!database.updateDescription(house, 16, QStringLiteral("Lamp")));

    // The damaged file stays byte-for-byte the same, and no other file is created beside it.
    QCOMPARE(bytesOf(path), before);
    QCOMPARE(QDir(m_env->programFolder()).entryList(QDir::Files), QStringList{QStringLiteral("trb.tbz")});
}

void TestTrbDatabase::missingPathFailsAndCreatesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");

    QTest::newRow("no file at the path") << QStringLiteral("trb.tbz") << false;
    QTest::newRow("no folder for the path") << QStringLiteral("gone/trb.tbz") << false;
    QTest::newRow("a folder named like the file") << QStringLiteral("trb.tbz") << true;
    // An empty path must not fall back to any file.
    QTest::newRow("empty path") << QString() << false;
}

void TestTrbDatabase::missingPathFailsAndCreatesNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    // An empty name gives an empty path rather than the program folder itself.
    const QString path = name.isEmpty() ? QString() : m_env->programFolder() + QLatin1Char('/') + name;
    if (isFolder)
        QVERIFY(QDir().mkpath(path));
    const QDir::Filters everything = QDir::AllEntries | QDir::NoDotAndDotDot;
    const QStringList before = QDir(m_env->programFolder()).entryList(everything);
    const QString previousFolder = QDir::currentPath();
    // The current folder becomes the program folder, so a file wrongly created from a relative or
    // empty path would appear in the before-and-after listing.
    QDir::setCurrent(m_env->programFolder());

    // Every operation runs before any check, so a failing QVERIFY cannot return early and leave
    // the current folder changed.
    TrbDatabase database(path);
    const bool loaded = database.loadSettingsRow().has_value();
    const bool written = database.writeSettingsRow(SettingsRow{});
    const QStringList descriptions = database.readDescriptions(0, 1);
    const bool updated = database.updateDescription(0, 1, QStringLiteral("Lamp"));
    // Put back before the checks below.
    QDir::setCurrent(previousFolder);

    QVERIFY(!loaded);
    QVERIFY(!written);
    QCOMPARE(descriptions, QStringList(TrbDatabase::UnitsPerBank));
    QVERIFY(!updated);
    // Nothing was created anywhere in the folder.
    QCOMPARE(QDir(m_env->programFolder()).entryList(everything), before);
}

void TestTrbDatabase::fileReplacedBetweenOperationsIsReopened()
{
    // The file is opened for each use, so a database chosen or restored
    // while the program runs is read as it now is.
    const QString path = makeFresh();
    const QString other = makeFresh(QStringLiteral("other.tbz"));
    // The second file differs only in ComPort, which shows which file was read.
    RawFile(other).exec(QStringLiteral("UPDATE \"Groups\" SET \"ComPort\" = '3'"));

    TrbDatabase database(path);
    std::optional<SettingsRow> row = database.loadSettingsRow();
    QVERIFY(row);
    QCOMPARE(row->comPort, QStringLiteral("99"));
    // Swaps the file under the same TrbDatabase between two loads.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    row = database.loadSettingsRow();
    QVERIFY(row);
    QCOMPARE(row->comPort, QStringLiteral("3"));
    QVERIFY(QFile::remove(path));
    // Once the file is gone, loading fails and does not create a new empty file.
    QVERIFY(!database.loadSettingsRow());
    QVERIFY(!QFileInfo::exists(path));
}

void TestTrbDatabase::unusualFileNamesWork_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("spaces") << QStringLiteral("my data/trb.tbz");
    QTest::newRow("hash and question mark") << QStringLiteral("#1?/trb.tbz");
    QTest::newRow("percent escapes") << QStringLiteral("a%20b%/trb.tbz");
    QTest::newRow("non-ASCII") << QStringLiteral("Küche ☼/trb.tbz");
}

void TestTrbDatabase::unusualFileNamesWork()
{
    // The file is named to SQLite as a URI, so the name must survive encoding.
    QFETCH(QString, name);
    // Makes the subfolder part of the name, for example "my data".
    QVERIFY(QDir(m_env->programFolder()).mkpath(QFileInfo(name).path()));
    const QString path = makeFresh(name);

    TrbDatabase database(path);
    // House 0, unit 1 is table A, first row.
    QVERIFY(database.updateDescription(0, 1, QStringLiteral("Lamp")));
    QCOMPARE(database.readDescriptions(0, 1).value(0), QStringLiteral("Lamp"));
    std::optional<SettingsRow> row = database.loadSettingsRow();
    QVERIFY(row);
    row->comPort = QStringLiteral("2");
    QVERIFY(database.writeSettingsRow(*row));
    QCOMPARE(RawFile(path).texts(QStringLiteral("SELECT \"ComPort\" FROM \"Groups\"")), QStringList{QStringLiteral("2")});
    // Only trb.tbz sits in that folder, so nothing was created beside it under an altered name.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("trb.tbz")});
}

QTEST_GUILESS_MAIN(TestTrbDatabase)
#include "test_trbdatabase.moc"
