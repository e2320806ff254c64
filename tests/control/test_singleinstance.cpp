/*
 * Tests the single-instance machinery. A first instance's InstanceServer listens on a local
 * socket, publishes its path in the settings and passes each accepted connection to a
 * CommandChannel. Later instances send a macro path with HandOver::toRunning and wait for an
 * acknowledgement. The Running fixture builds that whole chain in one process, and played macros
 * are read back from a QSignalSpy on the channel's queued signal. Other cases cover malformed raw
 * input, stale lock and socket files, how listen decides who is first, how arguments are resolved
 * to paths, and how the default server name follows XDG_RUNTIME_DIR.
 */
#include "control/commandchannel.h"
#include "control/handover.h"
#include "control/portcommands.h"
#include "memorysettingsstore.h"
#include "platform/localsocket.h"
#include "platform/singleinstance.h"
#include "rawsockets.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"
#include "rawnames.h"
#include "timers/timerlog.h"
#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Asks the instance at serverName to play argument, resolved against workingFolder, and allows up
// to 3000 ms. Only an Acknowledged result counts, so a refusal, a timeout or a missing listener
// all give false.
bool handOver(const QString &serverName, const QByteArray &argument, const QByteArray &workingFolder)
{
    return whileServing<bool>([&] {
        return HandOver::toRunning(serverName, argument, workingFolder, 3000).result == HandOver::Result::Acknowledged;
    });
}

// QString form of the same call. Names are converted with QFile::encodeName, so the bytes sent are
// local file-name bytes, as a command line would pass them.
bool handOver(const QString &serverName, const QString &argument, const QString &workingFolder)
{
    return handOver(serverName, QFile::encodeName(argument), QFile::encodeName(workingFolder));
}

// What a raw client saw: the answer bytes in arrival order, and whether the server ended the
// connection before the 3000 ms deadline ran out.
struct RawReply
{
    QByteArray answer;
    bool closedByServer = false;
};

// Sends bytes the way no TRB would, through a plain socket, and collects
// what comes back.
RawReply sendRaw(const QString &serverName, const QByteArray &bytes)
{
    return whileServing<RawReply>([&] {
        RawReply reply;
        // A negative descriptor means no connection was made. The empty reply then has
        // closedByServer false, which the caller's check rejects.
        const int fd = rawConnect(serverName);
        if (fd < 0)
            return reply;
        // The server may drop the connection before it has taken everything.
        for (qsizetype sent = 0; sent < bytes.size();) {
            // MSG_NOSIGNAL stops a peer that has already closed from raising SIGPIPE in the test
            // process. send fails instead, the loop stops, and the rest stays unsent.
            const ssize_t count = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += count;
        }
        // Done sending: the server answers what came and ends the connection.
        ::shutdown(fd, SHUT_WR);
        // Read until the server ends the connection.
        const QDeadlineTimer deadline(3000);
        pollfd readable{fd, POLLIN, 0};
        // poll returns 0 once the deadline passes, so a server that never closes leaves
        // closedByServer false instead of hanging the test. remainingTime shrinks each round,
        // which makes 3000 ms the total wait rather than a per-read wait.
        while (::poll(&readable, 1, int(deadline.remainingTime())) > 0) {
            char chunk[256];
            const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
            if (count <= 0) {
                // Zero from recv is the orderly end of the stream; an error is counted the same
                // way.
                reply.closedByServer = true;
                break;
            }
            reply.answer.append(chunk, count);
        }
        ::close(fd);
        return reply;
    });
}

// What a crashed instance leaves behind: a lock file whose process is gone.
bool makeStaleLock(const QString &path)
{
    // The lock is taken in a child process, so its recorded owner has exited by the time waitpid
    // returns. QLockFile treats a lock whose process no longer exists as stale.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(path);
        lock.tryLock(0);
        ::_exit(0); // no destructor: the lock file stays
    }
    int status = 0;
    // True only if fork succeeded, that same child was reaped, and the lock file is still on disk.
    return child > 0 && ::waitpid(child, &status, 0) == child && QFileInfo::exists(path);
}

