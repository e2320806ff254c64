/*
 * Connects an MQTT hub to the port. start reads the catalogue of described units, named groups and
 * .cro macros, subscribes and connects; each connection announces discovery configs, republishes
 * the known states and, after a delay, clears this node's retained configs that are no longer
 * announced. Incoming messages are hub status, echoes of this node's configs, or commands, which
 * go through the port. Frames the port sends are decoded into unit states, published retained and
 * only when changed. File changes restart a timer, so a burst of them causes one reread of the
 * catalogue, which announces only the differences.
 */
#include "hubbridge.h"

#include "bridge/hubcommand.h"
#include "groups/groupsender.h"
#include "macros/macroplayer.h"
#include "platform/mqttclient.h"
#include "store/trbdatabase.h"
#include "x10/firecrackerport.h"
#include "x10/simulatedfirecracker.h"

#include <QDir>

namespace {

// Each change restarts this single-shot timer, so a burst of saves within a second causes one
// reread.
constexpr int kRefreshDelayMs = 1000;
// Long enough for the broker's retained configs to arrive after a connection.
constexpr int kLeftoverDelayMs = 2000;

// Published as the availability payload, and compared, after trimming, with the hub's status
// message.
const QByteArray kOnline = "online";
const QByteArray kOffline = "offline";

// Descriptions come in two blocks per house starting at units 1 and 9, so entry i of the block at
// 9 is unit 9 + i; for example, its third entry is unit 11. Blank descriptions and blank group
// names leave that unit or group out. Macros are sorted by name, so an unchanged folder compares
// equal.
HubCatalogue readCatalogue(TrbDatabase &database, const QString &programFolder)
{
    HubCatalogue catalogue;
    for (int house = 0; house < TrbDatabase::HouseCount; ++house) {
        for (const int first : {1, 9}) {
            const QStringList descriptions = database.readDescriptions(house, first);
            for (int i = 0; i < descriptions.size(); ++i) {
                const QString description = descriptions.at(i).trimmed();
                if (!description.isEmpty())
                    catalogue.units.append({house, first + i, description});
            }
        }
    }
    // Without a settings row the catalogue has no groups.
    if (const std::optional<SettingsRow> row = database.loadSettingsRow()) {
        for (int group = 0; group < Groups::Count; ++group) {
            const QString name = row->grpName.at(std::size_t(group)).trimmed();
            if (!name.isEmpty())
                catalogue.groups.append({group, name});
        }
    }
    catalogue.macros = QDir(programFolder).entryList({QStringLiteral("*.cro")}, QDir::Files, QDir::Name);
    return catalogue;
}

// With prefix "disc" and node "n", "disc/switch/n/a1/config" matches, but a config under another
// node does not.
bool isConfigTopic(const HubConfig &config, const QString &topic)
{
    return topic.startsWith(config.discoveryPrefix + u'/') && topic.endsWith(QStringLiteral("/config"))
           && topic.contains(u'/' + config.nodeId + u'/');
}

} // namespace

HubBridge::HubBridge(const Sources &sources, QObject *parent)
    : QObject(parent)
    , m_sources(sources)
{
    m_leftovers.setSingleShot(true);
    m_leftovers.setInterval(kLeftoverDelayMs);
    connect(&m_leftovers, &QTimer::timeout, this, &HubBridge::forgetLeftovers);
    // Saving a description, a group name or a macro touches these several
    // times in a row: the catalogue is read again once they are done.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshDelayMs);
    connect(&m_refresh, &QTimer::timeout, this, &HubBridge::refreshCatalogue);
    // Calling start on a running timer restarts it, so each further change pushes the reread back.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_refresh, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_refresh, qOverload<>(&QTimer::start));
}

HubBridge::~HubBridge()
{
    stop();
}

