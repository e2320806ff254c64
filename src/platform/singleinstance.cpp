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

QByteArray handedOverPath(const QByteArray &line)
{
    QByteArray path = line.left(line.indexOf('\n'));
    if (path.endsWith('\r'))
        path.chop(1);
    if (!path.startsWith('/') || path.contains('\0'))
        return {};
    return cleanPath(path);
}

std::unique_ptr<LocalConnection> connectTo(const QString &serverName, int timeoutMs)
{
    // The first instance takes its lock just before it listens: a newcomer
    // can come between the two, but not for long.
    const QDeadlineTimer deadline(timeoutMs);
    constexpr int retryMs = 20;
    for (;;) {
        std::unique_ptr<LocalConnection> connection = LocalConnection::connectTo(serverName, deadline);
        // What is asked and answered is private: never talk to another user's process.
        if (connection)
            return isOurUser(*connection) ? std::move(connection) : nullptr;
        if (deadline.remainingTime() <= retryMs)
            return nullptr;
        QThread::msleep(retryMs);
    }
}

std::unique_ptr<LocalConnection> connectToRunning(const SettingsStore &settings)
{
    const QString published = SettingKeys::ActiveWindowHandle.read(settings);
    for (const QString &name : {defaultServerName(), published}) {
        if (name.isEmpty())
            continue;
        if (std::unique_ptr<LocalConnection> connection = connectTo(name, 0))
            return connection;
    }
    return nullptr;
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
