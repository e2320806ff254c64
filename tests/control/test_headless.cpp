/*
 * Tests the command-line mode with no windows, both by calling `runHeadless` in-process with
 * captured output streams and by running the `HEADLESS_PROBE` program as a process without a
 * display. It checks which arguments run headless and which are left to the windows, how `--send`
 * commands are encoded and printed as monitor rows, usage and macro-file errors, and help and
 * version text. It also checks `--play` lookup, port choice from the settings database, settle
 * time and delivery repeats, that nothing is written, and the `--timers` listing. Before each test
 * `init` makes a fresh test environment and stores a zero settle time. `cleanup` drops that
 * environment afterwards.
 */
#include "control/headless.h"
#include "macros/headlessoptions.h"
#include "macros/headlesssending.h"
#include "platform/inisettingsstore.h"
#include "rawnames.h"
#include "store/databaselocator.h"
#include "store/trbdatabase.h"
#include "testenvironment.h"
#include "x10/delivery.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include "timers/location.h"
#include "timers/timerfiles.h"
#include "timers/timertable.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// `exitCode` stays -1 until `runHeadless` returns.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;

    // Skips empty parts, so a trailing newline adds no blank row.
    QStringList rows() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

Run run(const QStringList &arguments)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.exitCode = runHeadless(QStringList{QStringLiteral("trb")} + arguments, out, err);
    return result;
}

// A monitor row: time, house, unit (blank when none), function, data bits.
const QRegularExpression kRow(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d{3}  ([A-P])  ([ \d]{2})  (.{14})  ([01]{16})$)"));

QString dataBitsOf(const QString &row)
{
    const QRegularExpressionMatch match = kRow.match(row);
    // A row that is not a monitor row comes back as marked text, so a comparison failure shows
    // that row instead of passing over it.
    return match.hasMatch() ? match.captured(4) : QStringLiteral("no monitor row: ") + row;
}

QStringList dataBitsOf(const QStringList &rows)
{
    QStringList bits;
    for (const QString &row : rows)
        bits << dataBitsOf(row);
    return bits;
}

// A failed `open` returns from this helper only; the test then fails on the missing content later.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Each field is quoted and ended with CRLF; for example `{"ab"}` gives `"ab"` followed by CRLF.
// The tests give fields of 16 data bits followed by a pause such as `0.05`.
QByteArray macro(const QStringList &fields)
{
    QByteArray content;
    for (const QString &field : fields)
        content += '"' + field.toLatin1() + "\"\r\n";
    return content;
}

// A database whose settings row names the port; nothing makes it when port is null.
void makeDatabase(const QString &path, const QString &port)
{
    // A null port writes no database, while an empty but non-null one writes a database whose port
    // is empty, as the `empty port` row needs.
    if (port.isNull())
        return;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(TrbDatabase::create(path));
    TrbDatabase database(path);
    std::optional<SettingsRow> row = database.loadSettingsRow();
    QVERIFY(row);
    row->comPort = port;
    QVERIFY(database.writeSettingsRow(*row));
}

// Every file under a folder with its size, time and content.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray hash;
        QFile file(path);
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(path)
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(QString::fromLatin1(hash));
    }
    entries.sort();
    return entries;
}

// Changes the working folder for its lifetime and restores the saved one when destroyed, even when
// a failing check leaves the test early.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &path)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentFolder() { QDir::setCurrent(m_saved); }
    Q_DISABLE_COPY_MOVE(CurrentFolder)

private:
    QString m_saved;
};

