// Real TRB processes: a second one hands its macro (or nothing) to the first
// and ends, leaving the first one and its settings untouched, also while the
// first is still starting.
#include "filecontents.h"
#include "platform/programfolder.h"
#include "rawnames.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// A program folder on the simulated port and a private runtime folder for
// the hand-over socket; starts TRB processes that use them.
struct Fixture
{
    // Seeds the program folder on the "sim" port and makes a private runtime folder with
    // owner-only access, as XDG runtime folders require. The offscreen platform lets the child
    // processes run with no display. XDG_RUNTIME_DIR points every TRB started by this fixture at
    // that one folder for the hand-over socket.
    Fixture()
    {
        TrbFolder::seed(env.programFolder(), QStringLiteral("sim"));
        const QString runtime = env.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }
    // Ends every process still running and waits up to 10 s for each, so no TRB outlives the
    // test's folders.
    ~Fixture()
    {
        for (const auto &process : processes) {
            process->terminate();
            process->waitForFinished(10000);
        }
    }
    // Starts TRB with the given arguments; an empty folder keeps the test's own working directory.
    // The returned reference stays valid as the vector grows, because each QProcess lives behind
    // its own unique_ptr.
    QProcess &start(const QStringList &arguments = {}, const QString &folder = QString())
    {
        processes.push_back(std::make_unique<QProcess>());
        QProcess &process = *processes.back();
        process.setProcessEnvironment(environment);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(QStringLiteral(TRB_BINARY), arguments);
        process.waitForStarted();
        return process;
    }
    // With one argument given as bytes, which text may not keep.
    QProcess &startWithRawArgument(const QByteArray &argument, const QString &folder)
    {
        // Same steps as start, but the single argument goes through the raw-argument helper as
        // bytes, so no text conversion touches it.
        processes.push_back(std::make_unique<QProcess>());
        QProcess &process = *processes.back();
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        ::startWithRawArgument(process, QStringLiteral(TRB_BINARY), {}, argument);
        process.waitForStarted();
        return process;
    }
    // The settings file that the child processes write under the test's config folder.
    QString settingsFile() const { return env.configFolder() + QStringLiteral("/Torbrisk/Torbrisk.ini"); }
    // True once a running TRB has written its hand-over handle into the settings file.
    bool published() const { return contents(settingsFile()).contains("Handle="); }
    // TRB publishes its socket first thing; the database's place is the last
    // setting it writes while it starts.
    bool startedUp() const { return published() && contents(settingsFile()).contains("[Database16]"); }
    // Writes the bytes to path, making any missing parent folders first. It returns the path so
    // callers can keep it in one expression; the open and write are not checked.
    QString macro(const QString &path, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    TestEnvironment env;
    // Starts from this process's own environment, so PATH and the like reach TRB; the constructor
    // then overrides two variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace

class TestSecondInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceEndsSilently();
    void secondInstanceHandsItsMacroOver();
    void firstInstancePlaysItsArgument();
    void secondStartedWhileTheFirstStartsHandsOver();
    void twoStartedTogetherLeaveOneThatPlaysBoth();
    void macroNamedByBytesThatAreNotText_data();
    void macroNamedByBytesThatAreNotText();
    void handOversByBytesLeaveNoFileOpen();
};

void TestSecondInstance::secondInstanceEndsSilently()
{
    Fixture f;
    QProcess &first = f.start();
    QTRY_VERIFY_WITH_TIMEOUT(f.startedUp(), 10000);
    // Past its splash: the first one's own start-up writes are done.
    QTest::qWait(1500);
    // Both files are snapshotted only after the first TRB has settled, so any later change can
    // only come from the second process.
    const QString database = f.env.programFolder() + QStringLiteral("/trb.tbz");
    const QByteArray settingsBefore = contents(f.settingsFile());
    const QByteArray databaseBefore = contents(database);

    // A second TRB with no argument must end normally with code 0 and leave both files
    // byte-for-byte as they were.
    QProcess &second = f.start();
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(contents(f.settingsFile()), settingsBefore);
    QCOMPARE(contents(database), databaseBefore);
}

void TestSecondInstance::secondInstanceHandsItsMacroOver()
{
    Fixture f;
    const QString macros = f.env.filePath(QStringLiteral("macros"));
    // The macro sits in a subfolder and has a space in its name, so the quoted relative argument
    // only resolves against that subfolder.
    f.macro(macros + QStringLiteral("/hall light.cro"), "\"01110000000100000.25\"\r\n");
    QProcess &first = f.start();
    // Waiting for the handle alone is enough here; the hand-over does not need the first TRB's
    // start-up to have finished.
    QTRY_VERIFY_WITH_TIMEOUT(f.published(), 10000);

    // A relative path in quotes, from another folder: the first instance gets it absolute.
    QProcess &second = f.start({QStringLiteral("\"hall light.cro\"")}, macros);
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    // Nothing is printed by the second process, because its macro is played by the first.
    QVERIFY(second.readAllStandardOutput().isEmpty());

    QByteArray output;
    // readAllStandardOutput drains what has arrived so far, so every retry appends to output
    // rather than replacing it.
    QTRY_VERIFY_WITH_TIMEOUT((output += first.readAllStandardOutput()).contains("0111000000010000"), 10000);
    QVERIFY(output.contains(" B "));
    QCOMPARE(first.state(), QProcess::Running);
}

void TestSecondInstance::firstInstancePlaysItsArgument()
{
    Fixture f;
    f.macro(f.env.filePath(QStringLiteral("start.cro")), "\"01100100000000000.25\"\r\n");
    // The quoted relative name resolves against the test root, where start.cro was written.
    QProcess &trb = f.start({QStringLiteral("\"start.cro\"")}, f.env.root());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += trb.readAllStandardOutput()).contains("0110010000000000"), 10000);
}

