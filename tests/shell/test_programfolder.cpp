/*
 * Checks ProgramFolder's static calls against a scratch TestEnvironment: path() picks the program
 * folder, seed() fills a folder on first start, and enter() makes it the working folder. The tests
 * show that seed() creates missing parent folders, writes five owner-writable sound files and a
 * settings database, and takes an optional port only when it creates that database. On later
 * starts it leaves the user's files alone, including files the user deleted. A false return from
 * seed() means the folder cannot be made.
 */
#include "programfolder.h"
#include "testenvironment.h"
#include "trbdatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestProgramFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathComesFromTrbHomeElseTheUsersDataFolder();
    void firstStartSeedsTheFolder();
    void firstStartCanChooseThePort();
    void laterStartsLeaveTheUsersFilesAlone();
    void unusableFolderIsReported();
};

void TestProgramFolder::pathComesFromTrbHomeElseTheUsersDataFolder()
{
    TestEnvironment env;
    // TestEnvironment sets TRB_HOME, so path() first returns that folder; once the variable is
    // unset it falls back to a subfolder of the environment's data folder.
    QCOMPARE(ProgramFolder::path(), env.programFolder());
    qunsetenv("TRB_HOME");
    QCOMPARE(ProgramFolder::path(), env.filePath(QStringLiteral("data/Torlund")));
}

void TestProgramFolder::firstStartSeedsTheFolder()
{
    TestEnvironment env;
    // This path is two levels below anything that exists, so seed() must also create the parent
    // folders.
    const QString folder = env.filePath(QStringLiteral("new/deeper"));
    QVERIFY(ProgramFolder::seed(folder));

    for (const char *name : {"click.wav", "expand.wav", "rec.wav", "tmrstart.wav", "tick.wav"}) {
        QFile sound(folder + QLatin1Char('/') + QLatin1String(name));
        // Each copy must be larger than 44 bytes, the size of a canonical WAV header, so an empty
        // or header-only file fails.
        QVERIFY2(sound.size() > 44, name);
        // The owner must be able to write each copy so the user can later replace it.
        QVERIFY2(sound.permissions().testFlag(QFile::WriteOwner), name);
    }
    const auto row = TrbDatabase(folder + QStringLiteral("/trb.tbz")).loadSettingsRow();
    QVERIFY(row);
    // With no port argument, seed() writes its own default into the new settings row.
    QCOMPARE(row->comPort, QStringLiteral("99"));
}

void TestProgramFolder::firstStartCanChooseThePort()
{
    TestEnvironment env;
    QVERIFY(ProgramFolder::seed(env.programFolder(), QStringLiteral("sim")));
    QCOMPARE(TrbDatabase(env.programFolder() + QStringLiteral("/trb.tbz")).loadSettingsRow()->comPort,
             QStringLiteral("sim"));
    // Only a new folder takes it.
    QVERIFY(ProgramFolder::seed(env.programFolder(), QStringLiteral("3")));
    QCOMPARE(TrbDatabase(env.programFolder() + QStringLiteral("/trb.tbz")).loadSettingsRow()->comPort,
             QStringLiteral("sim"));
}

void TestProgramFolder::laterStartsLeaveTheUsersFilesAlone()
{
    TestEnvironment env;
    const QString folder = env.programFolder();
    QVERIFY(ProgramFolder::seed(folder));
    QFile click(folder + QStringLiteral("/click.wav"));
    QVERIFY(click.open(QIODevice::WriteOnly));
    click.write("mine");
    click.close();
    // Removing the database lets the second seed() show that an existing folder is not reseeded.
    QVERIFY(QFile::remove(folder + QStringLiteral("/trb.tbz")));

    QVERIFY(ProgramFolder::seed(folder));
    // A size of 4 is the "mine" written above, so the second seed() left the edited click.wav as
    // it was.
    QCOMPARE(QFile(folder + QStringLiteral("/click.wav")).size(), 4);
    QVERIFY2(!QFile::exists(folder + QStringLiteral("/trb.tbz")), "a database the user removed is looked for, not remade");

    QVERIFY(ProgramFolder::enter(folder));
    // The canonical path is compared because currentPath() may report the folder with symbolic
    // links resolved.
    QCOMPARE(QDir::currentPath(), QDir(folder).canonicalPath());
}

void TestProgramFolder::unusableFolderIsReported()
{
    TestEnvironment env;
    QFile blocker(env.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file can never become a folder, so seed() must return false.
    QVERIFY(!ProgramFolder::seed(blocker.fileName() + QStringLiteral("/home")));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
