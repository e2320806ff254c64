/*
 * Tests locateDatabase, which settles on a database file from the path kept in the settings store
 * or from the program folder, and asks a DatabasePrompt when neither gives a readable database.
 * Each test builds a Fixture holding a TestEnvironment's program folder, a second folder and a
 * MemorySettingsStore. It lays down files, may write SettingKeys::DatabasePath, and then calls
 * locateDatabase with a FakePrompt that replays scripted answers and records every question. The
 * checks cover the returned path and notice, the number of questions and the file each one named,
 * the path written back to the store, and that damaged files keep their bytes or are renamed
 * aside, never overwritten.
 */
#include "filecontents.h"
#include "fixturefiles.h"
#include "memorysettingsstore.h"
#include "store/databaselocator.h"
#include "store/trbdatabase.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Answers the database questions as a user would, in turn, and declines once
// its answers are used up; keeps every question.
class FakePrompt final : public DatabasePrompt
{
public:
    explicit FakePrompt(QList<DatabaseAnswer> answers = {})
        : m_answers(std::move(answers))
    {
    }
    // An empty path scripts no answer, so a row with no answer gets a prompt that declines; any
    // other path becomes a single UseFile answer for that file.
    explicit FakePrompt(const QString &chosen)
        : FakePrompt(chosen.isEmpty() ? QList<DatabaseAnswer>{}
                                      : QList<DatabaseAnswer>{{DatabaseAnswer::Choice::UseFile, chosen}})
    {
    }

    DatabaseAnswer askAboutDatabase(const DatabaseQuestion &question) override
    {
        // The question is recorded before answering, so tests can check both how often the prompt
        // was asked and which file and problem each question named.
        m_questions.append(question);
        // takeFirst removes the answer, so a second question gets the next scripted one; once the
        // list is empty a default DatabaseAnswer is returned.
        return m_answers.isEmpty() ? DatabaseAnswer{} : m_answers.takeFirst();
    }
    int asked() const { return int(m_questions.size()); }
    const QList<DatabaseQuestion> &questions() const { return m_questions; }

private:
    QList<DatabaseAnswer> m_answers;
    QList<DatabaseQuestion> m_questions;
};

// Marks a row in which the settings key is never written, which differs from an empty QString that
// is written as an empty value.
const QString kMissing = QStringLiteral("<no key>");

// A program folder and a second folder elsewhere; "<home>" and "<other>" in
// a test row stand for them.
class Fixture
{
public:
    // The folders exist from the start, so writeFile can put a file straight into them without a
    // mkpath of its own.
    Fixture()
    {
        QDir().mkpath(home());
        QDir().mkpath(other());
    }

    QString home() const { return env.programFolder(); }
    QString homeFile() const { return home() + QStringLiteral("/trb.tbz"); }
    QString other() const { return env.filePath(QStringLiteral("elsewhere")); }
    // Placeholders let rows name paths before the temporary folders exist: "<other>/found/trb.tbz"
    // becomes other() + "/found/trb.tbz". An empty string stays empty, so an empty answer or
    // expectation still means none.
    QString expand(QString text) const
    {
        return text.replace(QLatin1String("<home>"), home()).replace(QLatin1String("<other>"), other());
    }
    // A folder for a name ending in "/", a working database for one ending in
    // "tbz", an empty file for any other.
    void touch(const QString &path) const
    {
        // A trailing slash makes a folder, which lets a row check that a directory named trb.tbz
        // is not taken for the database.
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            return;
        }
        QDir().mkpath(QFileInfo(path).path());
        // Names ending in "tbz" get a real database so the locator accepts them; endsWith is
        // case-sensitive here, so "TRB.TBZ" gets an empty file. A failed setup ends the run with
        // qFatal, so no test can pass on a file that is missing.
        if (path.endsWith(QLatin1String("tbz"))) {
            if (!TrbDatabase::create(path))
                qFatal("cannot create %s", qPrintable(path));
            return;
        }
        // Opening for writing creates the empty file, which is closed when file leaves scope.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(path));
    }

    TestEnvironment env;
    MemorySettingsStore store;
};