// Creates the parent folders and writes content; success requires every byte to be written. The
// default content is the macro body used for every macro file in these tests.
bool writeFile(const QString &path, const QByteArray &content = "\"0110000000000000 0001\"\r\n")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// XDG_RUNTIME_DIR is not among the variables TestEnvironment restores.
class RuntimeDirGuard
{
public:
    // Records both the value and whether the variable existed, because restoring an empty value
    // would not give back an unset variable.
    RuntimeDirGuard()
        : m_value(qgetenv("XDG_RUNTIME_DIR"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
    }
    ~RuntimeDirGuard()
    {
        if (m_wasSet)
            qputenv("XDG_RUNTIME_DIR", m_value);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    Q_DISABLE_COPY_MOVE(RuntimeDirGuard)

private:
    QByteArray m_value;
    bool m_wasSet;
};

// A first instance listening on a socket inside the test's folder and
// answering on its command channel, with a few macro files beside it.
struct Running
{
    // Members are initialised in declaration order, so env must come first: the paths below are
    // built from its folder. Likewise pacer and waiter must precede port, port must precede
    // commands, and commands and timerLog must precede channel.
    TestEnvironment env;
    MemorySettingsStore settings;
    QString macro = env.filePath(QStringLiteral("macros/lights.cro"));
    QString spaced = env.filePath(QStringLiteral("my macros/all off.cro"));
    QString socketPath = env.filePath(QStringLiteral("trb.sock"));
    HoldTimePacer pacer{std::chrono::nanoseconds(0)};
    EventLoopWaiter waiter;
    FireCrackerPort port{pacer, waiter};
    // The factory lambda captures this, so a Running must stay where it is while commands can
    // still call it.
    PortCommands commands{port, [this] { return PlayerContext{port, waiter}; }, env.root()};
    TimerLog timerLog;
    CommandChannel channel{commands, timerLog, QStringLiteral("window")};
    // Created in prepare rather than here, so a test can build the server and wire the channel
    // before it chooses when to listen.
    std::unique_ptr<InstanceServer> server;
    // Records every queued signal the channel emits; the first argument of each record is the
    // requested path as bytes.
    std::unique_ptr<QSignalSpy> played;

    // Built, not listening yet.
    bool prepare()
    {
        if (!writeFile(macro) || !writeFile(spaced))
            return false;
        server = std::make_unique<InstanceServer>(settings, socketPath);
        QObject::connect(server.get(), &InstanceServer::connected, &channel, &CommandChannel::serve);
        played = std::make_unique<QSignalSpy>(&channel, &CommandChannel::queued);
        return true;
    }
    // True only when this process becomes the listening instance; OtherInstanceRunning or any
    // other result gives false.
    bool start() { return prepare() && server->listen() == InstanceServer::ListenResult::Listening; }
    // Decodes with QFile::decodeName, the counterpart of the encodeName used when sending.
    QStringList playedPaths() const
    {
        QStringList paths;
        for (const QByteArray &path : playedBytes())
            paths.append(QFile::decodeName(path));
        return paths;
    }
    // A newcomer without a macro asks for nothing to be played.
    QByteArrayList playedBytes() const
    {
        QByteArrayList paths;
        for (const QList<QVariant> &call : std::as_const(*played)) {
            if (!call.value(0).toByteArray().isEmpty())
                paths.append(call.value(0).toByteArray());
        }
        return paths;
    }
};

} // namespace

// Each slot builds its own TestEnvironment, so the cases share no socket files or settings.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstInstancePublishesAnOwnerOnlySocket();
    void handOver_data();
    void handOver();
    void badInputIsDroppedAndServingGoesOn_data();
    void badInputIsDroppedAndServingGoesOn();
    void silentClientIsDropped();
    void staleSocketFileIsTakenOver();
    void liveInstanceIsLeftAlone();
    void listenDecidesWhoIsFirst_data();
    void listenDecidesWhoIsFirst();
    void nextInstanceListensOnceTheFirstEnds();
    void handOverWaitsForAnInstanceStillStarting();
    void noRunningInstance_data();
    void noRunningInstance();
    void argumentPath_data();
    void argumentPath();
    void defaultServerName_data();
    void defaultServerName();
};