// The port name the headless commands and the simulated port accept without real hardware.
const QString kSim = QStringLiteral("sim");
// The data bits the tests expect for A 1 On, A 1 Off and B Bright, used both as macro content and
// as expected output.
const QString kA1On = QStringLiteral("0110000000000000");
const QString kA1Off = QStringLiteral("0110000000100000");
const QString kBBright = QStringLiteral("0111000010001000");

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void onlyScriptArgumentsRunHeadless_data();
    void onlyScriptArgumentsRunHeadless();
    void sendSendsTheNamedCommand_data();
    void sendSendsTheNamedCommand();
    void usageErrorsSendNothing_data();
    void usageErrorsSendNothing();
    void helpAndVersion_data();
    void helpAndVersion();
    void playSendsTheCommandsInOrder_data();
    void playSendsTheCommandsInOrder();
    void badMacroFilesSendNothing_data();
    void badMacroFilesSendNothing();
    void relativeMacroNames_data();
    void relativeMacroNames();
    void portSetUpInTrb_data();
    void portSetUpInTrb();
    void unopenablePorts_data();
    void unopenablePorts();
    void portStaysOpenForTheSettleTime();
    void sendTakesTheDeliverySettings();
    void writesNoSettingOrFile();
    void runsAsAProcessWithoutADisplay_data();
    void runsAsAProcessWithoutADisplay();
    void playsAFileNamedByBytesThatAreNotText_data();
    void playsAFileNamedByBytesThatAreNotText();
    void timersPrintsEachStartOfTheDay();

private:
    // Recreated by `init` before each test function and data row, so no file or setting carries
    // over between them.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestHeadless::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(QDir().mkpath(m_env->programFolder()));
    // Real waits stay short: no settle time unless a test asks for one.
    IniSettingsStore settings;
    // The settle time is read from settings on each run; zero keeps runs that send from waiting
    // after the send.
    HeadlessSending::SettleKey.write(settings, QStringLiteral("0"));
}

void TestHeadless::cleanup()
{
    m_env.reset();
}

void TestHeadless::onlyScriptArgumentsRunHeadless_data()
{
    QTest::addColumn<QStringList>("arguments");
    // -1 stands for `runHeadless` returning nothing, which `value_or(-1)` turns into that number.
    QTest::addColumn<int>("exitCode"); // -1: left to TRB's windows

    QTest::newRow("no argument starts the windows") << QStringList{} << -1;
    QTest::newRow("a macro path is for the windows") << QStringList{QStringLiteral("/home/u/evening.cro")} << -1;
    QTest::newRow("a bare macro name is for the windows") << QStringList{QStringLiteral("evening.cro")} << -1;
    QTest::newRow("Qt's single-dash options are for the windows")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << -1;
    QTest::newRow("--version runs headless") << QStringList{QStringLiteral("--version")} << HeadlessExit::Ok;
    QTest::newRow("an unknown double-dash option is a usage error")
        << QStringList{QStringLiteral("--sned"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on")}
        << HeadlessExit::Usage;
}

void TestHeadless::onlyScriptArgumentsRunHeadless()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    // `storage` owns the argument bytes so the `argv` pointers stay valid; `argv` ends with a null
    // pointer as a program's argument vector does.
    QList<QByteArray> storage{QByteArrayLiteral("trb")};
    for (const QString &argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The argc/argv overload is the one that decides whether the arguments are headless at all; an
    // empty result leaves them to the windows.
    const std::optional<int> result = runHeadless(int(storage.size()), argv.data());
    QCOMPARE(result.value_or(-1), exitCode);
}

void TestHeadless::sendSendsTheNamedCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("dataBits");

    // Splits on single spaces; every row's words are separated by one space.
    const auto args = [](const char *words) {
        return QString::fromLatin1(words).split(QLatin1Char(' '));
    };
    // The unit column is right-aligned to two characters, so unit 1 is expected as a space then 1.
    QTest::newRow("unit 1 on") << args("--send A 1 on --port sim") << "A" << " 1" << "On" << kA1On;
    QTest::newRow("lower-case house; unit 12 sets the bank bit")
        << args("--send b 12 off --port sim") << "B" << "12" << "Off" << "0111010000111000";
    QTest::newRow("unit 16 off is unit 8 of the second bank")
        << args("--send P 16 off --port sim") << "P" << "16" << "Off" << "0011010001111000";
    QTest::newRow("unit 9 on is unit 1 of the second bank")
        << args("--send M 9 on --port sim") << "M" << " 9" << "On" << "0000010000000000";
    QTest::newRow("unit 8 on, action in mixed case, no bank bit")
        << args("--send A 8 On --port sim") << "A" << " 8" << "On" << "0110000001011000";
    QTest::newRow("port before the command") << args("--port sim --send K 5 on") << "K" << " 5" << "On"
                                             << "1100000001000000";
    // Bright addresses no unit, so the unit column is two blanks.
    QTest::newRow("bright") << args("--send C bright --port sim") << "C" << "  " << "Bright" << "0100000010001000";
    QTest::newRow("dim") << args("--send D dim --port sim") << "D" << "  " << "Dim" << "0101000010011000";
    QTest::newRow("all lights on") << args("--send F all-lights-on --port sim") << "F" << "  " << "All Lights On"
                                   << "1001000010010000";
    QTest::newRow("all lights off, upper case")
        << args("--send D ALL-LIGHTS-OFF --port sim") << "D" << "  " << "All Lights Off" << "0101000011000000";
    QTest::newRow("all units off") << args("--send E all-units-off --port sim") << "E" << "  " << "All Units Off"
                                   << "1000000010000000";
}

void TestHeadless::sendSendsTheNamedCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, house);
    QFETCH(QString, unit);
    QFETCH(QString, function);
    QFETCH(QString, dataBits);

    // Each send must print exactly one monitor row and nothing on standard error.
    const Run result = run(arguments);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, HeadlessExit::Ok);
    QCOMPARE(result.rows().size(), 1);
    const QRegularExpressionMatch row = kRow.match(result.rows().first());
    QVERIFY2(row.hasMatch(), qPrintable(result.out));
    QCOMPARE(row.captured(1), house);
    QCOMPARE(row.captured(2), unit);
    QCOMPARE(row.captured(3).trimmed(), function);
    QCOMPARE(row.captured(4), dataBits);
}

