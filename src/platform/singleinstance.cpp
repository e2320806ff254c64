#include "singleinstance.h"

#include "platform/localsocket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace SingleInstance {

namespace {

// A socket path must fit sockaddr_un (108 bytes), with room to spare.
constexpr qsizetype kMaxSocketPath = 90;

QString ourName()
{
    return QStringLiteral("torlund-trb-") + QString::number(::getuid());
}

bool isOurUser(const LocalConnection &connection)
{
    return peerUserId(connection.descriptor()) == qint64(::getuid());
}

// Without "." and ".." steps or doubled slashes. Latin-1 carries each byte
// as one character, so the bytes of every name come back unchanged.
QByteArray cleanPath(const QByteArray &path)
{
    QByteArray clean = QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
    // The root is its own parent; Qt keeps a ".." step above it.
    while (clean.startsWith("/../"))
        clean.remove(0, 3);
    return clean == "/.." ? QByteArrayLiteral("/") : clean;
}

} // namespace

QString defaultServerName()
{
    // The runtime folder is the user's own (mode 0700), so no other user can
    // take the name first; /tmp is shared.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        const QString path = QDir(runtime).filePath(ourName());
        if (QFile::encodeName(path).size() <= kMaxSocketPath)
            return path;
    }
    return ourName();
}

QByteArray argumentPath(const QByteArray &argument, const QByteArray &workingFolder)
{
    QByteArray path = argument;
    if (path.startsWith('"')) {
        path.remove(0, 1);
        if (path.endsWith('"'))
            path.chop(1);
    }
    if (path.isEmpty())
        return {};
    if (!path.startsWith('/'))
        path = workingFolder + '/' + path;
    return cleanPath(path);
}

QByteArray handOverLine(const QByteArray &argument, const QByteArray &workingFolder)
{
    const QByteArray path = argumentPath(argument, workingFolder);
    return path.contains('\n') ? QByteArray() : path + "\r\n";
}

QByteArray handedOverPath(const QByteArray &line)
{
    QByteArray path = line.left(line.indexOf('\n'));
    if (path.endsWith('\r'))
        path.chop(1);
    if (!path.startsWith('/') || path.contains('\0'))
        return {};
    return cleanPath(path);
}

HandOverResult handOver(const QString &serverName, const QByteArray &argument, const QByteArray &workingFolder,
                        int timeoutMs)
{
    const QByteArray line = handOverLine(argument, workingFolder);
    if (line.isEmpty())
        return HandOverResult::Unsendable;
    const QDeadlineTimer deadline(timeoutMs);
    // The first instance takes its lock just before it listens: a newcomer
    // can come between the two, but not for long.
    const QDeadlineTimer connectDeadline(std::min(timeoutMs, 1000));
    constexpr int retryMs = 20;
    std::unique_ptr<LocalConnection> connection;
    for (;;) {
        connection = LocalConnection::connectTo(serverName, connectDeadline);
        if (connection)
            break;
        if (connectDeadline.remainingTime() <= retryMs)
            return HandOverResult::NobodyListening;
        QThread::msleep(retryMs);
    }
    // A path is private: never tell it to another user's process.
    if (!isOurUser(*connection))
        return HandOverResult::NobodyListening;
    // Only the first few bytes matter: anything but "OK" is no answer.
    constexpr qsizetype maxAnswer = 16;
    connection->setMaxLineLength(maxAnswer);
    if (!connection->writeAll(line, deadline) || !connection->waitForLine(deadline))
        return HandOverResult::NoAnswer;
    return connection->readLine() == Acknowledgement ? HandOverResult::Acknowledged : HandOverResult::NoAnswer;
}

qint64 peerUserId(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (socketDescriptor < 0 || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return qint64(credentials.uid);
}

} // namespace SingleInstance