void TestSingleInstance::firstInstancePublishesAnOwnerOnlySocket()
{
    Running first;
    QVERIFY(first.start());

    QVERIFY(first.server->isListening());
    QCOMPARE(first.server->fullServerName(), first.socketPath);
    QCOMPARE(SettingKeys::ActiveWindowHandle.read(first.settings), first.socketPath);
    // Only group and other bits are checked: the socket must grant nothing to anyone but its
    // owner.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(first.socketPath).permissions() & others, QFileDevice::Permissions());

    // An empty argument is still acknowledged, yet playedBytes stays empty because empty paths are
    // filtered out.
    QVERIFY(::handOver(first.socketPath, QString(), QString()));
    QVERIFY(first.playedBytes().isEmpty());

    const std::unique_ptr<LocalConnection> connection =
        LocalConnection::connectTo(first.socketPath, QDeadlineTimer(1000));
    QVERIFY(connection);
    // A connection made by this process has this process's user as its peer. Descriptor -1 yields
    // -1 rather than a real user id.
    QCOMPARE(SingleInstance::peerUserId(connection->descriptor()), qint64(::getuid()));
    QCOMPARE(SingleInstance::peerUserId(-1), qint64(-1));
}

void TestSingleInstance::handOver_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("workingFolder");
    QTest::addColumn<bool>("acknowledged");
    QTest::addColumn<QByteArray>("played");

    // "<root>" stands for the test's folder.
    QTest::newRow("no path: answered, nothing played") << QByteArray() << QByteArray("<root>") << true << QByteArray();
    QTest::newRow("absolute path of a macro: played")
        << QByteArray("<root>/macros/lights.cro") << QByteArray("/") << true << QByteArray("<root>/macros/lights.cro");
    QTest::newRow("path in double quotes: played without them")
        << QByteArray("\"<root>/my macros/all off.cro\"") << QByteArray("/") << true
        << QByteArray("<root>/my macros/all off.cro");
    QTest::newRow("relative path: taken from the sender's folder")
        << QByteArray("lights.cro") << QByteArray("<root>/macros") << true << QByteArray("<root>/macros/lights.cro");
    QTest::newRow("quoted relative path with dot-dot: cleaned")
        << QByteArray("\"../my macros/all off.cro\"") << QByteArray("<root>/macros") << true
        << QByteArray("<root>/my macros/all off.cro");
    QTest::newRow("name that is not UTF-8: played by its bytes")
        << QByteArray("<root>/macros/caf\xe9.cro") << QByteArray("/") << true
        << QByteArray("<root>/macros/caf\xe9.cro");
    QTest::newRow("relative name that is not UTF-8, from the sender's folder")
        << QByteArray("\"caf\xe9.cro\"") << QByteArray("<root>/macros") << true
        << QByteArray("<root>/macros/caf\xe9.cro");
    // The file whose name ends in CR is written in the test body with different content, so
    // playing it shows the CR was kept as part of the name rather than stripped as a line end.
    QTest::newRow("name ending in CR: that file played, not the one without it")
        << QByteArray("<root>/macros/lights.cro\r") << QByteArray("/") << true
        << QByteArray("<root>/macros/lights.cro\r");
    QTest::newRow("missing file: refused, not played")
        << QByteArray("<root>/macros/gone.cro") << QByteArray("/") << false << QByteArray();
    QTest::newRow("a folder: refused, not played") << QByteArray("<root>/macros") << QByteArray("/") << false
                                                    << QByteArray();
    // locked.cro exists, but the test body removes all of its permissions.
    QTest::newRow("unreadable file: refused, not played")
        << QByteArray("<root>/macros/locked.cro") << QByteArray("/") << false << QByteArray();
    // A newline would split the request into two lines. The hand-over does not send it, so the
    // result is false and lights.cro is not played.
    QTest::newRow("a line break in the name: not sent, so no other file is played")
        << QByteArray("<root>/macros/lights.cro\n.cro") << QByteArray("/") << false << QByteArray();
}