void TestHeadless::usageErrorsSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // `SkipEmptyParts` drops the empty word that the `--port` at the end of a row would otherwise
    // leave behind.
    const auto args = [](const char *words) {
        return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    QTest::newRow("unknown house") << args("--send Q 1 on --port sim") << "unknown house code 'Q'";
    QTest::newRow("house of two letters") << args("--send AB 1 on --port sim") << "unknown house code 'AB'";
    QTest::newRow("unit 0") << args("--send A 0 on --port sim") << "unknown unit '0'";
    QTest::newRow("unit 17") << args("--send A 17 off --port sim") << "unknown unit '17'";
    QTest::newRow("negative unit") << args("--send A -1 on --port sim") << "unknown unit '-1'";
    QTest::newRow("unit not a number") << args("--send A x on --port sim") << "unknown unit 'x'";
    QTest::newRow("unknown action") << args("--send A 1 toggle --port sim") << "unknown action 'toggle'";
    QTest::newRow("on needs a unit") << args("--send A on --port sim") << "'on' needs a unit number";
    QTest::newRow("dim takes no unit") << args("--send A 3 dim --port sim") << "'dim' addresses no unit";
    // Four words follow `--send` here, one more than an on or off command takes.
    QTest::newRow("too many words") << args("--send A 1 on off --port sim") << "not 4 word(s)";
    QTest::newRow("no words after --send") << args("--send --port sim") << "not 0 word(s)";
    QTest::newRow("unknown option") << args("--sned A 1 on") << "unknown option '--sned'";
    // A single-dash option after one of ours is an error, even though single-dash options alone
    // are left to the windows.
    QTest::newRow("single-dash option after ours") << args("--port sim -x") << "unknown option '-x'";
    QTest::newRow("stray argument") << args("--port sim evening.cro") << "unexpected argument 'evening.cro'";
    QTest::newRow("--play without a file") << args("--play --port sim") << "--play needs the path";
    QTest::newRow("--port without a value") << args("--send A 1 on --port") << "--port needs";
    QTest::newRow("--port twice") << args("--port sim --send A 1 on --port sim") << "--port is given more than once";
    QTest::newRow("send and play") << args("--send A 1 on --play evening.cro --port sim") << "either --send or --play";
    QTest::newRow("nothing to do") << args("--port sim") << "nothing to do";
    QTest::newRow("--date without --timers") << args("--send A 1 on --date 2026-06-21") << "--date goes with --timers";
    QTest::newRow("--date not a day") << args("--timers --date 2026-02-30") << "--date needs a day as YYYY-MM-DD";
    QTest::newRow("--date in another form") << args("--timers --date 21.06.2026") << "--date needs a day";
    QTest::newRow("--date without a day") << args("--timers --date") << "--date needs a day";
    QTest::newRow("--timers sends nothing to a port") << args("--timers --port sim") << "--port does not go";
}

