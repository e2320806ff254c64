/*
 * Tests how the program folder is found, entered and filled. ProgramFolder::path takes TRB_HOME
 * and otherwise falls back to a data folder. TrbFolder::seed copies the shipped sounds and help
 * pages from the :/seed and :/help resources and creates a database only in a new or empty folder.
 * ProgramFolder::installPages updates help pages to a version's shipped copy unless the user has
 * changed them. Each test starts a fresh TestEnvironment, runs seed or installPages once or
 * several times in a row, and compares file contents with the resources or with what the user
 * wrote.
 */
#include "filecontents.h"
#include "fixturefiles.h"
#include "platform/programfolder.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// The pages one version ships, in a folder of their own.
QString shipPages(const TestEnvironment &env, const QString &version, const QByteArray &editorPage)
{
    // Each version gets its own source folder, such as "ship-2", and its manual names the version,
    // so the test can tell which version's page landed.
    const QString pages = env.filePath(QStringLiteral("ship-") + version);
    QDir().mkpath(pages);
    writeFile(pages + QStringLiteral("/trbHelp.html"), "<html>TRB manual " + version.toUtf8() + "</html>");
    writeFile(pages + QStringLiteral("/editorhelp.html"), editorPage);
    return pages;
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathComesFromTrbHomeElseTheUsersDataFolder();
    void firstStartSeedsTheFolder();
    void firstStartCanChooseThePort();
    void laterStartsLeaveTheUsersFilesAlone();
    void folderInUseGetsTheMissingShippedFiles();
    void existingFolderIsSeeded_data();
    void existingFolderIsSeeded();
    void unusableFolderIsReported();
    void helpPagesFollowTheVersion_data();
    void helpPagesFollowTheVersion();
    void upgradeBringsTheNewManual();
    void pageOfAVersionBeforeTheRecordIsOurs();
};

void TestProgramFolder::pathComesFromTrbHomeElseTheUsersDataFolder()
{
    TestEnvironment env;
    // TestEnvironment points TRB_HOME at its program folder; after qunsetenv the path falls back
    // to data/Torlund inside the environment.
    QCOMPARE(ProgramFolder::path(), env.programFolder());
    qunsetenv("TRB_HOME");
    QCOMPARE(ProgramFolder::path(), env.filePath(QStringLiteral("data/Torlund")));
}