void TestSingleInstance::handOver()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, workingFolder);
    QFETCH(bool, acknowledged);
    QFETCH(QByteArray, played);
    Running first;
    QVERIFY(first.start());
    const RawNamedFile latin1(first.env.filePath(QStringLiteral("macros")), "caf\xe9.cro",
                              "\"0110000000000000 0001\"\r\n");
    QVERIFY(latin1.written());
    // Both raw-named files go into macros beside lights.cro, and written() is checked before they
    // are used.
    const RawNamedFile endsInCr(first.env.filePath(QStringLiteral("macros")), "lights.cro\r", "\r\n");
    QVERIFY(endsInCr.written());
    const QString locked = first.env.filePath(QStringLiteral("macros/locked.cro"));
    QVERIFY(writeFile(locked));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // A user whom file permissions do not restrict could still read the file, so only the locked
    // row is skipped and the other rows still run.
    if (argument.contains("locked") && QFileInfo(locked).isReadable())
        QSKIP("file permissions do not bind this user");
    // Takes its argument by value, so each call substitutes into a copy and the data columns stay
    // unchanged. For example, "<root>/macros" becomes the test folder followed by /macros.
    const auto resolve = [&](QByteArray bytes) { return bytes.replace("<root>", QFile::encodeName(first.env.root())); };

    QCOMPARE(::handOver(first.socketPath, resolve(argument), resolve(workingFolder)), acknowledged);

    // Expects exactly one play of the resolved path when played is set, otherwise none.
    QCOMPARE(first.playedBytes(), played.isEmpty() ? QByteArrayList() : QByteArrayList{resolve(played)});
}

void TestSingleInstance::badInputIsDroppedAndServingGoesOn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("replies");
    QTest::addColumn<bool>("played");

    // "<macro>" stands for the readable macro's absolute path; replies by their first word and code.
    QTest::newRow("CR LF line end: played") << QByteArray("QUEUE <macro>\r\n") << QByteArray("OK") << true;
    // The two bytes in front of the absolute macro path leave a name that does not start with a
    // slash, so it is relative.
    QTest::newRow("bytes before the path make it relative: refused")
        << QByteArray("QUEUE \xff\xfe<macro>\n") << QByteArray("ERR 1") << false;
    // The explicit length keeps the NUL and the text after it: 6 for "QUEUE ", 7 for the
    // placeholder, 1 for NUL, 11 for "/../nothing" and 1 for the newline make 26. The placeholder
    // is replaced later without disturbing the NUL.
    QTest::newRow("NUL cutting the name short: refused")
        << QByteArray("QUEUE <macro>\0/../nothing\n", 26) << QByteArray("ERR 1") << false;
    // A raw QUEUE line carries no working folder here, so the relative name is refused.
    QTest::newRow("relative path from a stranger: refused") << QByteArray("QUEUE lights.cro\n") << QByteArray("ERR 1")
                                                            << false;
    QTest::newRow("a path alone is no request") << QByteArray("<macro>\n") << QByteArray("ERR 1") << false;
    // The leading empty line gets its own ERR 1 before the QUEUE line gets OK, one reply per line
    // in arrival order.
    QTest::newRow("every line is answered, in order")
        << QByteArray("\nQUEUE <macro>\n") << QByteArray("ERR 1,OK") << true;
    // A single line longer than Channel::MaxLineLength: the connection is ended without any reply
    // line.
    QTest::newRow("over-long line: dropped unanswered")
        << QByteArray(Channel::MaxLineLength + 10, 'a') + '\n' << QByteArray() << false;
    // Three times the limit with no line end at all; the server is expected to end the connection
    // rather than keep buffering.
    QTest::newRow("endless bytes without a line end: dropped")
        << QByteArray(3 * Channel::MaxLineLength, '\x01') << QByteArray() << false;
    // The length of 7 keeps the leading NUL. The first line holds four control bytes and the next
    // two are empty, which gives three ERR 1 replies.
    QTest::newRow("binary noise with line ends: answered, not played")
        << QByteArray("\x00\x01\x02\x03\n\n\n", 7) << QByteArray("ERR 1,ERR 1,ERR 1") << false;
}

void TestSingleInstance::badInputIsDroppedAndServingGoesOn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, replies);
    QFETCH(bool, played);
    Running first;
    QVERIFY(first.start());
    bytes.replace("<macro>", QFile::encodeName(first.macro));

    const RawReply reply = sendRaw(first.socketPath, bytes);

    QByteArrayList starts;
    // Each reply line is cut to its first word and code: lines starting with ERR keep five
    // characters, such as "ERR 1", and others keep two, such as "OK". They are then joined with
    // commas to match the data column.
    for (const QByteArray &line : reply.answer.split('\n')) {
        if (!line.isEmpty())
            starts.append(line.startsWith("ERR") ? line.left(5) : line.left(2));
    }
    QCOMPARE(starts.join(','), replies);
    // Every row, including the unanswered ones, must end with the server closing the connection.
    QVERIFY(reply.closedByServer);
    QCOMPARE(first.playedPaths(), played ? QStringList{first.macro} : QStringList());

    // Clears the spy so the follow-up hand-over is checked on its own.
    first.played->clear();
    QVERIFY2(::handOver(first.socketPath, first.macro, QStringLiteral("/")), "the server still serves");
    QCOMPARE(first.playedPaths(), QStringList{first.macro});
}