void TestHeadless::usageErrorsSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // A usage error prints nothing on standard output, starts its message with `trb: `, and points
    // to `trb --help`.
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, HeadlessExit::Usage);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QStringLiteral("trb: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("trb --help")), qPrintable(result.err));
}

void TestHeadless::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");

    // The expected version line is built from the same build macro the program uses, followed by a
    // newline.
    const QString version = QStringLiteral("trb %1\n").arg(QStringLiteral(TORLUND_VERSION));
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << headlessUsage();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << headlessUsage();
    // `--help` is answered even after an unknown option that would otherwise be a usage error.
    QTest::newRow("--help wins over a bad option")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("--help")} << headlessUsage();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
    // `--version` wins over a full send command: only the version line is printed, so no row is
    // sent.
    QTest::newRow("--version with a command sends nothing")
        << QStringList{QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on"),
                       QStringLiteral("--port"), kSim, QStringLiteral("--version")}
        << version;
}

void TestHeadless::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, HeadlessExit::Ok);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, text);
}

void TestHeadless::playSendsTheCommandsInOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("sent");

    // Each field is the data bits followed by its pause, written as `0.05` or `00.1`.
    QTest::newRow("three commands in file order")
        << macro({kA1On + QStringLiteral("0.05"), kBBright + QStringLiteral("00.1"), kA1Off + QStringLiteral("0.05")})
        << QStringList{kA1On, kBBright, kA1Off};
    // An empty macro is not an error: it succeeds and sends nothing.
    QTest::newRow("empty macro sends no command") << QByteArray() << QStringList{};
}

void TestHeadless::playSendsTheCommandsInOrder()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, sent);

    const QString path = m_env->filePath(QStringLiteral("macro.cro"));
    writeFile(path, content);
    const Run result = run({QStringLiteral("--play"), path, QStringLiteral("--port"), kSim});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, HeadlessExit::Ok);
    QCOMPARE(dataBitsOf(result.rows()), sent);
}

void TestHeadless::badMacroFilesSendNothing_data()
{
    QTest::addColumn<QString>("kind"); // file, missing, folder, unreadable
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // The expected reason is the system's own message for the error number, so the check does not
    // depend on its wording.
    const QString reasonMissing = QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("missing file") << "missing" << QByteArray() << QStringLiteral("macro.cro: ") + reasonMissing;
    QTest::newRow("a folder") << "folder" << QByteArray() << "macro.cro: it is a folder";
    QTest::newRow("unreadable file") << "unreadable" << macro({kA1On + QStringLiteral("0001")})
                                     << QStringLiteral("macro.cro: ") + QString::fromLocal8Bit(std::strerror(EACCES));
    // The message names the file, counts lines from 1, and quotes the whole bad line.
    QTest::newRow("data bits not binary on line 2")
        << "file" << macro({kA1On + QStringLiteral("0.05"), QStringLiteral("0110000x000000000.05")})
        << "macro.cro, line 2: \"0110000x000000000.05\"";
    QTest::newRow("pause no number on line 3")
        << "file"
        << macro({kA1On + QStringLiteral("0.05"), kA1Off + QStringLiteral("0.05"), kA1On + QStringLiteral("0x.5")})
        << "macro.cro, line 3: \"01100000000000000x.5\"";
    QTest::newRow("blank line in the middle")
        << "file" << QByteArray("\"01100000000000000.05\"\r\n\r\n\"01100000000000000.05\"\r\n")
        << "macro.cro, line 2: \"\"";
    QTest::newRow("short data bits on line 1")
        << "file" << macro({QStringLiteral("0110")}) << "macro.cro, line 1: \"0110\"";
}