// Files named trb.tbz that hold no settings row TRB could read.
bool writeUnreadable(const QString &kind, const QString &path)
{
    // Kinds other than these three plain-file cases fall through to the SQLite branch below.
    if (kind == u"random bytes")
        return writeFile(path, damagedFileBytes());
    if (kind == u"empty file")
        return writeFile(path, QByteArray());
    if (kind == u"text file")
        return writeFile(path, "ComPort=1\n");
    // An SQLite file, but not ours: no Groups, or Groups without its row.
    const QString connection = QStringLiteral("fixture");
    // The QSqlDatabase and query live in an inner block so they are destroyed before
    // removeDatabase, which expects that nothing still refers to the connection.
    bool written = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        QSqlQuery query(database);
        // The short circuit skips the second CREATE only for "no Groups table"; any other kind,
        // such as "Groups without a row", gets an empty Groups table.
        written = database.open() && query.exec(QStringLiteral("CREATE TABLE A (ID INTEGER, Description TEXT)"))
            && (kind == u"no Groups table" || query.exec(QStringLiteral("CREATE TABLE Groups (ComPort TEXT)")));
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}

} // namespace

class TestDatabaseLocator : public QObject
{
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
    void declinedPathIsRetriedInProgramFolderNextStart();
    void unreadableDatabaseIsReportedAndKept_data();
    void unreadableDatabaseIsReportedAndKept();
    void chosenFileIsCheckedToo();
    void freshDatabase_data();
    void freshDatabase();
    void freshDatabaseThatCannotBeMadeIsReported();
    void associationWantedOnlyForExactYes_data();
    void associationWantedOnlyForExactYes();
};

// storedPath is written to the store unless it is kMissing; existing lists files to touch; answer
// is the file the prompt picks, empty to decline; expected is the path both returned and stored,
// empty for none.
void TestDatabaseLocator::locate_data()
{
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("expected");

    const QString home = QStringLiteral("<home>/trb.tbz");
    const QString other = QStringLiteral("<other>/trb.tbz");
    QTest::newRow("no key: program folder's file") << kMissing << QStringList{home} << QString() << false << home;
    QTest::newRow("empty key: program folder's file") << QString() << QStringList{home} << QString() << false << home;
    QTest::newRow("stored file kept") << other << QStringList{home, other} << QString() << false << other;
    // The file exists, but the suffix check alone rejects it, so the locator falls back to the
    // program folder's file without asking.
    QTest::newRow("stored path not ending tbz ignored")
        << QStringLiteral("<other>/trb.tbz.bak") << QStringList{home, QStringLiteral("<other>/trb.tbz.bak")} << QString()
        << false << home;
    QTest::newRow("ending TBZ in capitals ignored")
        << QStringLiteral("<other>/TRB.TBZ") << QStringList{home, QStringLiteral("<other>/TRB.TBZ")} << QString() << false
        << home;
    QTest::newRow("any name ending tbz taken") << QStringLiteral("<other>/copy.tbz")
                                               << QStringList{home, QStringLiteral("<other>/copy.tbz")} << QString()
                                               << false << QStringLiteral("<other>/copy.tbz");
    // The program folder holds a file, yet the user is asked, and declining yields no path: a
    // stored file that has vanished is not silently swapped for the program folder's.
    QTest::newRow("stored file gone, user declines") << other << QStringList{home} << QString() << true << QString();
    QTest::newRow("stored file gone, user chooses one")
        << other << QStringList{QStringLiteral("<other>/found/trb.tbz")} << QStringLiteral("<other>/found/trb.tbz")
        << true << QStringLiteral("<other>/found/trb.tbz");
    QTest::newRow("program folder without file asks") << kMissing << QStringList{} << QString() << true << QString();
    // The touch of a trailing-slash path makes a directory, so the existence check must require a
    // regular file.
    QTest::newRow("a folder named trb.tbz is no file") << kMissing << QStringList{QStringLiteral("<home>/trb.tbz/")}
                                                       << QString() << true << QString();
}