bool HubBridge::start(const HubSettings &settings, QString *problem)
{
    // Sets the problem only when the caller passed a place for it, logs the reason and returns
    // false.
    const auto refuse = [this, problem](const QString &why) {
        if (problem)
            *problem = why;
        Q_EMIT logged(tr("mqtt: the bridge stays off: %1").arg(why));
        return false;
    };
    switch (settings.state) {
    // No client is made, so isRunning stays false and stop does nothing.
    case HubSettings::State::Off:
        return true;
    case HubSettings::State::Unusable:
        return refuse(settings.problem);
    case HubSettings::State::Ready:
        break;
    }
    // The subscription patterns and topics below are all built from this config.
    m_config = settings.topics;
    m_catalogue = readCatalogue(m_sources.database, m_sources.programFolder);
    m_client = std::make_unique<MqttClient>();
    connect(m_client.get(), &MqttClient::connected, this, &HubBridge::connected);
    connect(m_client.get(), &MqttClient::disconnected, this, [this](const QString &reason) {
        Q_EMIT logged(tr("mqtt: not connected: %1").arg(reason));
    });
    connect(m_client.get(), &MqttClient::messageReceived, this, &HubBridge::received);
    for (const QString &pattern : HubTopics::subscriptions(m_config))
        m_client->subscribe(pattern);
    // This bridge's own configs, to find those a former run left behind.
    m_client->subscribe(m_config.discoveryPrefix + QStringLiteral("/+/") + m_config.nodeId + QStringLiteral("/+/config"));
    QString error;
    if (!m_client->start(settings.broker, &error)) {
        // Dropping the client keeps isRunning false and makes a later stop do nothing.
        m_client.reset();
        return refuse(error);
    }
    // UniqueConnection keeps a start after a stop from connecting frameSent twice. stop does not
    // disconnect it, so states are still recorded and are published at the next connection.
    connect(&m_sources.port, &FireCrackerPort::dataBitsSent, this, &HubBridge::frameSent, Qt::UniqueConnection);
    m_watcher.addPath(m_sources.programFolder);
    m_watcher.addPath(m_sources.database.path());
    Q_EMIT logged(tr("mqtt: connecting to %1:%2 as %3").arg(settings.broker.host).arg(settings.broker.port)
                      .arg(m_config.nodeId));
    return true;
}

void HubBridge::stop()
{
    // Never started or already stopped; the destructor's call after an explicit stop ends here.
    if (!m_client)
        return;
    m_leftovers.stop();
    m_refresh.stop();
    // A clean end publishes no will: the hub is told here.
    m_client->publish(HubTopics::availability(m_config), kOffline, true);
    m_client->stop();
    m_client.reset();
}