void TestHeadless::badMacroFilesSendNothing()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString path = m_env->filePath(QStringLiteral("macro.cro"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind != QLatin1String("missing")) {
        writeFile(path, content);
        if (kind == QLatin1String("unreadable")) {
            // The superuser can read the file despite its permissions, so the failure could not
            // happen.
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            // Leaves only the owner's write permission, so opening the file for reading fails with
            // `EACCES`.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
    }

    const Run result = run({QStringLiteral("--play"), path, QStringLiteral("--port"), kSim});
    QCOMPARE(result.exitCode, HeadlessExit::MacroFile);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QStringLiteral("trb: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void TestHeadless::relativeMacroNames_data()
{
    QTest::addColumn<bool>("inCurrentFolder");
    QTest::addColumn<bool>("inProgramFolder");
    QTest::addColumn<QStringList>("sent");

    // Each row places `evening.cro` in the current folder, the program folder, both or neither;
    // each copy sends a different command, so the output shows which file was played.
    QTest::newRow("found in the program folder") << false << true << QStringList{kA1Off};
    QTest::newRow("the current folder's comes first") << true << true << QStringList{kA1On};
    QTest::newRow("in neither: both places named") << false << false << QStringList{};
}

void TestHeadless::relativeMacroNames()
{
    QFETCH(bool, inCurrentFolder);
    QFETCH(bool, inProgramFolder);
    QFETCH(QStringList, sent);

    const QString current = m_env->filePath(QStringLiteral("current"));
    QVERIFY(QDir().mkpath(current));
    if (inCurrentFolder)
        writeFile(current + QStringLiteral("/evening.cro"), macro({kA1On + QStringLiteral("0.05")}));
    if (inProgramFolder)
        writeFile(m_env->programFolder() + QStringLiteral("/evening.cro"), macro({kA1Off + QStringLiteral("0.05")}));

    // The run resolves the bare name against this folder, and the guard restores the previous
    // working folder when it is destroyed.
    const CurrentFolder guard(current);
    const Run result = run({QStringLiteral("--play"), QStringLiteral("evening.cro"), QStringLiteral("--port"), kSim});
    QCOMPARE(dataBitsOf(result.rows()), sent);
    if (inCurrentFolder || inProgramFolder) {
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, HeadlessExit::Ok);
    } else {
        QCOMPARE(result.exitCode, HeadlessExit::MacroFile);
        QVERIFY2(result.err.contains(QStringLiteral("evening.cro")), qPrintable(result.err));
        // When the file is in neither place, the message names both places that were searched.
        QVERIFY2(result.err.contains(QStringLiteral("the current folder and in ") + m_env->programFolder()),
                 qPrintable(result.err));
    }
}

void TestHeadless::portSetUpInTrb_data()
{
    QTest::addColumn<QString>("programFolderPort"); // null: no database there
    QTest::addColumn<QString>("storedDatabase");    // Database16/Path, relative to the test folder
    QTest::addColumn<QString>("storedDatabasePort");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // A null string: no database in that place, or no stored path.
    const QString none;
    QTest::newRow("the stored port is used") << kSim << none << none << HeadlessExit::Ok << none;
    QTest::newRow("not set up (99)") << QStringLiteral("99") << none << none << HeadlessExit::Port
                                     << "No port is set up in TRB";
    QTest::newRow("empty port") << QStringLiteral("") << none << none << HeadlessExit::Port
                                << "No port is set up in TRB";
    QTest::newRow("no database") << none << none << none << HeadlessExit::Port << "was not found";
    // The settings name a second database, whose port is used instead of the program folder's.
    QTest::newRow("the database the settings name")
        << QStringLiteral("99") << QStringLiteral("elsewhere/my.tbz") << kSim << HeadlessExit::Ok << none;
    // A stored path that does not end in `.tbz` is ignored, so the program folder's database and
    // its port apply.
    QTest::newRow("a stored path not ending in tbz is passed over")
        << QStringLiteral("99") << QStringLiteral("elsewhere/my.db") << kSim << HeadlessExit::Port
        << "No port is set up in TRB";
}

void TestHeadless::portSetUpInTrb()
{
    QFETCH(QString, programFolderPort);
    QFETCH(QString, storedDatabase);
    QFETCH(QString, storedDatabasePort);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    makeDatabase(m_env->programFolder() + QStringLiteral("/trb.tbz"), programFolderPort);
    if (!storedDatabase.isNull()) {
        makeDatabase(m_env->filePath(storedDatabase), storedDatabasePort);
        IniSettingsStore settings;
        // Stores the absolute path of the second database under the database-path setting.
        SettingKeys::DatabasePath.write(settings, m_env->filePath(storedDatabase));
    }

    // No `--port` option is given, so the port must come from a database.
    const Run result = run({QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on")});
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == HeadlessExit::Ok) {
        QCOMPARE(result.err, QString());
        QCOMPARE(dataBitsOf(result.rows()), QStringList{kA1On});
    } else {
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // The error names both ways out: the `--port` option and setting the Communication Port.
        QVERIFY2(result.err.contains(QStringLiteral("--port")), qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("Communication Port")), qPrintable(result.err));
    }
}

void TestHeadless::unopenablePorts_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing device") << QStringLiteral("/nonexistent/ttyUSB9")
                                    << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("not set up") << QStringLiteral("99") << QStringLiteral("Communication Port is not set up!");
    QTest::newRow("neither number nor path") << QStringLiteral("abc")
                                             << QStringLiteral("'abc' is neither a port number nor a device path");
}

void TestHeadless::unopenablePorts()
{
    QFETCH(QString, port);
    QFETCH(QString, reason);

    const Run result = run({QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on"),
                            QStringLiteral("--port"), port});
    QCOMPARE(result.exitCode, HeadlessExit::Port);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));

    HoldTimePacer pacer(std::chrono::nanoseconds(0));
    EventLoopWaiter waiter;
    // Opening the same port directly gives the expected failure message, so the headless error
    // must be exactly `trb: `, that message and a newline.
    FireCrackerPort expected(pacer, waiter);
    QVERIFY(!expected.open(port));
    QCOMPARE(result.err, QStringLiteral("trb: ") + expected.failureMessage() + QLatin1Char('\n'));
}