void TestDatabaseLocator::locate()
{
    QFETCH(QString, storedPath);
    QFETCH(QStringList, existing);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(QString, expected);
    Fixture fixture;
    for (const QString &path : std::as_const(existing))
        fixture.touch(fixture.expand(path));
    // An empty storedPath is written as an empty value, unlike kMissing, which leaves the key
    // absent.
    if (storedPath != kMissing)
        SettingKeys::DatabasePath.write(fixture.store, fixture.expand(storedPath));
    FakePrompt prompt(fixture.expand(answer));

    const DatabaseLocation location = locateDatabase(fixture.store, fixture.home(), prompt);

    QCOMPARE(prompt.asked(), asked ? 1 : 0);
    QCOMPARE(location.path, fixture.expand(expected));
    // Every outcome, a decline included, writes Database16/Path. Reading it with kMissing as the
    // default keeps an absent key from passing as an empty one.
    QVERIFY(fixture.store.contains(QStringLiteral("Database16"), QStringLiteral("Path")));
    QCOMPARE(fixture.store.read(QStringLiteral("Database16"), QStringLiteral("Path"), kMissing), fixture.expand(expected));
}

void TestDatabaseLocator::declinedPathIsRetriedInProgramFolderNextStart()
{
    Fixture fixture;
    const QString homeFile = fixture.home() + QStringLiteral("/trb.tbz");
    SettingKeys::DatabasePath.write(fixture.store, fixture.other() + QStringLiteral("/trb.tbz"));
    FakePrompt declining;
    // Declining stores an empty path, so on the next start the vanished file is forgotten and the
    // program folder is tried first.
    QCOMPARE(locateDatabase(fixture.store, fixture.home(), declining).path, QString());

    fixture.touch(homeFile);
    // The scripted answer would point nowhere useful, so asked() == 0 shows that the program
    // folder's file was taken without a question.
    FakePrompt unused{QStringLiteral("/never/used/trb.tbz")};
    QCOMPARE(locateDatabase(fixture.store, fixture.home(), unused).path, homeFile);
    QCOMPARE(unused.asked(), 0);
    QCOMPARE(SettingKeys::DatabasePath.read(fixture.store), homeFile);
}

void TestDatabaseLocator::unreadableDatabaseIsReportedAndKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // reason is a piece of text the problem message must contain for that kind of file.
    QTest::newRow("4 KB of random bytes") << QStringLiteral("random bytes") << QStringLiteral("not a database");
    QTest::newRow("a text file") << QStringLiteral("text file") << QStringLiteral("not a database");
    QTest::newRow("an empty file") << QStringLiteral("empty file") << QStringLiteral("Groups");
    QTest::newRow("another program's database") << QStringLiteral("no Groups table") << QStringLiteral("Groups");
    QTest::newRow("Groups without its row") << QStringLiteral("Groups without a row") << QStringLiteral("no settings row");
}

// When the user only declines, the unreadable file must be reported by path and reason, no path
// may be returned or stored, and the file and folder must stay as they were.
void TestDatabaseLocator::unreadableDatabaseIsReportedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Fixture fixture;
    QVERIFY(writeUnreadable(kind, fixture.homeFile()));
    const QByteArray before = contents(fixture.homeFile());
    FakePrompt declining;

    const DatabaseLocation location = locateDatabase(fixture.store, fixture.home(), declining);

    QCOMPARE(declining.asked(), 1);
    const DatabaseQuestion question = declining.questions().constFirst();
    QCOMPARE(question.path, fixture.homeFile());
    QVERIFY2(question.problem.contains(fixture.homeFile()), qPrintable(question.problem));
    QVERIFY2(question.problem.contains(reason), qPrintable(question.problem));
    QCOMPARE(location.path, QString());
    QCOMPARE(SettingKeys::DatabasePath.read(fixture.store), QString());
    QCOMPARE(contents(fixture.homeFile()), before);
    // Only trb.tbz may be in the folder: declining leaves no renamed copy or other file beside it.
    QCOMPARE(QDir(fixture.home()).entryList(QDir::Files), QStringList{QStringLiteral("trb.tbz")});
}

