#pragma once

#include "settingsstore.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One TRB per user. The first instance listens on a local socket and
// publishes its name under ActiveWindow/Handle; a later instance sends its
// macro path (or an empty line) there, waits for "OK" and ends.
namespace SingleInstance {

// Longest line a hand-over may carry; longer input is dropped unread.
inline constexpr qsizetype MaxLineBytes = 64 * 1024;
inline constexpr int DefaultTimeoutMs = 2000;
// The running instance's answer to every complete line.
inline constexpr char Acknowledgement[] = "OK\n";

// A socket in $XDG_RUNTIME_DIR (private to the user) when there is one,
// else "torlund-trb-<uid>" in the temporary folder.
QString defaultServerName();

// The path a command-line argument names: surrounding double quotes removed,
// made absolute against workingFolder. Empty stays empty.
QString argumentPath(const QString &argument, const QString &workingFolder);

// Sends argumentPath(argument, workingFolder) to the instance published in
// the settings. True when a running instance acknowledged it; false when none
// answered, so this one is the first.
bool handOverToRunningInstance(const SettingsStore &settings, const QString &argument, const QString &workingFolder,
                               int timeoutMs = DefaultTimeoutMs);

// An empty hand-over: a running instance answers it and does nothing.
bool isAnotherInstanceRunning(const SettingsStore &settings, int timeoutMs = DefaultTimeoutMs);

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
        // Another live instance holds the name: this one should end.
        OtherInstanceRunning,
        Failed,
    };

    explicit InstanceServer(SettingsStore &settings, QObject *parent = nullptr);
    InstanceServer(SettingsStore &settings, const QString &serverName, QObject *parent = nullptr);
    ~InstanceServer() override;
    Q_DISABLE_COPY_MOVE(InstanceServer)

    // Listens, taking over a socket file left by a crashed instance, and
    // publishes the socket's full path under ActiveWindow/Handle.
    ListenResult listen();
    bool isListening() const;
    QString fullServerName() const;
    // A connection that has not sent its line by then is dropped, so a
    // silent client cannot hold a socket for the whole run.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }

Q_SIGNALS:
    // A later instance handed over a path that names a readable file.
    void handOver(const QString &path);

private:
    void accept();
    void readLine(QLocalSocket *socket);

    SettingsStore &m_settings;
    QString m_serverName;
    QLocalServer *m_server;
    int m_idleTimeoutMs = 5000;
};