void TestHeadless::portStaysOpenForTheSettleTime()
{
    IniSettingsStore settings;
    // A settle time of 0.3 seconds must keep the run, and with it the port, going for at least 300
    // ms.
    HeadlessSending::SettleKey.write(settings, QStringLiteral("0.3"));

    QElapsedTimer timer;
    timer.start();
    const Run result = run({QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on"),
                            QStringLiteral("--port"), kSim});
    QCOMPARE(result.exitCode, HeadlessExit::Ok);
    QVERIFY2(timer.elapsed() >= 300, qPrintable(QString::number(timer.elapsed())));
}

void TestHeadless::sendTakesTheDeliverySettings()
{
    IniSettingsStore settings;
    // Two copies with a gap of 700 ms between them: the run must print both and take at least that
    // long.
    Delivery::RepeatKey.write(settings, QStringLiteral("2"));
    Delivery::GapKey.write(settings, QStringLiteral("700"));

    QElapsedTimer timer;
    timer.start();
    const Run result = run({QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on"),
                            QStringLiteral("--port"), kSim});
    QCOMPARE(result.exitCode, HeadlessExit::Ok);
    QCOMPARE(dataBitsOf(result.rows()), (QStringList{kA1On, kA1On}));
    // The gap, longer than the transmission time, is what parts the two copies.
    QVERIFY2(timer.elapsed() >= 700, qPrintable(QString::number(timer.elapsed())));
}