// The first question concerns the program folder, which has no file. The chosen damaged file is
// then checked and asked about in turn, and only the second choice, a working database, is
// returned and stored.
void TestDatabaseLocator::chosenFileIsCheckedToo()
{
    Fixture fixture;
    const QString damaged = fixture.other() + QStringLiteral("/old/trb.tbz");
    const QString good = fixture.other() + QStringLiteral("/good/trb.tbz");
    QDir().mkpath(QFileInfo(damaged).path());
    QVERIFY(writeFile(damaged, damagedFileBytes()));
    fixture.touch(good);
    FakePrompt prompt({{DatabaseAnswer::Choice::UseFile, damaged}, {DatabaseAnswer::Choice::UseFile, good}});

    const DatabaseLocation location = locateDatabase(fixture.store, fixture.home(), prompt);

    QCOMPARE(prompt.asked(), 2);
    QCOMPARE(prompt.questions().at(0).path, fixture.homeFile());
    QCOMPARE(prompt.questions().at(1).path, damaged);
    QCOMPARE(location.path, good);
    QCOMPARE(SettingKeys::DatabasePath.read(fixture.store), good);
}

// damaged lists files filled with damaged bytes before the run; keptAs is where the first of them
// should end up, empty when nothing needs setting aside.
void TestDatabaseLocator::freshDatabase_data()
{
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<QStringList>("damaged");
    QTest::addColumn<QString>("keptAs");

    QTest::newRow("lost from the program folder") << kMissing << QStringList{} << QString();
    QTest::newRow("lost from elsewhere: made in the program folder")
        << QStringLiteral("<other>/trb.tbz") << QStringList{} << QString();
    QTest::newRow("damaged: renamed aside, bytes kept")
        << kMissing << QStringList{QStringLiteral("<home>/trb.tbz")} << QStringLiteral("<home>/trb.tbz.damaged");
    // The ".damaged" name is already taken, so the next free name, ending "-2", is used.
    QTest::newRow("damaged again: the earlier one is not replaced")
        << kMissing << QStringList{QStringLiteral("<home>/trb.tbz"), QStringLiteral("<home>/trb.tbz.damaged")}
        << QStringLiteral("<home>/trb.tbz.damaged-2");
}

void TestDatabaseLocator::freshDatabase()
{
    QFETCH(QString, storedPath);
    QFETCH(QStringList, damaged);
    QFETCH(QString, keptAs);
    Fixture fixture;
    if (storedPath != kMissing)
        SettingKeys::DatabasePath.write(fixture.store, fixture.expand(storedPath));
    // Each damaged file gets its own first byte, 0 for the first and 1 for the second, so the test
    // can tell whose bytes ended up where.
    QByteArray bytes = damagedFileBytes();
    QList<QByteArray> before;
    for (const QString &path : std::as_const(damaged)) {
        bytes[0] = char(before.size());
        QVERIFY(writeFile(fixture.expand(path), bytes));
        before.append(bytes);
    }
    // A single MakeFresh answer: the one question is answered by asking for a new database.
    FakePrompt fresh({{DatabaseAnswer::Choice::MakeFresh}});

    const DatabaseLocation location = locateDatabase(fixture.store, fixture.home(), fresh);

    QCOMPARE(fresh.asked(), 1);
    QCOMPARE(location.path, fixture.homeFile());
    // The new database must have a readable settings row with the port value a freshly made
    // database holds.
    const std::optional<SettingsRow> row = TrbDatabase(location.path).loadSettingsRow();
    QVERIFY(row);
    QCOMPARE(row->comPort, QStringLiteral("99"));
    // With no damaged file nothing was renamed, so the notice must be empty.
    if (keptAs.isEmpty()) {
        QCOMPARE(location.notice, QString());
    } else {
        const QString kept = fixture.expand(keptAs);
        QCOMPARE(contents(kept), before.constFirst());
        QVERIFY2(location.notice.contains(kept), qPrintable(location.notice));
        // Files already set aside stay as they are.
        for (qsizetype i = 1; i < damaged.size(); ++i)
            QCOMPARE(contents(fixture.expand(damaged.at(i))), before.at(i));
    }

    // The next start finds it and asks nothing.
    FakePrompt unused;
    // The stored path now names the fresh file, so a second call returns it without asking.
    QCOMPARE(locateDatabase(fixture.store, fixture.home(), unused).path, fixture.homeFile());
    QCOMPARE(unused.asked(), 0);
}

