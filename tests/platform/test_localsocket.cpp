/*
 * Exercises LocalConnection and LocalListener over a Unix socket in a temporary folder. Serving
 * holds the listening side and records every complete line from every accepted connection,
 * optionally echoing each one back. Clients are made either with LocalConnection::connectTo or as
 * raw descriptors from rawConnect, so the server can be fed bytes that the class's own writer
 * would never send. The cases cover line framing, the per-connection line limit, writes larger
 * than the socket buffer in both directions, peers leaving mid-line or only half-closing, connects
 * that must fail quickly, and the socket file's permissions, close-on-exec and ownership of its
 * name.
 */
#include "platform/localsocket.h"
#include "rawsockets.h"
#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// F_GETFD returns the descriptor's flags, and a set FD_CLOEXEC bit means the descriptor is closed
// in any program started by exec.
bool closesOnExec(int descriptor)
{
    return (::fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0;
}

// A listener in the test's folder and the server's end of each connection,
// collecting the lines that arrive on it.
struct Serving
{
    // env is declared first so that path, which is built from it, is initialised after it, since
    // members are initialised in declaration order.
    TestEnvironment env;
    QString path = env.filePath(QStringLiteral("test.sock"));
    LocalListener listener;
    // Connections are kept in arrival order, and server() hands out the first one.
    QList<LocalConnection *> accepted;
    // Lines from all connections are collected in one list, each with its line end kept.
    QByteArrayList lines;
    // Each line that arrives is sent back.
    bool echo = false;
    // This value is read when a connection is accepted, so it must be set before a client
    // connects; the cases set it before listen().
    qsizetype maxLineLength = LocalConnection::DefaultMaxLineLength;

    bool listen()
    {
        // The handler has the listener as its context, so it lives only as long as the listener
        // does.
        QObject::connect(&listener, &LocalListener::newConnection, &listener, [this](LocalConnection *connection) {
            accepted.append(connection);
            connection->setMaxLineLength(maxLineLength);
            // One readyRead may bring several lines or only part of one. The loop takes every
            // complete line and leaves any unfinished tail buffered for the next signal.
            QObject::connect(connection, &LocalConnection::readyRead, connection, [this, connection] {
                while (connection->canReadLine()) {
                    lines.append(connection->readLine());
                    if (echo)
                        connection->write(lines.constLast());
                }
            });
        });
        return listener.listen(path);
    }
    LocalConnection *server()
    {
        // Waits up to 2 s for the first accept and returns nullptr on timeout, so callers check
        // the result before using it.
        return QTest::qWaitFor([this] { return !accepted.isEmpty(); }, 2000) ? accepted.constFirst() : nullptr;
    }
};

} // namespace

class TestLocalSocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesArriveWhole_data();
    void linesArriveWhole();
    void peerOverTheLineLengthIsDropped_data();
    void peerOverTheLineLengthIsDropped();
    void writesLargerThanTheSocketBufferComplete();
    void peerGoingAwayMidLineEndsTheConnection();
    void peerThatOnlyStopsSendingStillGetsItsAnswer();
    void connectingWhereNobodyListensFailsFast_data();
    void connectingWhereNobodyListensFailsFast();
    void listenerIsOwnerOnlyAndTakesNoNameInUse();
};

void TestLocalSocket::linesArriveWhole_data()
{
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("one line in one write") << QByteArrayList{"hello\n"} << QByteArrayList{"hello\n"};
    QTest::newRow("a line split over several writes")
        << QByteArrayList{"hel", "lo", "\n"} << QByteArrayList{"hello\n"};
    QTest::newRow("several lines in one write") << QByteArrayList{"a\nb\r\n"} << QByteArrayList{"a\n", "b\r\n"};
    // "unfinished" never gets a line end, so it never appears, while "b" and "c\n" are joined into
    // "bc\n".
    QTest::newRow("a line and the start of the next")
        << QByteArrayList{"a\nb", "c\n", "unfinished"} << QByteArrayList{"a\n", "bc\n"};
}

void TestLocalSocket::linesArriveWhole()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArrayList, lines);
    Serving serving;
    QVERIFY(serving.listen());
    const std::unique_ptr<LocalConnection> client = LocalConnection::connectTo(serving.path, QDeadlineTimer(1000));
    QVERIFY(client);

    for (const QByteArray &bytes : std::as_const(writes)) {
        QVERIFY(client->writeAll(bytes, QDeadlineTimer(1000)));
        // The 20 ms pause makes each piece tend to arrive as a separate read, so lines must be
        // assembled across reads.
        QTest::qWait(20);
    }

    QTRY_COMPARE(serving.lines, lines);
    // An unfinished line left at the end does not close the connection.
    QVERIFY(serving.server()->isOpen());
}