void TestHeadless::writesNoSettingOrFile()
{
    // The database names the simulated port, so the runs below need no `--port`.
    makeDatabase(m_env->programFolder() + QStringLiteral("/trb.tbz"), kSim);
    const QString path = m_env->filePath(QStringLiteral("macro.cro"));
    writeFile(path, macro({kA1On + QStringLiteral("0.05")}));
    const QStringList before = snapshot(m_env->root());
    // Waits so that a rewritten file would show a later modification time in the second snapshot.
    QTest::qWait(20); // a rewritten file would show a later time

    QCOMPARE(run({QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on")}).exitCode,
             HeadlessExit::Ok);
    QCOMPARE(run({QStringLiteral("--play"), path}).exitCode, HeadlessExit::Ok);
    // A usage error must write nothing either.
    QCOMPARE(run({QStringLiteral("--send"), QStringLiteral("Z"), QStringLiteral("dim")}).exitCode, HeadlessExit::Usage);
    QCOMPARE(snapshot(m_env->root()), before);
}

void TestHeadless::runsAsAProcessWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("send prints the decoded command")
        << QStringList{QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("on"),
                       QStringLiteral("--port"), kSim}
        << HeadlessExit::Ok << kA1On << QString();
    QTest::newRow("usage error on standard error")
        << QStringList{QStringLiteral("--send"), QStringLiteral("Q"), QStringLiteral("1"), QStringLiteral("on")}
        << HeadlessExit::Usage << QString() << "trb: unknown house code 'Q'";
}

void TestHeadless::runsAsAProcessWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both display variables are removed so no window system can be reached.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A window system connection would fail here and end the process.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HEADLESS_PROBE), arguments);
    // Waits up to 30 seconds for the probe to end.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString messages = QString::fromLocal8Bit(process.readAllStandardError());
    // Standard output must be empty exactly when the row expects no output.
    QCOMPARE(printed.isEmpty(), out.isEmpty());
    if (!out.isEmpty())
        QCOMPARE(dataBitsOf(printed.trimmed()), out);
    if (err.isEmpty())
        QCOMPARE(messages, QString());
    else
        QVERIFY2(messages.startsWith(err), qPrintable(messages));
}

void TestHeadless::playsAFileNamedByBytesThatAreNotText_data()
{
    QTest::addColumn<QString>("where"); // current, program folder, absolute, nowhere
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");

    const QByteArray good = macro({kA1On + QStringLiteral("0.05"), kA1Off + QStringLiteral("0.05")});
    // The expected message shows the replacement character where the byte that is not text stood.
    const QString shown = QStringLiteral("caf\uFFFD.cro");
    QTest::newRow("in the current folder: played")
        << "current" << good << HeadlessExit::Ok << QStringList{kA1On, kA1Off} << QString();
    QTest::newRow("in the program folder: played")
        << "program folder" << good << HeadlessExit::Ok << QStringList{kA1On, kA1Off} << QString();
    QTest::newRow("by its absolute name: played")
        << "absolute" << good << HeadlessExit::Ok << QStringList{kA1On, kA1Off} << QString();
    QTest::newRow("a bad line: nothing sent, the file named readably")
        << "current" << macro({kA1On + QStringLiteral("0.05"), QStringLiteral("0110")}) << HeadlessExit::MacroFile
        << QStringList{} << shown + QStringLiteral(", line 2: \"0110\"");
    QTest::newRow("in neither folder: named, both places said")
        << "nowhere" << good << HeadlessExit::MacroFile << QStringList{}
        << shown + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT));
}

