#include "platform/singleinstance.h"

#include "platform/localsocket.h"

#include <QFile>
#include <QLockFile>

#include <unistd.h>

namespace {

constexpr int kProbeTimeoutMs = 500;

enum class Holder { Nobody, Us, SomeoneElse };

// Who answers on the name: a live instance of ours, another user's
// process, or nobody (a socket file left by a crash).
Holder holderOf(const QString &name)
{
    const std::unique_ptr<LocalConnection> probe = LocalConnection::connectTo(name, QDeadlineTimer(kProbeTimeoutMs));
    if (!probe)
        return Holder::Nobody;
    const bool ours = SingleInstance::peerUserId(probe->descriptor()) == qint64(::getuid());
    return ours ? Holder::Us : Holder::SomeoneElse;
}

void drop(LocalConnection *connection)
{
    connection->close();
    connection->deleteLater();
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
    , m_listener(new LocalListener(this))
{
    // The socket file is owner-only; accept() also checks the peer's user id.
    connect(m_listener, &LocalListener::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer()
{
    // The socket goes before the lock, so a newcomer that takes the lock
    // finds no one answering here.
    m_listener->close();
}

InstanceServer::ListenResult InstanceServer::listen()
{
    if (m_listener->isListening())
        return ListenResult::Listening;
    m_runningInstance.clear();
    // Whoever takes the lock first is the first instance, also when two start
    // at the same moment; a lock left by a crash is taken over (its process
    // is gone). It is never given up for age: a TRB runs for weeks.
    m_lock = std::make_unique<QLockFile>(localSocketPath(m_serverName) + QStringLiteral(".lock"));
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
    // the socket file of that name is removed before listening, so a live
    // one has to be found before, not by a failing listen.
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
    QFile::remove(localSocketPath(m_serverName));
    if (!m_listener->listen(m_serverName)) {
        m_lock.reset();
        return ListenResult::Failed;
    }
    // The full path, so a later instance with another TMPDIR finds it too.
    SettingKeys::ActiveWindowHandle.write(m_settings, m_listener->path());
    return ListenResult::Listening;
}

bool InstanceServer::isListening() const
{
    return m_listener->isListening();
}

QString InstanceServer::fullServerName() const
{
    return m_listener->path();
}

void InstanceServer::accept(LocalConnection *connection)
{
    if (SingleInstance::peerUserId(connection->descriptor()) != qint64(::getuid())) {
        drop(connection);
        return;
    }
    Q_EMIT connected(connection);
}