void TestSecondInstance::secondStartedWhileTheFirstStartsHandsOver()
{
    Fixture f;
    // Long enough that the first is still playing it, as part of its start,
    // when the second comes.
    const QString one = f.macro(f.env.filePath(QStringLiteral("one.cro")),
                                "\"01100000000000000001\"\r\n\"01100100000000000001\"\r\n");
    const QString two = f.macro(f.env.filePath(QStringLiteral("two.cro")), "\"01110000000100000.25\"\r\n");
    // The first TRB gets one.cro by absolute path and starts playing it during its own start-up.
    QProcess &first = f.start({one});
    QByteArray output;
    // The first line of one.cro has been sent but not the second, so the second TRB arrives in the
    // middle of that play.
    QTRY_VERIFY_WITH_TIMEOUT((output += first.readAllStandardOutput()).contains("0110000000000000"), 10000);
    QVERIFY(!output.contains("0110010000000000"));

    QProcess &second = f.start({two});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().isEmpty());

    // The first plays its own macro to the end, then the one handed over, on its port.
    QTRY_VERIFY_WITH_TIMEOUT((output += first.readAllStandardOutput()).contains("0111000000010000"), 15000);
    // Order check: the last line of one.cro must come before the handed-over macro's line.
    QVERIFY(output.indexOf("0110010000000000") < output.indexOf("0111000000010000"));
    // Exactly one send of the handed-over macro shows it was queued once and not replayed.
    QCOMPARE(output.count("0111000000010000"), 1);
    QCOMPARE(first.state(), QProcess::Running);
}

// Neither process is given a head start, so which one survives is not fixed. The test finds out by
// seeing which process ends first, then checks the other.
void TestSecondInstance::twoStartedTogetherLeaveOneThatPlaysBoth()
{
    Fixture f;
    const QString one = f.macro(f.env.filePath(QStringLiteral("one.cro")), "\"01100100000000000.25\"\r\n");
    const QString two = f.macro(f.env.filePath(QStringLiteral("two.cro")), "\"01110000000100000.25\"\r\n");
    QProcess &a = f.start({one});
    QProcess &b = f.start({two});

    QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 15000);
    const bool aEnded = a.state() == QProcess::NotRunning;
    QProcess &ended = aEnded ? a : b;
    QProcess &running = aEnded ? b : a;
    QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended.exitCode(), 0);
    QVERIFY(ended.readAllStandardOutput().isEmpty());

    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += running.readAllStandardOutput()).contains("0110010000000000")
                                 && output.contains("0111000000010000"),
                             15000);
    // The extra 500 ms lets any duplicate play appear before the counts are taken.
    QTest::qWait(500);
    output += running.readAllStandardOutput();
    QCOMPARE(output.count("0110010000000000"), 1);
    QCOMPARE(output.count("0111000000010000"), 1);
    QCOMPARE(running.state(), QProcess::Running);
}