void TestProgramFolder::firstStartSeedsTheFolder()
{
    TestEnvironment env;
    // The folder and its parent do not exist yet, so seed has to create the whole chain.
    const QString folder = env.filePath(QStringLiteral("new/deeper"));
    QVERIFY(TrbFolder::seed(folder));

    for (const char *name : {"click.wav", "expand.wav", "rec.wav", "tmrstart.wav", "tick.wav"}) {
        QFile sound(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(sound.size() > 44, name);
        // Owner write permission is checked so the user can later replace or edit each copied
        // file.
        QVERIFY2(sound.permissions().testFlag(QFile::WriteOwner), name);
    }
    for (const char *page : {"trbHelp.html", "editorhelp.html"}) {
        const QString name = QLatin1String(page);
        // A non-empty resource keeps the comparison below from passing on two empty reads.
        QVERIFY(!contents(QStringLiteral(":/help/") + name).isEmpty());
        QCOMPARE(contents(folder + QLatin1Char('/') + name), contents(QStringLiteral(":/help/") + name));
    }
    // A newly seeded folder gets a database whose settings row holds the default port value.
    const auto row = TrbDatabase(folder + QStringLiteral("/trb.tbz")).loadSettingsRow();
    QVERIFY(row);
    QCOMPARE(row->comPort, QStringLiteral("99"));
}

void TestProgramFolder::firstStartCanChooseThePort()
{
    TestEnvironment env;
    // The second argument sets the port only in a database that seed creates itself.
    QVERIFY(TrbFolder::seed(env.programFolder(), QStringLiteral("sim")));
    QCOMPARE(TrbDatabase(env.programFolder() + QStringLiteral("/trb.tbz")).loadSettingsRow()->comPort,
             QStringLiteral("sim"));
    // Only a new folder takes it.
    QVERIFY(TrbFolder::seed(env.programFolder(), QStringLiteral("3")));
    // The folder is in use by now, so the second seed leaves the database and the port stays
    // "sim".
    QCOMPARE(TrbDatabase(env.programFolder() + QStringLiteral("/trb.tbz")).loadSettingsRow()->comPort,
             QStringLiteral("sim"));
}

void TestProgramFolder::laterStartsLeaveTheUsersFilesAlone()
{
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(TrbFolder::seed(folder));
    QFile click(folder + QStringLiteral("/click.wav"));
    QVERIFY(click.open(QIODevice::WriteOnly));
    click.write("mine");
    click.close();
    QVERIFY(QFile::remove(folder + QStringLiteral("/trb.tbz")));

    // The user's four-byte click.wav must survive, and the removed database must not come back.
    QVERIFY(TrbFolder::seed(folder));
    QCOMPARE(QFile(folder + QStringLiteral("/click.wav")).size(), 4);
    QVERIFY2(!QFile::exists(folder + QStringLiteral("/trb.tbz")), "a database the user removed is looked for, not remade");

    QVERIFY(ProgramFolder::enter(folder));
    // canonicalPath is compared because currentPath reports the resolved form of the folder.
    QCOMPARE(QDir::currentPath(), QDir(folder).canonicalPath());
}

void TestProgramFolder::folderInUseGetsTheMissingShippedFiles()
{
    // A folder seeded before the help pages shipped, in use since: a macro,
    // a sound of the user's, a help page the user changed, no database.
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(QDir().mkpath(folder));
    // Writes a file of the user's straight into the folder, as if it were written before this
    // version.
    const auto write = [&folder](const char *name, const QByteArray &text) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("morning.cro", "\"01100000000000000001\"\r\n");
    write("click.wav", "mine");
    write("editorhelp.html", "<html>my notes</html>");

    QVERIFY(TrbFolder::seed(folder));
    const QString trbHelp = folder + QStringLiteral("/trbHelp.html");
    QCOMPARE(contents(trbHelp), contents(QStringLiteral(":/help/trbHelp.html")));
    QVERIFY(QFile::permissions(trbHelp).testFlag(QFile::WriteOwner));
    QCOMPARE(contents(folder + QStringLiteral("/editorhelp.html")), QByteArray("<html>my notes</html>"));
    QCOMPARE(contents(folder + QStringLiteral("/morning.cro")), QByteArray("\"01100000000000000001\"\r\n"));
    QCOMPARE(contents(folder + QStringLiteral("/click.wav")), QByteArray("mine"));
    QCOMPARE(contents(folder + QStringLiteral("/expand.wav")), contents(QStringLiteral(":/seed/expand.wav")));
    // A folder that already holds files is in use, so a missing database is left for the locator
    // to ask about.
    QVERIFY2(!QFile::exists(folder + QStringLiteral("/trb.tbz")), "a lost database is asked about, not remade");

    // A page the user deletes comes back on the next start.
    QVERIFY(QFile::remove(trbHelp));
    // Help pages count as missing shipped files, so a deleted one is copied in again.
    QVERIFY(TrbFolder::seed(folder));
    QCOMPARE(contents(trbHelp), contents(QStringLiteral(":/help/trbHelp.html")));
}

void TestProgramFolder::existingFolderIsSeeded_data()
{
    // usersFiles are written into the folder before seeding; database says whether seed should
    // create trb.tbz.
    QTest::addColumn<QStringList>("usersFiles");
    QTest::addColumn<bool>("database");

    QTest::newRow("empty folder made for TRB: seeded with a database") << QStringList{} << true;
    // Even a hidden file marks the folder as in use, so no database is made.
    QTest::newRow("only a hidden file: in use, no database made") << QStringList{QStringLiteral(".directory")} << false;
    QTest::newRow("the user's own sound and text of shipped names: kept")
        << QStringList{QStringLiteral("click.wav"), QStringLiteral("agree.txt"), QStringLiteral("tmrh")} << false;
    QTest::newRow("the user's own trb.tbz of the shipped name: kept")
        << QStringList{QStringLiteral("trb.tbz")} << false;
}

void TestProgramFolder::existingFolderIsSeeded()
{
    QFETCH(QStringList, usersFiles);
    QFETCH(bool, database);
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : std::as_const(usersFiles))
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, "mine: " + name.toUtf8()));

    QVERIFY(TrbFolder::seed(folder, QStringLiteral("sim")));

    // Every shipped file, sound or help page, must hold the user's bytes when the row wrote that
    // name, and the resource's bytes otherwise.
    for (const QString &resources : {QStringLiteral(":/seed"), QStringLiteral(":/help")}) {
        for (const QString &name : QDir(resources).entryList(QDir::Files)) {
            const QByteArray expected =
                usersFiles.contains(name) ? "mine: " + name.toUtf8() : contents(resources + QLatin1Char('/') + name);
            QVERIFY2(contents(folder + QLatin1Char('/') + name) == expected, qPrintable(name));
        }
    }
    const QString databasePath = folder + QStringLiteral("/trb.tbz");
    if (usersFiles.contains(QStringLiteral("trb.tbz")))
        QCOMPARE(contents(databasePath), QByteArray("mine: trb.tbz"));
    else
        QCOMPARE(QFile::exists(databasePath), database);
    if (database)
        QCOMPARE(TrbDatabase(databasePath).loadSettingsRow()->comPort, QStringLiteral("sim"));
}