void TestHeadless::playsAFileNamedByBytesThatAreNotText()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    // Byte `0xE9` on its own is not valid UTF-8, so this name cannot be passed as a `QString`
    // argument.
    const QByteArray name("caf\xe9.cro");
    const QString current = m_env->filePath(QStringLiteral("current"));
    QVERIFY(QDir().mkpath(current));
    // Stays empty for `nowhere`, so no file is written.
    std::optional<RawNamedFile> file;
    if (where != u"nowhere") {
        file.emplace(where == u"program folder" ? m_env->programFolder() : current, name, content);
        QVERIFY(file->written());
    }

    QProcess process;
    process.setWorkingDirectory(current);
    // Passes the name bytes unchanged as the last argument; `absolute` puts the encoded folder
    // path and a slash in front of them.
    startWithRawArgument(process, QStringLiteral(HEADLESS_PROBE),
                         {QStringLiteral("--port"), kSim, QStringLiteral("--play")},
                         where == u"absolute" ? QFile::encodeName(current) + '/' + name : name);
    QVERIFY(process.waitForFinished(30000));

    const QString messages = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput());
    QCOMPARE(dataBitsOf(printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)), sent);
    if (message.isEmpty())
        QCOMPARE(messages, QString());
    else
        QVERIFY2(messages.contains(message), qPrintable(messages));
    // Even with a name that is not text, the message names both places searched.
    if (where == u"nowhere")
        QVERIFY2(messages.contains(QStringLiteral("the current folder and in ") + m_env->programFolder()),
                 qPrintable(messages));
}

void TestHeadless::timersPrintsEachStartOfTheDay()
{
    TimerTable table(m_env->programFolder());
    table.setMacroName(0, QStringLiteral("morning.cro"));
    table.setStartTime(0, QStringLiteral("7:05:00 AM"));
    table.setEnabled(0, true);
    table.setMacroName(1, QStringLiteral("porch.cro"));
    // Timer 2 follows sunset, listed as `sunset +15`.
    table.setSunRule(1, {SunRule::Sunset, 15, 0});
    table.setEnabled(1, true);
    QVERIFY(TimerFiles::save(table));
    IniSettingsStore settings;
    QString error;
    // A location where, as the summer row expects, the sun does not set at midsummer.
    QVERIFY(Location::write(settings, QStringLiteral("69.6492"), QStringLiteral("18.9553"), &error));

    const auto args = [](const char *words) { return QString::fromLatin1(words).split(QLatin1Char(' ')); };
    // A winter day: both timers get a start time, and six rows are expected in all.
    const Run winter = run(args("--timers --date 2026-01-20"));
    QCOMPARE(winter.exitCode, HeadlessExit::Ok);
    QCOMPARE(winter.err, QString());
    QCOMPARE(winter.rows().size(), 6);
    QCOMPARE(winter.rows().at(0), QStringLiteral("Timer 1  07:05  clock  morning.cro"));
    // Only the form of Timer 2's row is checked, since its time comes from the sunset calculation
    // for the stored location.
    QVERIFY2(QRegularExpression(QStringLiteral("^Timer 2  \\d\\d:\\d\\d  sunset \\+15  porch.cro$"))
                 .match(winter.rows().at(1))
                 .hasMatch(),
             qPrintable(winter.out));
    // Under the midnight sun the timer does not start, and the line says why.
    const Run summer = run(args("--timers --date 2026-06-21"));
    // On a midsummer day Timer 2 gets `--:--` and a note giving the reason.
    QCOMPARE(summer.rows().at(1), QStringLiteral("Timer 2  --:--  sunset +15  porch.cro  (the sun does not set here that day)"));
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "test_headless.moc"
