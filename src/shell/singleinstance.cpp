#include "singleinstance.h"

#include "settingkeys.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace SingleInstance {

namespace {

// A socket path must fit sockaddr_un (108 bytes) with the few characters Qt
// adds while it sets the permissions.
constexpr qsizetype kMaxSocketPath = 90;

QString ourName()
{
    return QStringLiteral("torlund-trb-") + QString::number(::getuid());
}

bool isOurUser(const QLocalSocket &socket)
{
    return peerUserId(socket.socketDescriptor()) == qint64(::getuid());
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

QString argumentPath(const QString &argument, const QString &workingFolder)
{
    QString path = argument;
    if (path.startsWith(QLatin1Char('"'))) {
        path.remove(0, 1);
        if (path.endsWith(QLatin1Char('"')))
            path.chop(1);
    }
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
}

bool handOverToRunningInstance(const SettingsStore &settings, const QString &argument, const QString &workingFolder,
                               int timeoutMs)
{
    const QString name = SettingKeys::ActiveWindowHandle.read(settings);
    if (name.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    // A path is private: never tell it to another user's process.
    if (!isOurUser(socket)) {
        socket.abort();
        return false;
    }
    socket.write(argumentPath(argument, workingFolder).toUtf8() + '\n');
    // Only the first few bytes matter: anything but "OK" is no answer.
    constexpr qsizetype maxAnswer = 16;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < maxAnswer) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        answer += socket.read(maxAnswer - answer.size());
    }
    socket.abort();
    return answer == Acknowledgement;
}

bool isAnotherInstanceRunning(const SettingsStore &settings, int timeoutMs)
{
    return handOverToRunningInstance(settings, QString(), QString(), timeoutMs);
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
