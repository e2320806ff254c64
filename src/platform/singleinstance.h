#pragma once

#include "platform/settingsstore.h"

#include <QObject>
#include <QString>

#include <memory>

namespace SettingKeys {
inline constexpr SettingKey ActiveWindowHandle{"ActiveWindow", "Handle", ""};
} // namespace SettingKeys

class LocalConnection;
class LocalListener;
class QLockFile;

// One TRB per user. The first instance holds a lock file beside its local
// socket for its whole run, listens on the socket and publishes its name
// under ActiveWindow/Handle; a later instance finds the lock taken and talks
// to the first one through the socket instead (its command channel).
namespace SingleInstance {

inline constexpr int DefaultTimeoutMs = 2000;

// A socket in $XDG_RUNTIME_DIR (private to the user) when there is one,
// else "torlund-trb-<uid>" in the temporary folder.
QString defaultServerName();

// Paths here are bytes, as the system gives and takes them: a name need not
// be valid text in the locale's encoding (see FileByName).

// The path a command-line argument names: surrounding double quotes removed,
// made absolute against workingFolder. Empty stays empty.
QByteArray argumentPath(const QByteArray &argument, const QByteArray &workingFolder);

// The path a line's text names, when it may name a macro: absolute, without
// NUL (which would cut the name short at the system call), cleaned; empty
// otherwise. The text ends at the first line end; a CR before it is dropped.
QByteArray handedOverPath(const QByteArray &line);

// A connection to the instance of this user listening on serverName. An
// instance that is still starting may not listen yet: connecting is retried
// until the deadline. Null when nobody of this user answers there.
std::unique_ptr<LocalConnection> connectTo(const QString &serverName, int timeoutMs = DefaultTimeoutMs);

// A connection to the instance running for this user, found under the
// default name or the one it published; null at once when none runs.
std::unique_ptr<LocalConnection> connectToRunning(const SettingsStore &settings);

// The user id of the process at the other end of a connected local socket,
// or -1 when it cannot be told.
qint64 peerUserId(qintptr socketDescriptor);

} // namespace SingleInstance

// The first instance's end of the socket.
class InstanceServer final : public QObject
{
    Q_OBJECT

public:
    enum class ListenResult {
        Listening,
        // Another live instance, also one still starting, owns the hand-over:
        // this one hands over to runningInstanceName() and ends.
        OtherInstanceRunning,
        Failed,
    };

    explicit InstanceServer(SettingsStore &settings, QObject *parent = nullptr);
    InstanceServer(SettingsStore &settings, const QString &serverName, QObject *parent = nullptr);
    ~InstanceServer() override;
    Q_DISABLE_COPY_MOVE(InstanceServer)

    // Takes the lock that makes this instance the first, listens (taking over
    // a socket file left by a crashed instance) and publishes the socket's
    // full path under ActiveWindow/Handle. The lock is held until this
    // object ends, so a live instance never loses its name to a newcomer.
    ListenResult listen();
    // Where the instance found by listen() takes hand-overs.
    QString runningInstanceName() const { return m_runningInstance; }
    bool isListening() const;
    QString fullServerName() const;

Q_SIGNALS:
    // A process of this user connected; the connection is a child of this
    // server until a receiver takes it over.
    void connected(LocalConnection *connection);

private:
    void accept(LocalConnection *connection);

    SettingsStore &m_settings;
    QString m_serverName;
    QString m_runningInstance;
    std::unique_ptr<QLockFile> m_lock;
    LocalListener *m_listener;
};
