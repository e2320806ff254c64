// Two real TRB processes: the second one, started without a file, must end
// at once and leave the first one and its settings untouched.
#include "programfolder.h"
#include "testenvironment.h"
#include "trbdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a file not yet
// written compares as empty instead of failing.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSecondInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceEndsSilently();
};

void TestSecondInstance::secondInstanceEndsSilently()
{
    TestEnvironment env;
    QVERIFY(ProgramFolder::seed(env.programFolder()));
    TrbDatabase database(env.programFolder() + QStringLiteral("/trb.tbz"));
    // The settings row exists because seed() above succeeded.
    SettingsRow row = *database.loadSettingsRow();
    row.comPort = QStringLiteral("sim");
    QVERIFY(database.writeSettingsRow(row));
    const QString runtime = env.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // The runtime folder is made owner-only because Qt expects XDG_RUNTIME_DIR to be private; both
    // processes are pointed at it below.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI binary run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString settingsFile = env.configFolder() + QStringLiteral("/Torbrisk/Torbrisk.ini");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(TRB_BINARY), {});
    QVERIFY(first.waitForStarted());
    // Waits up to 10 s for the first process to write a Handle= entry to its settings file, which
    // the test takes as the sign that it has started.
    QTRY_VERIFY_WITH_TIMEOUT(contents(settingsFile).contains("Handle="), 10000);
    const QByteArray settingsBefore = contents(settingsFile);
    const QByteArray databaseBefore = contents(database.path());

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(TRB_BINARY), {});
    // The second process must end by itself within 10 s, normally and with exit code 0.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(first.state(), QProcess::Running);
    // The first process keeps running, and its settings file and the database are unchanged byte
    // for byte.
    QCOMPARE(contents(settingsFile), settingsBefore);
    QCOMPARE(contents(database.path()), databaseBefore);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestSecondInstance)
#include "test_secondinstance.moc"
