/*
 * Reads the MQTT section of the settings into a HubSettings for the bridge. read decides Off,
 * Unusable or Ready in one pass and stops at the first problem, leaving state Unusable with the
 * reason. The node id it derives serves as the client id and as the base of every unique_id. read
 * calls readPasswordFile only when a password file is named, and that function checks the opened
 * file before reading it.
 */
#include "hubsettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HubSettings", text);
}

// Topics are the user's words; wildcards and empty levels would change what
// the bridge subscribes to.
bool isTopicPrefix(const QString &topic)
{
    // Refuses an empty prefix, '+', '#', a leading or trailing '/', "//" and NUL; the topics are
    // later joined with "/...", so "home/" would give an empty level.
    return !topic.isEmpty() && !topic.contains(u'#') && !topic.contains(u'+') && !topic.startsWith(u'/')
           && !topic.endsWith(u'/') && !topic.contains(QStringLiteral("//")) && !topic.contains(QChar(0));
}

// Stable for this user on this machine, so the hub keeps its entities across restarts.
QString nodeId()
{
    // Characters outside [a-zA-Z0-9_-] become '_': host "my.box" and uid 1000 give the fixed
    // prefix followed by "_my_box_1000"; an empty host name becomes "host".
    QString host = QSysInfo::machineHostName();
    host.replace(QRegularExpression(QStringLiteral("[^a-zA-Z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("torlund_%1_%2").arg(host.isEmpty() ? QStringLiteral("host") : host).arg(::getuid());
}

} // namespace

std::optional<QByteArray> HubSettings::readPasswordFile(const QString &path, QString *problem)
{
    // problem must not be null, since every failure writes to it.
    const QByteArray name = QFile::encodeName(path);
    // Opened first and then looked at, so what is checked is what is read.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Because of O_NOFOLLOW, a symbolic link as the last path component makes open fail here
    // rather than being followed.
    if (descriptor < 0) {
        *problem = tr("the MQTT password file %1 cannot be read: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    struct stat status = {};
    QFile file;
    const bool checked = ::fstat(descriptor, &status) == 0;
    if (!checked || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        *problem = tr("the MQTT password file %1 is not a file").arg(path);
        return std::nullopt;
    }
    // The file must belong to the running user and carry no group or other bits; mode 0644 is
    // refused and reported as "644".
    if (status.st_uid != ::getuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(descriptor);
        *problem = tr("the MQTT password file %1 may be read or changed by others (mode %2): make it yours and "
                      "readable only by you (chmod 600 %1); the bridge stays off until then")
                       .arg(path, QString::number(status.st_mode & 07777, 8));
        return std::nullopt;
    }
    // From here the QFile owns the descriptor and closes it; only if taking it over fails is it
    // closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        *problem = tr("the MQTT password file %1 cannot be read").arg(path);
        return std::nullopt;
    }
    // Only the first line, up to a 4096-byte limit, is the password; CR and LF at its end are
    // dropped, and an empty file gives an empty password rather than an error.
    QByteArray password = file.readLine(4096);
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    return password;
}

HubSettings HubSettings::read(const SettingsStore &settings, const QString &version)
{
    HubSettings hub;
    const QString host = SettingKeys::MqttHost.read(settings).trimmed();
    // No host means Off with no problem, which is the default because Host defaults to "".
    if (host.isEmpty())
        return hub;
    // From here any early return leaves Unusable, with the reason in problem.
    hub.state = State::Unusable;
    bool isNumber = false;
    const int port = SettingKeys::MqttPort.read(settings).trimmed().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535) {
        // Quotes the value as stored, before trimming.
        hub.problem = tr("MQTT Port %1 is no port number (1 to 65535)").arg(SettingKeys::MqttPort.read(settings));
        return hub;
    }
    hub.topics.baseTopic = SettingKeys::MqttBaseTopic.read(settings).trimmed();
    hub.topics.discoveryPrefix = SettingKeys::MqttDiscoveryPrefix.read(settings).trimmed();
    for (const QString &topic : {hub.topics.baseTopic, hub.topics.discoveryPrefix}) {
        if (!isTopicPrefix(topic)) {
            hub.problem = tr("MQTT topic '%1' cannot be used: no '+', '#', empty levels or leading or trailing '/'")
                              .arg(topic);
            return hub;
        }
    }
    hub.topics.nodeId = nodeId();
    hub.topics.version = version;

    hub.broker.host = host;
    hub.broker.port = port;
    hub.broker.user = SettingKeys::MqttUser.read(settings).trimmed();
    hub.broker.caFile = SettingKeys::MqttCaFile.read(settings).trimmed();
    hub.broker.clientId = hub.topics.nodeId;
    // The will uses the availability topic every discovery config names, so the "offline" the
    // broker sends on a lost connection marks all entities unavailable.
    hub.broker.willTopic = HubTopics::availability(hub.topics);
    hub.broker.willPayload = "offline";
    const QString passwordFile = SettingKeys::MqttPasswordFile.read(settings).trimmed();
    if (!passwordFile.isEmpty()) {
        const std::optional<QByteArray> password = readPasswordFile(passwordFile, &hub.problem);
        if (!password)
            return hub;
        hub.broker.password = *password;
    }
    // Reached only when the host, the port, both topics and any password file have passed.
    hub.state = State::Ready;
    return hub;
}