void TestSingleInstance::silentClientIsDropped()
{
    Running first;
    QVERIFY(first.start());
    // A 100 ms idle limit lets the silent connection be dropped well inside the 3000 ms wait
    // below.
    first.channel.setIdleTimeout(100);

    const std::unique_ptr<LocalConnection> silent = LocalConnection::connectTo(first.socketPath, QDeadlineTimer(1000));
    QVERIFY(silent);

    // The client never sends a byte, so isOpen turning false shows that the server closed the
    // connection.
    QTRY_COMPARE_WITH_TIMEOUT(silent->isOpen(), false, 3000);
    QCOMPARE(first.played->count(), 0);
}

void TestSingleInstance::staleSocketFileIsTakenOver()
{
    Running first;
    // A socket file with no listener already occupies socketPath before start, and listening must
    // still succeed at that same path.
    QVERIFY(makeStaleSocket(first.socketPath));
    QVERIFY(first.start());

    QCOMPARE(SettingKeys::ActiveWindowHandle.read(first.settings), first.socketPath);
    QVERIFY(::handOver(first.socketPath, first.macro, QStringLiteral("/")));
    QCOMPARE(first.playedPaths(), QStringList{first.macro});
}

void TestSingleInstance::liveInstanceIsLeftAlone()
{
    Running first;
    QVERIFY(first.start());
    MemorySettingsStore secondSettings;

    // A second server in the same process, on the same path, with its own settings.
    InstanceServer second(secondSettings, first.socketPath);
    QCOMPARE(second.listen(), InstanceServer::ListenResult::OtherInstanceRunning);
    QCOMPARE(second.runningInstanceName(), first.socketPath);
    QVERIFY(!second.isListening());
    // The losing server must not publish itself: its settings get no ActiveWindow Handle key.
    QVERIFY(!secondSettings.contains(QStringLiteral("ActiveWindow"), QStringLiteral("Handle")));
    QVERIFY2(::handOver(first.socketPath, first.macro, QStringLiteral("/")), "the first instance's socket is intact");
    QCOMPARE(first.playedPaths(), QStringList{first.macro});
}

void TestSingleInstance::listenDecidesWhoIsFirst_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("first");
    QTest::addColumn<QString>("runningAt");

    QTest::newRow("nothing there: first") << QStringLiteral("nothing") << true << QString();
    QTest::newRow("lock held by an instance still starting: hands over to it")
        << QStringLiteral("starting") << false << QStringLiteral("<socket>");
    QTest::newRow("lock left by a crash: first") << QStringLiteral("crashed") << true << QString();
    QTest::newRow("instance of another runtime folder published: hands over there")
        << QStringLiteral("elsewhere") << false << QStringLiteral("<elsewhere>");
    QTest::newRow("published socket of a crash: first") << QStringLiteral("published crash") << true << QString();
}

