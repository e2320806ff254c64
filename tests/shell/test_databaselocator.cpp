/*
 * Tests locateDatabase, which picks the database file from the stored path setting, from the
 * program folder or by asking, and then writes its result back to the settings store. Each row
 * creates files under a temporary Fixture, may store a path, and gives FakePrompt the user's
 * answer; the prompt counts how often it is asked. As the rows show, a stored path ending in
 * lower-case ".tbz" that names an existing file is used; if that file is gone, the user is asked.
 * With no usable stored path, an existing program-folder trb.tbz is used, and if there is none the
 * user is asked. The result, empty included, is stored under Database16/Path. associationWanted is
 * true only when macro/doset holds exactly "Yes".
 */
#include "databaselocator.h"
#include "memorysettingsstore.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Answers the database question as a user would, and counts the questions.
class FakePrompt final : public DatabasePrompt
{
public:
    explicit FakePrompt(QString answer)
        : m_answer(std::move(answer))
    {
    }

    // Returns the same answer every time; an empty answer is how a decline is written.
    QString askForDatabase() override
    {
        ++m_asked;
        return m_answer;
    }
    int asked() const { return m_asked; }

private:
    QString m_answer;
    int m_asked = 0;
};

// A row marker meaning "write no key at all", which differs from an empty string, because an empty
// string is written as an empty value.
const QString kMissing = QStringLiteral("<no key>");

// A program folder and a second folder elsewhere; "<home>" and "<other>" in
// a test row stand for them.
class Fixture
{
public:
    // Both folders are created so that touch can put files into them and expanded paths point at
    // real directories.
    Fixture()
    {
        QDir().mkpath(home());
        QDir().mkpath(other());
    }

    QString home() const { return env.programFolder(); }
    QString other() const { return env.filePath(QStringLiteral("elsewhere")); }
    // Expands placeholders so rows can be written without knowing the temporary paths; for
    // example, "<other>/copy.tbz" becomes other() + "/copy.tbz".
    QString expand(QString text) const
    {
        return text.replace(QLatin1String("<home>"), home()).replace(QLatin1String("<other>"), other());
    }
    void touch(const QString &path) const
    {
        // A trailing slash makes a directory instead of a file; the row with a folder named
        // trb.tbz uses this.
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            return;
        }
        QFile file(path);
        // A file that cannot be created aborts the whole run, because the test rows would mean
        // nothing without it.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(path));
    }

    TestEnvironment env;
    MemorySettingsStore store;
};

} // namespace

class TestDatabaseLocator : public QObject
{
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
    void declinedPathIsRetriedInProgramFolderNextStart();
    void associationWantedOnlyForExactYes_data();
    void associationWantedOnlyForExactYes();
};

void TestDatabaseLocator::locate_data()
{
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("expected");

    // Placeholders here are expanded in locate, so the same row text works for every temporary
    // folder.
    const QString home = QStringLiteral("<home>/trb.tbz");
    const QString other = QStringLiteral("<other>/trb.tbz");
    QTest::newRow("no key: program folder's file") << kMissing << QStringList{home} << QString() << false << home;
    QTest::newRow("empty key: program folder's file") << QString() << QStringList{home} << QString() << false << home;
    // When both files exist, an existing stored file wins over the program folder's.
    QTest::newRow("stored file kept") << other << QStringList{home, other} << QString() << false << other;
    QTest::newRow("stored path not ending tbz ignored")
        << QStringLiteral("<other>/trb.tbz.bak") << QStringList{home, QStringLiteral("<other>/trb.tbz.bak")} << QString()
        << false << home;
    // The ending check is case-sensitive: a stored ".TBZ" path is ignored even though the file
    // exists.
    QTest::newRow("ending TBZ in capitals ignored")
        << QStringLiteral("<other>/TRB.TBZ") << QStringList{home, QStringLiteral("<other>/TRB.TBZ")} << QString() << false
        << home;
    QTest::newRow("any name ending tbz taken") << QStringLiteral("<other>/copy.tbz")
                                               << QStringList{home, QStringLiteral("<other>/copy.tbz")} << QString()
                                               << false << QStringLiteral("<other>/copy.tbz");
    // A stored path that ends in tbz but whose file is gone leads to the question even though the
    // program folder has a trb.tbz; declining gives an empty path.
    QTest::newRow("stored file gone, user declines") << other << QStringList{home} << QString() << true << QString();
    QTest::newRow("stored file gone, user chooses one")
        << other << QStringList{} << QStringLiteral("<other>/found/trb.tbz") << true << QStringLiteral("<other>/found/trb.tbz");
    QTest::newRow("program folder without file asks") << kMissing << QStringList{} << QString() << true << QString();
    // A directory named trb.tbz does not count as the database, so the user is asked.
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
    // For kMissing rows nothing is written, so locateDatabase sees no key at all.
    if (storedPath != kMissing)
        SettingKeys::DatabasePath.write(fixture.store, fixture.expand(storedPath));
    FakePrompt prompt(fixture.expand(answer));

    const DatabaseLocation location = locateDatabase(fixture.store, fixture.home(), prompt);

    QCOMPARE(prompt.asked(), asked ? 1 : 0);
    QCOMPARE(location.path, fixture.expand(expected));
    // The Path key is always written, even when the result is empty.
    QVERIFY(fixture.store.contains(QStringLiteral("Database16"), QStringLiteral("Path")));
    QCOMPARE(fixture.store.read(QStringLiteral("Database16"), QStringLiteral("Path"), kMissing), fixture.expand(expected));
}

void TestDatabaseLocator::declinedPathIsRetriedInProgramFolderNextStart()
{
    // First start: the stored file is missing and the user declines, so an empty path is stored.
    Fixture fixture;
    const QString homeFile = fixture.home() + QStringLiteral("/trb.tbz");
    SettingKeys::DatabasePath.write(fixture.store, fixture.other() + QStringLiteral("/trb.tbz"));
    FakePrompt declining{QString()};
    QCOMPARE(locateDatabase(fixture.store, fixture.home(), declining).path, QString());

    fixture.touch(homeFile);
    // If this prompt were asked, its answer would show up in the result, so asked() staying 0
    // proves the program folder was tried first.
    FakePrompt unused{QStringLiteral("/never/used/trb.tbz")};
    QCOMPARE(locateDatabase(fixture.store, fixture.home(), unused).path, homeFile);
    QCOMPARE(unused.asked(), 0);
    QCOMPARE(SettingKeys::DatabasePath.read(fixture.store), homeFile);
}

void TestDatabaseLocator::associationWantedOnlyForExactYes_data()
{
    QTest::addColumn<QString>("doSet");
    QTest::addColumn<bool>("wanted");

    // Only the exact spelling "Yes" counts; other cases, trailing spaces, empty and missing all
    // give false.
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
    // Written in lower case and later checked in mixed case, so the store matches section and key
    // names regardless of case.
    if (doSet != kMissing)
        fixture.store.write(QStringLiteral("macro"), QStringLiteral("doset"), doSet);
    FakePrompt prompt{QString()};

    QCOMPARE(locateDatabase(fixture.store, fixture.home(), prompt).associationWanted, wanted);
    // Reading the wish never stores it.
    QCOMPARE(fixture.store.contains(QStringLiteral("Macro"), QStringLiteral("DoSet")), doSet != kMissing);
}

QTEST_GUILESS_MAIN(TestDatabaseLocator)
#include "test_databaselocator.moc"