void TestLocalSocket::peerOverTheLineLengthIsDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<bool>("dropped");

    // With the limit at 16, a 17-byte line (16 'a' plus '\n') is taken, while the 18-byte line in
    // the next row drops the peer.
    QTest::newRow("longest line: taken") << QByteArray(16, 'a') + '\n' << QByteArrayList{QByteArray(16, 'a') + '\n'}
                                         << false;
    QTest::newRow("one byte over, line end after it: dropped") << QByteArray(17, 'a') + '\n' << QByteArrayList()
                                                               << true;
    // 100000 bytes with no line end must drop the peer without waiting for an end that never
    // comes.
    QTest::newRow("endless bytes without a line end: dropped") << QByteArray(100000, 'a') << QByteArrayList() << true;
    QTest::newRow("a line, then too long a one: the first taken")
        << QByteArray("ok\n") + QByteArray(40, 'a') << QByteArrayList{"ok\n"} << true;
}

void TestLocalSocket::peerOverTheLineLengthIsDropped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, dropped);
    Serving serving;
    serving.maxLineLength = 16;
    QVERIFY(serving.listen());
    // A raw descriptor sends the bytes exactly as given, in one call, bypassing LocalConnection's
    // own writer.
    const int client = rawConnect(serving.path);
    QVERIFY(client >= 0);
    LocalConnection *server = serving.server();
    QVERIFY(server);
    QSignalSpy ended(server, &LocalConnection::disconnected);

    ::send(client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);

    QTRY_COMPARE(serving.lines, lines);
    QTRY_COMPARE(server->isOpen(), !dropped);
    // The disconnected signal fires exactly once for a dropped peer, and not at all for a kept
    // one.
    QCOMPARE(ended.count(), dropped ? 1 : 0);
    ::close(client);
}

void TestLocalSocket::writesLargerThanTheSocketBufferComplete()
{
    // Both ways: the client's blocking write and the server's queued one.
    Serving serving;
    serving.echo = true;
    QVERIFY(serving.listen());
    QByteArray sent;
    // 40000 lines of 100 bytes each (the number padded on the left with dots to 99 characters,
    // plus '\n') makes 4,000,000 bytes.
    for (int i = 0; i < 40000; ++i)
        sent += QByteArray::number(i).rightJustified(99, '.') + '\n';

    // The client writes everything before it reads any echo. The server's echoes therefore have to
    // queue while the client is not reading, which tests the server's queued writes as well as the
    // client's blocking one.
    const QByteArray echoed = whileServing<QByteArray>([&] {
        QByteArray received;
        const std::unique_ptr<LocalConnection> client = LocalConnection::connectTo(serving.path, QDeadlineTimer(1000));
        if (!client || !client->writeAll(sent, QDeadlineTimer(20000)))
            return received;
        // waitForLine returning false, on timeout or on close, ends the loop early and leaves
        // received short, so the size comparison below fails.
        while (received.size() < sent.size() && client->waitForLine(QDeadlineTimer(20000)))
            received += client->readLine();
        return received;
    });

    QCOMPARE(echoed.size(), sent.size());
    QVERIFY(echoed == sent);
    // Once all echoes have been read, nothing may be left in the server's write queue.
    QCOMPARE(serving.server()->bytesToWrite(), 0);
}

void TestLocalSocket::peerGoingAwayMidLineEndsTheConnection()
{
    Serving serving;
    QVERIFY(serving.listen());
    std::unique_ptr<LocalConnection> client = LocalConnection::connectTo(serving.path, QDeadlineTimer(1000));
    QVERIFY(client);
    LocalConnection *server = serving.server();
    QVERIFY(server);
    QSignalSpy serverEnded(server, &LocalConnection::disconnected);

    // The server leaves in the middle of a line: the client gets the whole
    // line before it, then stops waiting.
    server->write("whole\nhalf a li");
    // Data queued before this call is still sent, and only then is the connection closed.
    server->closeAfterWriting();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(client->waitForLine(QDeadlineTimer(20000)));
    QCOMPARE(client->readLine(), QByteArray("whole\n"));
    // The trailing "half a li" never becomes a line, and the close must end this wait well before
    // its 20 s deadline, as the elapsed-time check confirms.
    QVERIFY(!client->waitForLine(QDeadlineTimer(20000)));
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!client->isOpen());
    QCOMPARE(serverEnded.count(), 1);

    // The client leaves in the middle of a line: the server ends, no line.
    std::unique_ptr<LocalConnection> second = LocalConnection::connectTo(serving.path, QDeadlineTimer(1000));
    QVERIFY(second);
    // The listener's handler appends the second connection behind the first.
    QTRY_COMPARE(serving.accepted.size(), 2);
    LocalConnection *secondServer = serving.accepted.at(1);
    QSignalSpy secondEnded(secondServer, &LocalConnection::disconnected);
    QVERIFY(second->writeAll("half a li", QDeadlineTimer(1000)));
    // Destroying the client closes its end mid-line. The server discards the unterminated bytes,
    // so lines stays empty.
    second.reset();

    QTRY_COMPARE(secondEnded.count(), 1);
    QVERIFY(!secondServer->isOpen());
    QCOMPARE(serving.lines, QByteArrayList());
}