void TestProgramFolder::unusableFolderIsReported()
{
    TestEnvironment env;
    QFile blocker(env.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path beneath a regular file cannot be created, so seed must return false.
    QVERIFY(!TrbFolder::seed(blocker.fileName() + QStringLiteral("/home")));
}

void TestProgramFolder::helpPagesFollowTheVersion_data()
{
    // What the user does to trbHelp.html after version 1 put it there, and
    // what the folder holds after versions 2 and 3 started.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray newest("<html>TRB manual 3</html>");
    QTest::newRow("our page, untouched: the newest version's") << QStringLiteral("none") << newest;
    QTest::newRow("a page the user deleted: the newest version's") << QStringLiteral("delete") << newest;
    QTest::newRow("a page the user edited: kept through both upgrades")
        << QStringLiteral("edit") << QByteArray("<html>my notes</html>");
    // An emptied page counts as a user's change, so later versions leave it empty.
    QTest::newRow("a page the user emptied: kept") << QStringLiteral("empty") << QByteArray();
}

void TestProgramFolder::helpPagesFollowTheVersion()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, expected);
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(QDir().mkpath(folder));
    const QString page = folder + QStringLiteral("/trbHelp.html");
    // installPages copies a version's pages from a source folder into the program folder and keeps
    // a record of them.
    ProgramFolder::installPages(shipPages(env, QStringLiteral("1"), "<html>editor</html>"), folder);
    QCOMPARE(contents(page), QByteArray("<html>TRB manual 1</html>"));
    if (change == QLatin1String("delete"))
        QVERIFY(QFile::remove(page));
    else if (change == QLatin1String("edit"))
        QVERIFY(writeFile(page, "<html>my notes</html>"));
    else if (change == QLatin1String("empty"))
        QVERIFY(writeFile(page, QByteArray()));

    // Two upgrades in a row: a page still matching what the last version installed follows each of
    // them, while a changed page stays.
    ProgramFolder::installPages(shipPages(env, QStringLiteral("2"), "<html>editor</html>"), folder);
    ProgramFolder::installPages(shipPages(env, QStringLiteral("3"), "<html>editor</html>"), folder);
    QCOMPARE(contents(page), expected);
    QVERIFY(QFile::permissions(page).testFlag(QFile::WriteOwner));
}

void TestProgramFolder::upgradeBringsTheNewManual()
{
    // An older version's pages; the user has since edited the editor's.
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(QDir().mkpath(folder));
    ProgramFolder::installPages(shipPages(env, QStringLiteral("0.9"), "<html>old editor</html>"), folder);
    QVERIFY(writeFile(folder + QStringLiteral("/editorhelp.html"), "<html>old editor, my notes</html>"));

    // The manual still matches what 0.9 installed, so seed replaces it with the resource copy; the
    // edited editor page is kept.
    QVERIFY(TrbFolder::seed(folder));
    QCOMPARE(contents(folder + QStringLiteral("/trbHelp.html")), contents(QStringLiteral(":/help/trbHelp.html")));
    QCOMPARE(contents(folder + QStringLiteral("/editorhelp.html")), QByteArray("<html>old editor, my notes</html>"));
}

void TestProgramFolder::pageOfAVersionBeforeTheRecordIsOurs()
{
    // Versions before the record copied their pages in without noting them.
    QProcess git;
    // Reads a page as shipped in an earlier revision of the sources, from a time when no record of
    // installed pages was kept.
    git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(TORLUND_SOURCE_DIR), QStringLiteral("show"),
                                      QStringLiteral("2378383:data/help/trbHelp.html")});
    // Without git or the repository at hand, the earlier page cannot be obtained, so the test
    // skips.
    if (!git.waitForFinished() || git.exitCode() != 0)
        QSKIP("the sources' history is not at hand");
    const QByteArray earlierPage = git.readAllStandardOutput();
    // An unchanged page would pass whether or not seed recognised it, so the test proves nothing
    // and skips.
    if (earlierPage == contents(QStringLiteral(":/help/trbHelp.html")))
        QSKIP("the page has not changed since");
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + QStringLiteral("/trbHelp.html"), earlierPage));

    // With no record at all, seed must still recognise the earlier shipped page and replace it
    // with the current one.
    QVERIFY(TrbFolder::seed(folder));
    QCOMPARE(contents(folder + QStringLiteral("/trbHelp.html")), contents(QStringLiteral(":/help/trbHelp.html")));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