void TestSingleInstance::listenDecidesWhoIsFirst()
{
    QFETCH(QString, before);
    QFETCH(bool, first);
    QFETCH(QString, runningAt);
    TestEnvironment env;
    MemorySettingsStore settings;
    const QString socket = env.filePath(QStringLiteral("trb.sock"));
    const QString elsewhere = env.filePath(QStringLiteral("other/trb.sock"));
    QVERIFY(QDir().mkpath(env.filePath(QStringLiteral("other"))));
    // The lock file sits beside the socket with a .lock suffix. Holding it without listening plays
    // the part of an instance that is still starting.
    QLockFile starting(socket + QStringLiteral(".lock"));
    std::unique_ptr<InstanceServer> other;
    if (before == u"starting") {
        QVERIFY(starting.tryLock(0));
    } else if (before == u"crashed") {
        QVERIFY(makeStaleLock(socket + QStringLiteral(".lock")));
    } else if (before == u"elsewhere") {
        // Listens at a path in another folder and, because it shares the settings, publishes that
        // path as the active handle.
        other = std::make_unique<InstanceServer>(settings, elsewhere);
        QCOMPARE(other->listen(), InstanceServer::ListenResult::Listening);
    } else if (before == u"published crash") {
        // Publishes a path whose socket has no listener, as a crashed instance would leave it in
        // the settings.
        QVERIFY(makeStaleSocket(elsewhere));
        SettingKeys::ActiveWindowHandle.write(settings, elsewhere);
    }

    InstanceServer server(settings, socket);
    const InstanceServer::ListenResult result = server.listen();

    QCOMPARE(result, first ? InstanceServer::ListenResult::Listening : InstanceServer::ListenResult::OtherInstanceRunning);
    QCOMPARE(server.isListening(), first);
    runningAt.replace(QLatin1String("<socket>"), socket).replace(QLatin1String("<elsewhere>"), elsewhere);
    QCOMPARE(server.runningInstanceName(), runningAt);
    // The handle read back is this server's socket when it won, the other instance's path when one
    // listens elsewhere, and empty otherwise, as in the starting row.
    QCOMPARE(SettingKeys::ActiveWindowHandle.read(settings), first ? socket : other ? elsewhere : QString());
    if (other)
        QVERIFY2(other->isListening(), "the running instance keeps its socket");
}

void TestSingleInstance::nextInstanceListensOnceTheFirstEnds()
{
    TestEnvironment env;
    MemorySettingsStore settings;
    const QString socket = env.filePath(QStringLiteral("trb.sock"));
    // Held in a unique_ptr so it can be destroyed partway through the test.
    auto first = std::make_unique<InstanceServer>(settings, socket);
    QCOMPARE(first->listen(), InstanceServer::ListenResult::Listening);
    InstanceServer next(settings, socket);
    QCOMPARE(next.listen(), InstanceServer::ListenResult::OtherInstanceRunning);

    // Destroying the first server frees the path, so the same next object succeeds when it calls
    // listen a second time.
    first.reset();
    QCOMPARE(next.listen(), InstanceServer::ListenResult::Listening);
    // Once next becomes first, the running-instance name left from its failed attempt is empty.
    QVERIFY(next.runningInstanceName().isEmpty());
}

void TestSingleInstance::handOverWaitsForAnInstanceStillStarting()
{
    // The first instance holds its lock and is about to listen when the
    // newcomer connects.
    Running first;
    // The server is built but not yet listening, so the newcomer's early attempts find no
    // listener.
    QVERIFY(first.prepare());
    // The hand-over blocks for up to 5000 ms, so it runs on another thread while this thread keeps
    // processing events.
    auto newcomer = std::async(std::launch::async, [&] {
        return HandOver::toRunning(first.socketPath, QFile::encodeName(first.macro), "/", 5000).result;
    });
    // Leaves the newcomer 200 ms without a listener, well inside its 5000 ms, before the server
    // starts to listen.
    QTest::qWait(200);
    QCOMPARE(first.server->listen(), InstanceServer::ListenResult::Listening);
    // Polls the future with qWait instead of blocking in get(), because the server in this thread
    // can only accept and answer while events are processed.
    while (newcomer.wait_for(0ms) != std::future_status::ready)
        QTest::qWait(5);

    QCOMPARE(newcomer.get(), HandOver::Result::Acknowledged);
    // Lets any pending queued signal reach the spy before it is read.
    QCoreApplication::processEvents();
    QCOMPARE(first.playedPaths(), QStringList{first.macro});
}

void TestSingleInstance::noRunningInstance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("staleFile");

    QTest::newRow("socket is gone") << QStringLiteral("<root>/trb.sock") << false;
    QTest::newRow("socket file left by a crash") << QStringLiteral("<root>/trb.sock") << true;
    // A value that is not a socket path at all, as an older settings value may hold, must also
    // count as no running instance.
    QTest::newRow("a window handle from an old version") << QStringLiteral("1311052") << false;
}