void HubBridge::connected()
{
    Q_EMIT logged(tr("mqtt: connected"));
    // The broker sends retained configs again after each subscription, so the set is refilled for
    // this connection during the leftover delay.
    m_retainedConfigs.clear();
    announce(true);
    // What TRB sent while the broker was away, or before it restarted.
    for (auto state = m_states.cbegin(); state != m_states.cend(); ++state)
        m_client->publish(state.key(), state.value() ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF"), true);
    // When the delay ends, forgetLeftovers clears what the broker still holds but this run does
    // not announce.
    m_leftovers.start();
}

void HubBridge::announce(bool everything)
{
    // changes compares what was last announced with now. With everything, only its entries with an
    // empty payload, which clear a topic, are kept and sent after the full current list, since
    // that list already covers every addition and change.
    const QList<HubMessage> now = HubDiscovery::configs(m_catalogue, m_config);
    QList<HubMessage> messages = HubDiscovery::changes(m_announced, now);
    if (everything) {
        messages.removeIf([](const HubMessage &message) { return !message.payload.isEmpty(); });
        messages = now + messages;
    }
    m_client->publish(HubTopics::availability(m_config), kOnline, true);
    for (const HubMessage &message : std::as_const(messages))
        m_client->publish(message.topic, message.payload, message.retain);
    m_announced = now;
}

void HubBridge::forgetLeftovers()
{
    // A retained config found on the broker but missing from the announcement gets an empty
    // retained payload, which removes it from the broker.
    QSet<QString> current;
    for (const HubMessage &message : std::as_const(m_announced))
        current.insert(message.topic);
    for (const QString &topic : std::as_const(m_retainedConfigs)) {
        if (!current.contains(topic))
            m_client->publish(topic, QByteArray(), true);
    }
    // Emptied, so a later timeout before the next connection sends nothing again.
    m_retainedConfigs.clear();
}

void HubBridge::received(const QString &topic, const QByteArray &payload, bool retained)
{
    if (topic == HubTopics::hubStatus(m_config)) {
        // The hub (re)started: it forgot what it was told.
        if (payload.trimmed() == kOnline)
            announce(true);
        return;
    }
    if (isConfigTopic(m_config, topic)) {
        // Empty payloads are clearings, including those forgetLeftovers sends, and are not
        // recorded.
        if (retained && !payload.isEmpty())
            m_retainedConfigs.insert(topic);
        return;
    }
    QString error;
    const std::optional<HubCommand> command = parseHubCommand(m_config, m_catalogue, topic, payload, &error);
    if (!command) {
        // The topic is cut to 200 characters to keep the log line short.
        Q_EMIT logged(tr("mqtt: ignored %1: %2").arg(topic.left(200), error));
        return;
    }
    // A retained command would be sent again at every connection.
    if (retained) {
        Q_EMIT logged(tr("mqtt: ignored %1: a retained command is not sent").arg(topic));
        return;
    }
    run(*command);
}

void HubBridge::run(const HubCommand &command)
{
    FireCrackerPort &port = m_sources.port;
    // The command is dropped and no state is published.
    if (!port.isOpen()) {
        Q_EMIT logged(tr("mqtt: not sent, no port is open: %1").arg(port.lineFailure()));
        return;
    }
    switch (command.kind) {
    case HubCommand::Kind::Unit:
    case HubCommand::Kind::House:
        // The state is published later by frameSent, when the port reports the frame it sent.
        port.sendDataBits(command.dataBits());
        return;
    case HubCommand::Kind::Group: {
        const bool sent = command.on ? Groups::switchOn(m_sources.programFolder, command.group, port, m_sources.waiter)
                                     : Groups::switchOff(m_sources.programFolder, command.group, port, m_sources.waiter);
        if (sent)
            publishState(HubTopics::groupState(m_config, command.group), command.on);
        else
            Q_EMIT logged(tr("mqtt: group %1 has no file to send").arg(command.group + 1));
        return;
    }
    case HubCommand::Kind::Macro: {
        const QString path = QDir(m_sources.programFolder).filePath(command.macro);
        Q_EMIT logged(tr("mqtt: playing %1").arg(command.macro));
        const PlayOutcome outcome =
            playMacro(path, PlayerVariant::runWindow(), PlayerContext{port, m_sources.waiter});
        if (outcome.failed())
            Q_EMIT logged(QStringLiteral("mqtt: ") + playFailureText(command.macro, outcome));
        return;
    }
    }
}

void HubBridge::frameSent(const QString &dataBits)
{
    const std::optional<DecodedCommand> command = SimulatedFireCracker::decodeDataBits(dataBits);
    if (!command)
        return;
    // The decoder counts houses from 1 and the catalogue from 0: houseIndex 1 is house 0.
    const int house = command->houseIndex - 1;
    switch (command->command) {
    case X10::Command::UnitOn:
    case X10::Command::UnitOff:
        publishState(HubTopics::unitState(m_config, house, command->unit), command->command == X10::Command::UnitOn);
        return;
    case X10::Command::AllLightsOn:
    case X10::Command::AllLightsOff:
    case X10::Command::AllUnitsOff:
        // Only catalogue units of that house get a state; a unit without a description has no
        // topic. Only AllLightsOn turns them ON.
        for (const HubCatalogue::Unit &unit : std::as_const(m_catalogue.units)) {
            if (unit.houseIndex == house)
                publishState(HubTopics::unitState(m_config, house, unit.unit),
                             command->command == X10::Command::AllLightsOn);
        }
        return;
    // Brightness changes do not alter the on/off state.
    case X10::Command::Bright:
    case X10::Command::Dim:
        return;
    }
}

void HubBridge::publishState(const QString &topic, bool on)
{
    // The state is recorded even while disconnected, so connected republishes it. A repeated ON
    // for the same unit publishes nothing.
    const auto known = m_states.constFind(topic);
    if (known != m_states.cend() && *known == on)
        return;
    m_states.insert(topic, on);
    if (m_client && m_client->isConnected())
        m_client->publish(topic, on ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF"), true);
}

void HubBridge::refreshCatalogue()
{
    // A file written anew by renaming is a new file to watch.
    if (!m_watcher.files().contains(m_sources.database.path()))
        m_watcher.addPath(m_sources.database.path());
    HubCatalogue catalogue = readCatalogue(m_sources.database, m_sources.programFolder);
    if (catalogue == m_catalogue)
        return;
    m_catalogue = std::move(catalogue);
    // While disconnected the new catalogue is only kept; the next connection announces all of it.
    if (m_client && m_client->isConnected())
        announce(false);
}
