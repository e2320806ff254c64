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
// under ActiveWindow/Handle; a later instance finds the lock taken, sends its
// macro path (or an empty line) to the socket, waits for "OK" and ends.
namespace SingleInstance {

// Longest line a hand-over may carry; longer input is dropped unread.
inline constexpr qsizetype MaxLineBytes = 64 * 1024;
inline constexpr int DefaultTimeoutMs = 2000;
// The running instance's answer to every complete line.
inline constexpr char Acknowledgement[] = "OK\n";

// A socket in $XDG_RUNTIME_DIR (private to the user) when there is one,
// else "torlund-trb-<uid>" in the temporary folder.
QString defaultServerName();

// Paths here are bytes, as the system gives and takes them: a name need not
// be valid text in the locale's encoding (see FileByName).

// The path a command-line argument names: surrounding double quotes removed,
// made absolute against workingFolder. Empty stays empty.
QByteArray argumentPath(const QByteArray &argument, const QByteArray &workingFolder);

// The line that hands argumentPath(argument, workingFolder) over. It ends in
// CR LF, so a name that ends in CR keeps it. Empty when the path holds a line
// end, which no line can carry.
QByteArray handOverLine(const QByteArray &argument, const QByteArray &workingFolder);

// The path the first line a later instance sent names, when it may name a
// macro: absolute, without NUL (which would cut the name short at the
// system call), cleaned; empty otherwise. A CR before the line end is dropped.
QByteArray handedOverPath(const QByteArray &line);

enum class HandOverResult {
    Acknowledged,
    // Nothing of ours listens there: the instance has ended.
    NobodyListening,
    // Connected, but no acknowledgement in time: the path may still be played.
    NoAnswer,
    // The path holds a line end, which a hand-over line cannot carry; nothing was sent.
    Unsendable,
};

// Sends handOverLine(argument, workingFolder) to the instance listening on
// serverName and waits for its answer. An instance that is still starting
// may not listen yet: connecting is retried until the deadline.
HandOverResult handOver(const QString &serverName, const QByteArray &argument, const QByteArray &workingFolder,
                        int timeoutMs = DefaultTimeoutMs);

// The user id of the process at the other end of a connected local socket,
// or -1 when it cannot be told.
qint64 peerUserId(qintptr socketDescriptor);

} // namespace SingleInstance

// The first instance's end of the hand-over.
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
    // A connection that has not sent its line by then is dropped, so a
    // silent client cannot hold a socket for the whole run.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }

Q_SIGNALS:
    // A later instance handed over a path that names a readable file.
    void handOver(const QByteArray &path);

private:
    void accept(LocalConnection *connection);
    void readLine(LocalConnection *connection);

    SettingsStore &m_settings;
    QString m_serverName;
    QString m_runningInstance;
    std::unique_ptr<QLockFile> m_lock;
    LocalListener *m_listener;
    int m_idleTimeoutMs = 5000;
};