// One row plays the raw-named macro as the first TRB's own argument. Two rows hand it over, by a
// name relative to the macros folder and by a full path.
void TestSecondInstance::macroNamedByBytesThatAreNotText_data()
{
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<bool>("absolute");

    QTest::newRow("the first TRB plays the one it starts with") << false << false;
    QTest::newRow("handed over by a relative name") << true << false;
    QTest::newRow("handed over by an absolute name") << true << true;
}

void TestSecondInstance::macroNamedByBytesThatAreNotText()
{
    QFETCH(bool, handedOver);
    QFETCH(bool, absolute);
    Fixture f;
    const QString macros = f.env.filePath(QStringLiteral("macros"));
    QVERIFY(QDir().mkpath(macros));
    // The byte 0xE9 standing alone is not valid UTF-8, so this name cannot pass through text
    // unchanged and must be handled as bytes throughout.
    const QByteArray name("caf\xe9.cro");
    const RawNamedFile file(macros, name, "\"01110000000100000.25\"\r\n");
    QVERIFY(file.written());
    // The absolute form joins the encoded folder path and the raw name with '/', keeping the
    // name's bytes intact.
    const QByteArray argument = absolute ? QFile::encodeName(macros) + '/' + name : name;

    QProcess *trb = nullptr;
    if (handedOver) {
        // This first TRB starts with no argument; the raw name reaches it only through the second
        // process.
        trb = &f.start();
        QTRY_VERIFY_WITH_TIMEOUT(f.published(), 10000);
        QProcess &second = f.startWithRawArgument(argument, macros);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    } else {
        // With no hand-over, the raw argument goes straight to the only TRB.
        trb = &f.startWithRawArgument(argument, macros);
    }

    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += trb->readAllStandardOutput()).contains("0111000000010000"), 10000);
    QCOMPARE(trb->state(), QProcess::Running);
}

void TestSecondInstance::handOversByBytesLeaveNoFileOpen()
{
    Fixture f;
    const QString macros = f.env.filePath(QStringLiteral("macros"));
    QVERIFY(QDir().mkpath(macros));
    const RawNamedFile file(macros, "caf\xe9.cro", "\"01110000000100000.05\"\r\n");
    QVERIFY(file.written());
    QProcess &trb = f.start();
    QTRY_VERIFY_WITH_TIMEOUT(f.published(), 10000);
    QByteArray output;
    const auto handOver = [&] {
        QProcess &second = f.startWithRawArgument("caf\xe9.cro", macros);
        return second.waitForFinished(10000) && second.exitCode() == 0;
    };
    // Linux lists each open descriptor of a process as an entry under /proc/<pid>/fd.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(trb.processId()));
    // System is included because descriptor entries are links that may point at sockets or
    // dangling targets. The "." and ".." entries are counted too, but they are the same in both
    // counts and cancel out.
    const auto openFiles = [&descriptors] { return descriptors.entryList(QDir::AllEntries | QDir::System).size(); };

    // The first play opens whatever TRB opens once; later ones must leave no more.
    QVERIFY(handOver());
    // The baseline is taken only after the first play finishes, so whatever TRB opens once is
    // already counted in before.
    QTRY_COMPARE_WITH_TIMEOUT((output += trb.readAllStandardOutput()).count("0111000000010000"), 1, 10000);
    const qsizetype before = openFiles();
    // Five more hand-overs: a descriptor leaked per play would raise the count by at least five.
    constexpr int more = 5;
    for (int i = 0; i < more; ++i)
        QVERIFY(handOver());
    QTRY_COMPARE_WITH_TIMEOUT((output += trb.readAllStandardOutput()).count("0111000000010000"), 1 + more, 15000);
    // Retried, because descriptors may close a little after the play output appears.
    QTRY_COMPARE_WITH_TIMEOUT(openFiles(), before, 5000);
}

QTEST_GUILESS_MAIN(TestSecondInstance)
#include "test_secondinstance.moc"