void TestLocalSocket::peerThatOnlyStopsSendingStillGetsItsAnswer()
{
    // As a script does that sends its request and shuts its sending side.
    Serving serving;
    serving.echo = true;
    QVERIFY(serving.listen());

    const QByteArray answer = whileServing<QByteArray>([&] {
        QByteArray received;
        const int client = rawConnect(serving.path);
        if (client < 0)
            return received;
        ::send(client, "ping\n", 5, MSG_NOSIGNAL);
        ::shutdown(client, SHUT_WR);
        char chunk[64];
        ssize_t count;
        // recv returns 0 once the server closes and -1 on error, and either one ends the loop.
        while ((count = ::recv(client, chunk, sizeof chunk, 0)) > 0)
            received.append(chunk, count);
        ::close(client);
        return received;
    });

    QCOMPARE(answer, QByteArray("ping\n"));
    // After answering a peer that sent end-of-file, the server closes its own end.
    QTRY_VERIFY(!serving.accepted.constFirst()->isOpen());
}

void TestLocalSocket::connectingWhereNobodyListensFailsFast_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("no file") << QStringLiteral("missing");
    QTest::newRow("socket file left by a crash") << QStringLiteral("stale");
    QTest::newRow("a plain file") << QStringLiteral("plain");
    QTest::newRow("a path too long for a socket") << QStringLiteral("long");
}

void TestLocalSocket::connectingWhereNobodyListensFailsFast()
{
    QFETCH(QString, what);
    TestEnvironment env;
    QString path = env.filePath(QStringLiteral("test.sock"));
    // "stale" is a socket file with nobody listening behind it. "plain" is an ordinary file at the
    // socket path. "long" is a name that cannot fit in sockaddr_un's sun_path.
    if (what == u"stale") {
        QVERIFY(makeStaleSocket(path));
    } else if (what == u"plain") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (what == u"long") {
        path = env.filePath(QString(120, u'l'));
    }

    QElapsedTimer clock;
    clock.start();
    // The deadline is 20 s but the connect must fail within 1 s, so none of these cases may wait
    // out the deadline.
    QVERIFY(!LocalConnection::connectTo(path, QDeadlineTimer(20000)));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
}

void TestLocalSocket::listenerIsOwnerOnlyAndTakesNoNameInUse()
{
    Serving serving;
    QVERIFY(serving.listen());
    QCOMPARE(serving.listener.path(), serving.path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Every group and other permission bit must be clear, leaving access to the owner only.
    QCOMPARE(QFileInfo(serving.path).permissions() & others, QFileDevice::Permissions());
    const std::unique_ptr<LocalConnection> client = LocalConnection::connectTo(serving.path, QDeadlineTimer(1000));
    QVERIFY(client);
    QVERIFY(serving.server());
    // Both the client's and the server's descriptors must close on exec.
    QVERIFY2(closesOnExec(client->descriptor()) && closesOnExec(serving.server()->descriptor()),
             "a program TRB starts inherits no socket");

    // A live listener keeps its name; a stale file must be removed first.
    LocalListener second;
    // A second listener refuses a path that a live listener is serving. The connect below shows
    // the first listener still answers.
    QVERIFY(!second.listen(serving.path));
    QVERIFY(LocalConnection::connectTo(serving.path, QDeadlineTimer(1000)));
    const QString stale = serving.env.filePath(QStringLiteral("stale.sock"));
    QVERIFY(makeStaleSocket(stale));
    // Even a socket file with no listener is not taken over; listen succeeds only after the file
    // has been removed.
    QVERIFY(!second.listen(stale));
    QVERIFY(QFile::remove(stale));
    QVERIFY(second.listen(stale));

    second.close();
    // close() removes the socket file that the listener created.
    QVERIFY(!QFileInfo::exists(stale));
}

QTEST_GUILESS_MAIN(TestLocalSocket)
#include "test_localsocket.moc"