void TestSingleInstance::noRunningInstance()
{
    QFETCH(QString, name);
    QFETCH(bool, staleFile);
    TestEnvironment env;
    name.replace(QLatin1String("<root>"), env.root());
    if (staleFile)
        QVERIFY(makeStaleSocket(name));
    const QString macro = env.filePath(QStringLiteral("lights.cro"));
    QVERIFY(writeFile(macro));

    // Nobody comes to listen: the hand-over gives up soon, not at the end of
    // the time it would wait for an answer.
    QElapsedTimer clock;
    clock.start();
    // 20000 ms is the time it would wait for an answer, and the check below requires
    // NobodyListening within 5000 ms.
    QCOMPARE(HandOver::toRunning(name, QFile::encodeName(macro), "/", 20000).result,
             HandOver::Result::NobodyListening);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
}

void TestSingleInstance::argumentPath_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty stays empty") << QByteArray() << QByteArray();
    QTest::newRow("a pair of quotes alone is empty") << QByteArray("\"\"") << QByteArray();
    QTest::newRow("absolute path unchanged") << QByteArray("/srv/m/a.cro") << QByteArray("/srv/m/a.cro");
    QTest::newRow("quotes removed") << QByteArray("\"/srv/m/a b.cro\"") << QByteArray("/srv/m/a b.cro");
    QTest::newRow("opening quote without a closing one") << QByteArray("\"/srv/m/a.cro") << QByteArray("/srv/m/a.cro");
    // Quote removal only starts from an opening quote, so the trailing quote stays in the name,
    // which is resolved against /home/u.
    QTest::newRow("quote only at the end is part of the name") << QByteArray("a.cro\"") << QByteArray("/home/u/a.cro\"");
    QTest::newRow("relative against the working folder") << QByteArray("sub/./a.cro") << QByteArray("/home/u/sub/a.cro");
    // The quotes are removed first, then /home/u/../a.cro is cleaned to /home/a.cro.
    QTest::newRow("dot-dot resolved") << QByteArray("\"../a.cro\"") << QByteArray("/home/a.cro");
    // From /home/u, four levels up would go past the root; the extra levels are dropped, leaving
    // /a.cro.
    QTest::newRow("dot-dot above the root stays at the root") << QByteArray("../../../../a.cro") << QByteArray("/a.cro");
    // The double slash is collapsed, and the bytes that are not UTF-8 pass through unchanged
    // because the result is a QByteArray.
    QTest::newRow("bytes that are not UTF-8 kept") << QByteArray("sub//caf\xe9\xff.cro")
                                                   << QByteArray("/home/u/sub/caf\xe9\xff.cro");
}

void TestSingleInstance::argumentPath()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, expected);
    // /home/u is the working folder for every row, and no file needs to exist.
    QCOMPARE(SingleInstance::argumentPath(argument, "/home/u"), expected);
}

void TestSingleInstance::defaultServerName_data()
{
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("inRuntimeDir");

    QTest::newRow("private runtime folder is used") << QStringLiteral("<root>/run") << true << true;
    QTest::newRow("no runtime folder: per-user name") << QString() << false << false;
    QTest::newRow("runtime folder that does not exist") << QStringLiteral("<root>/missing") << false << false;
    QTest::newRow("relative runtime folder is ignored") << QStringLiteral("run") << false << false;
    // The root plus a slash and 100 characters makes a path too long for the sockaddr_un path
    // field, which holds 108 bytes on Linux, so the per-user name is expected.
    QTest::newRow("runtime folder too long for a socket")
        << QStringLiteral("<root>/") + QString(100, u'd') << true << false;
}

void TestSingleInstance::defaultServerName()
{
    QFETCH(QString, runtimeDir);
    QFETCH(bool, create);
    QFETCH(bool, inRuntimeDir);
    TestEnvironment env;
    // Restores XDG_RUNTIME_DIR when the test ends, whichever row ran.
    RuntimeDirGuard guard;
    runtimeDir.replace(QLatin1String("<root>"), env.root());
    if (create)
        QVERIFY(QDir().mkpath(runtimeDir));
    if (runtimeDir.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));

    // The per-user name ends in the numeric user id; with a usable runtime folder, it is placed
    // inside that folder.
    const QString ourName = QStringLiteral("torlund-trb-") + QString::number(::getuid());
    QCOMPARE(SingleInstance::defaultServerName(), inRuntimeDir ? runtimeDir + QLatin1Char('/') + ourName : ourName);
}

// Runs without a GUI application, but QCoreApplication still provides the event loop that the
// socket tests rely on.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
