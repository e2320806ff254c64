#include "platform/singleinstance.h"


#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kProbeTimeoutMs = 500;

// Where QLocalServer puts a socket of that name.
QString socketPath(const QString &name)
{
    return QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
}

enum class Holder { Nobody, Us, SomeoneElse };

// Who answers on the name: a live instance of ours, another user's
// process, or nobody (a socket file left by a crash).
Holder holderOf(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(kProbeTimeoutMs))
        return Holder::Nobody;
    const bool ours = SingleInstance::peerUserId(probe.socketDescriptor()) == qint64(::getuid());
    probe.abort();
    return ours ? Holder::Us : Holder::SomeoneElse;
}

// The line as a path worth playing: one that names a readable file. It is
// looked at, not opened: opening a serial port, say, raises its lines.
QByteArray playablePath(const QByteArray &line)
{
    const QByteArray path = SingleInstance::handedOverPath(line);
    struct stat status = {};
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || ::access(path.constData(), R_OK) != 0)
        return {};
    return path;
}

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

InstanceServer::InstanceServer(SettingsStore &settings, QObject *parent)
    : InstanceServer(settings, SingleInstance::defaultServerName(), parent)
{
}

InstanceServer::InstanceServer(SettingsStore &settings, const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_serverName(serverName)
    , m_server(new QLocalServer(this))
{
    // Owner-only socket file; accept() also checks the peer's user id.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer()
{
    // The socket goes before the lock, so a newcomer that takes the lock
    // finds no one answering here.
    m_server->close();
}

InstanceServer::ListenResult InstanceServer::listen()
{
    if (m_server->isListening())
        return ListenResult::Listening;
    m_runningInstance.clear();
    // Whoever takes the lock first is the first instance, also when two start
    // at the same moment; a lock left by a crash is taken over (its process
    // is gone). It is never given up for age: a TRB runs for weeks.
    m_lock = std::make_unique<QLockFile>(socketPath(m_serverName) + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        if (!held)
            return ListenResult::Failed;
        m_runningInstance = m_serverName;
        return ListenResult::OtherInstanceRunning;
    }
    // The lock tells only about instances that share this socket folder. A
    // TRB started with another runtime folder (from a desktop session, where
    // this one comes from a plain shell) published where it listens; and
    // Qt's owner-only listen renames its socket over whatever has the name,
    // so a live one has to be found before, not by a failing listen.
    const QString published = SettingKeys::ActiveWindowHandle.read(m_settings);
    for (const QString &name : {m_serverName, published}) {
        if (name.isEmpty())
            continue;
        switch (holderOf(name)) {
        case Holder::Us:
            m_lock.reset();
            m_runningInstance = name;
            return ListenResult::OtherInstanceRunning;
        case Holder::SomeoneElse:
            if (name != m_serverName)
                continue;
            m_lock.reset();
            return ListenResult::Failed;
        case Holder::Nobody:
            break;
        }
    }
    // A socket file left by a crashed instance.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        m_lock.reset();
        return ListenResult::Failed;
    }
    // The full path, so a later instance with another TMPDIR finds it too.
    SettingKeys::ActiveWindowHandle.write(m_settings, m_server->fullServerName());
    return ListenResult::Listening;
}

bool InstanceServer::isListening() const
{
    return m_server->isListening();
}

QString InstanceServer::fullServerName() const
{
    return m_server->fullServerName();
}

void InstanceServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (SingleInstance::peerUserId(socket->socketDescriptor()) != qint64(::getuid())) {
            drop(socket);
            continue;
        }
        // A full buffer without a line end is garbage; reading stops there.
        socket->setReadBufferSize(SingleInstance::MaxLineBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(m_idleTimeoutMs, socket, [socket] { drop(socket); });
        readLine(socket);
    }
}

void InstanceServer::readLine(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > SingleInstance::MaxLineBytes)
            drop(socket);
        return;
    }
    const QByteArray line = socket->readLine(SingleInstance::MaxLineBytes + 2);
    if (!line.endsWith('\n')) {
        drop(socket);
        return;
    }
    const QByteArray path = playablePath(line);
    // Answer first: playing a macro takes a while and the other instance
    // only waits to know that it may end.
    QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(SingleInstance::Acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    if (!path.isEmpty())
        Q_EMIT handOver(path);
}
