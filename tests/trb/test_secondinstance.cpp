// Two real TRB processes: the second one, started without a file, must end
// at once and leave the first one and its settings untouched.
#include "programfolder.h"
#include "filecontents.h"
#include "testenvironment.h"
#include "trbdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

} // namespace

class TestSecondInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceEndsSilently();
    void secondInstanceHandsItsMacroOver();
    void firstInstancePlaysItsArgument();
};

void TestSecondInstance::secondInstanceEndsSilently()
{
    TestEnvironment env;
    QVERIFY(ProgramFolder::seed(env.programFolder()));
    TrbDatabase database(env.programFolder() + QStringLiteral("/trb.tbz"));
    SettingsRow row = *database.loadSettingsRow();
    row.comPort = QStringLiteral("sim");
    QVERIFY(database.writeSettingsRow(row));
    const QString runtime = env.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString settingsFile = env.configFolder() + QStringLiteral("/Torbrisk/Torbrisk.ini");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(TRB_BINARY), {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(contents(settingsFile).contains("Handle="), 10000);
    const QByteArray settingsBefore = contents(settingsFile);
    const QByteArray databaseBefore = contents(database.path());

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(TRB_BINARY), {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(contents(settingsFile), settingsBefore);
    QCOMPARE(contents(database.path()), databaseBefore);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void TestSecondInstance::secondInstanceHandsItsMacroOver()
{
    TestEnvironment env;
    QVERIFY(ProgramFolder::seed(env.programFolder(), QStringLiteral("sim")));
    const QString runtime = env.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString macros = env.filePath(QStringLiteral("macros"));
    QVERIFY(QDir().mkpath(macros));
    QFile macro(macros + QStringLiteral("/hall light.cro"));
    QVERIFY(macro.open(QIODevice::WriteOnly));
    macro.write("\"01110000000100000.25\"\r\n");
    macro.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString settingsFile = env.configFolder() + QStringLiteral("/Torbrisk/Torbrisk.ini");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(TRB_BINARY), {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(contents(settingsFile).contains("Handle="), 10000);

    // A relative path in quotes, from another folder: the first instance gets it absolute.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(macros);
    second.start(QStringLiteral(TRB_BINARY), {QStringLiteral("\"hall light.cro\"")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().isEmpty());

    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += first.readAllStandardOutput()).contains("0111000000010000"), 10000);
    QVERIFY(output.contains(" B "));
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void TestSecondInstance::firstInstancePlaysItsArgument()
{
    TestEnvironment env;
    QVERIFY(ProgramFolder::seed(env.programFolder(), QStringLiteral("sim")));
    const QString runtime = env.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile macro(env.filePath(QStringLiteral("start.cro")));
    QVERIFY(macro.open(QIODevice::WriteOnly));
    macro.write("\"01100100000000000.25\"\r\n");
    macro.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess trb;
    trb.setProcessEnvironment(environment);
    trb.setWorkingDirectory(env.root());
    trb.start(QStringLiteral(TRB_BINARY), {QStringLiteral("\"start.cro\"")});
    QVERIFY(trb.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += trb.readAllStandardOutput()).contains("0110010000000000"), 10000);
    trb.terminate();
    QVERIFY(trb.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestSecondInstance)
#include "test_secondinstance.moc"