// The program folder is made read-only after the damaged file is written, so MakeFresh can neither
// rename it aside nor create a new file. The locator must then return no path, name the file in
// its notice and leave its bytes unchanged.
void TestDatabaseLocator::freshDatabaseThatCannotBeMadeIsReported()
{
    Fixture fixture;
    QVERIFY(writeFile(fixture.homeFile(), damagedFileBytes()));
    QVERIFY(QFile::setPermissions(fixture.home(), QFile::ReadOwner | QFile::ExeOwner));
    // The guard restores write permission on every exit, failures and QSKIP included, so the
    // environment can clean up the folder.
    const auto restore = qScopeGuard(
        [&] { QFile::setPermissions(fixture.home(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    // For some users, such as root, mode bits do not stop writes, so the failure cannot be
    // provoked and the test skips.
    if (QFileInfo(fixture.home()).isWritable())
        QSKIP("folder permissions do not bind this user");
    FakePrompt fresh({{DatabaseAnswer::Choice::MakeFresh}});

    const DatabaseLocation location = locateDatabase(fixture.store, fixture.home(), fresh);

    QCOMPARE(location.path, QString());
    QVERIFY2(location.notice.contains(fixture.homeFile()), qPrintable(location.notice));
    QCOMPARE(contents(fixture.homeFile()), damagedFileBytes());
}

// Only the exact string "Yes" counts; case, trailing spaces, empty and absent values all mean no
// association is wanted.
void TestDatabaseLocator::associationWantedOnlyForExactYes_data()
{
    QTest::addColumn<QString>("doSet");
    QTest::addColumn<bool>("wanted");

    QTest::newRow("Yes") << QStringLiteral("Yes") << true;
    QTest::newRow("yes in lower case") << QStringLiteral("yes") << false;
    QTest::newRow("YES in capitals") << QStringLiteral("YES") << false;
    QTest::newRow("NO after removal") << QStringLiteral("NO") << false;
    QTest::newRow("Yes with a trailing space") << QStringLiteral("Yes ") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("missing") << kMissing << false;
}

void TestDatabaseLocator::associationWantedOnlyForExactYes()
{
    QFETCH(QString, doSet);
    QFETCH(bool, wanted);
    Fixture fixture;
    fixture.touch(fixture.home() + QStringLiteral("/trb.tbz"));
    if (doSet != kMissing)
        fixture.store.write(QStringLiteral("macro"), QStringLiteral("doset"), doSet);
    FakePrompt prompt;

    // The program folder's file works, so the prompt is never consulted and only the association
    // flag is under test.
    QCOMPARE(locateDatabase(fixture.store, fixture.home(), prompt).associationWanted, wanted);
    // Reading the wish never stores it.
    QCOMPARE(fixture.store.contains(QStringLiteral("Macro"), QStringLiteral("DoSet")), doSet != kMissing);
}

QTEST_GUILESS_MAIN(TestDatabaseLocator)
#include "test_databaselocator.moc"
