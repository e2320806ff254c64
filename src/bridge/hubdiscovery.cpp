/*
 * Builds the hub's retained discovery configs from the catalogue and works out what to publish
 * when the catalogue changes. configs turns each unit, group and macro, and each house action of
 * every house with a described unit, into one HubMessage through entity, which adds the shared
 * fields and the device. changes compares two such lists by whole message and by topic, so the
 * caller keeps the last list it sent and passes it back as before.
 */
#include "hubdiscovery.h"

#include "hubhouseactions.h"

#include "x10/x10codes.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

// The payloads parseHubCommand accepts for units and groups, written as the hub will send them.
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

// One device holds every entity, so the hub shows TRB as one thing.
QJsonObject device(const HubConfig &config)
{
    return {{QStringLiteral("identifiers"), QJsonArray{config.nodeId}},
            {QStringLiteral("name"), QStringLiteral("Torlund")},
            {QStringLiteral("model"), QStringLiteral("TRB X10 controller")},
            {QStringLiteral("manufacturer"), QStringLiteral("Torlund")},
            {QStringLiteral("sw_version"), config.version}};
}

// Every entity names the same availability topic with "online"/"offline", matching the will
// HubSettings sets up; unique_id is the node id plus the object id, so it stays the same across
// restarts.
HubMessage entity(const HubConfig &config, const QString &component, const QString &objectId, QJsonObject fields)
{
    fields.insert(QStringLiteral("unique_id"), config.nodeId + u'_' + objectId);
    fields.insert(QStringLiteral("availability_topic"), HubTopics::availability(config));
    fields.insert(QStringLiteral("payload_available"), QStringLiteral("online"));
    fields.insert(QStringLiteral("payload_not_available"), QStringLiteral("offline"));
    fields.insert(QStringLiteral("device"), device(config));
    // E.g. <prefix>/light/<nodeId>/unit_a1/config; the message is retained and its payload is
    // compact JSON.
    const QString topic = QStringLiteral("%1/%2/%3/%4/config").arg(config.discoveryPrefix, component, config.nodeId, objectId);
    return {topic, QJsonDocument(fields).toJson(QJsonDocument::Compact), true};
}

// With optimistic false the hub shows the state it reads on the state topic.
QJsonObject onOff(const QString &name, const QString &command, const QString &state)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("command_topic"), command},
            {QStringLiteral("state_topic"), state},
            {QStringLiteral("payload_on"), kOn},
            {QStringLiteral("payload_off"), kOff},
            {QStringLiteral("optimistic"), false}};
}

// A button sends payload_press to its command topic; macros and house actions put what differs
// between buttons into that payload.
QJsonObject button(const QString &name, const QString &command, const QString &payload)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("command_topic"), command},
            {QStringLiteral("payload_press"), payload}};
}

// A file name may hold anything a folder allows; the hub takes only
// [a-zA-Z0-9_-] in an object id. The readable part may lose letters, so a
// hash of the whole name keeps two names apart.
QString macroObjectId(const QString &fileName)
{
    QString slug;
    // Drops a ".cro" ending in any case, then keeps ASCII letters and digits in lower case and
    // turns each run of other characters into one '_', never a leading one.
    for (const QChar c : fileName.chopped(fileName.endsWith(QLatin1String(".cro"), Qt::CaseInsensitive) ? 4 : 0)) {
        const bool plain = c.unicode() < 128 && c.isLetterOrNumber();
        if (plain)
            slug += c.toLower();
        else if (!slug.endsWith(u'_') && !slug.isEmpty())
            slug += u'_';
        // Checked after each character, so the readable part stops at 32 characters.
        if (slug.size() >= 32)
            break;
    }
    while (slug.endsWith(u'_'))
        slug.chop(1);
    // Twelve hex digits of SHA-256 over the whole UTF-8 name, extension included: "Good Night.cro"
    // and "good-night.cro" share the slug "good_night" but get different digits. A name with no
    // ASCII letters or digits becomes "macro_" plus the digits.
    const QByteArray hash = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("macro_") + (slug.isEmpty() ? QString() : slug + u'_') + QString::fromLatin1(hash);
}

QString macroTitle(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".cro"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}

} // namespace

namespace HubDiscovery {

QList<HubMessage> configs(const HubCatalogue &catalogue, const HubConfig &config)
{
    QList<HubMessage> messages;
    QList<int> houses;
    for (const HubCatalogue::Unit &unit : catalogue.units) {
        // Object ids are lower case: house 0, unit 1 gives "unit_a1".
        const QString objectId = QStringLiteral("unit_%1%2").arg(X10::houseLetter(unit.houseIndex + 1).toLower()).arg(unit.unit);
        messages << entity(config, QStringLiteral("light"), objectId,
                           onOff(unit.description, HubTopics::unitCommand(config, unit.houseIndex, unit.unit),
                                 HubTopics::unitState(config, unit.houseIndex, unit.unit)));
        // Collects each house with a described unit once; only these houses get buttons.
        if (!houses.contains(unit.houseIndex))
            houses << unit.houseIndex;
    }
    for (const HubCatalogue::Group &group : catalogue.groups) {
        // Group object ids count from 1, as the topics do.
        messages << entity(config, QStringLiteral("switch"), QStringLiteral("group_%1").arg(group.index + 1),
                           onOff(group.name, HubTopics::groupCommand(config, group.index),
                                 HubTopics::groupState(config, group.index)));
    }
    for (const QString &macro : catalogue.macros) {
        // Every macro button shares the one play topic and sends its file name, which
        // parseHubCommand looks up in the catalogue.
        messages << entity(config, QStringLiteral("button"), macroObjectId(macro),
                           button(macroTitle(macro), HubTopics::macroCommand(config), macro));
    }
    // Sorted so the house buttons come out in letter order whatever order the units had, which
    // keeps the list comparable in changes.
    std::sort(houses.begin(), houses.end());
    for (const int house : houses) {
        const QChar letter = X10::houseLetter(house + 1);
        for (const HubHouseAction &action : kHubHouseActions) {
            const QString payload = QLatin1String(action.payload);
            // E.g. house 0 and ALL_LIGHTS_ON give object "house_a_all_lights_on", named "A All
            // Lights On", sending "ALL_LIGHTS_ON" to <base>/A/set.
            messages << entity(config, QStringLiteral("button"),
                               QStringLiteral("house_%1_%2").arg(letter.toLower(), payload.toLower()),
                               button(QStringLiteral("%1 %2").arg(letter).arg(QLatin1String(action.label)),
                                      HubTopics::houseCommand(config, house), payload));
        }
    }
    return messages;
}

QList<HubMessage> changes(const QList<HubMessage> &before, const QList<HubMessage> &now)
{
    QList<HubMessage> messages;
    QSet<QString> current;
    for (const HubMessage &message : now) {
        current.insert(message.topic);
        // Compares the whole message, so a config whose JSON changed is sent again under the same
        // topic.
        if (!before.contains(message))
            messages << message;
    }
    for (const HubMessage &message : before) {
        // A topic still announced needs no deletion, and an empty payload in before was already a
        // deletion.
        if (current.contains(message.topic) || message.payload.isEmpty())
            continue;
        // E.g. before holds unit_a1 and unit_a2, and now holds only an unchanged unit_a1: the
        // result is one empty retained message on the unit_a2 config topic.
        messages << HubMessage{message.topic, QByteArray(), true};
        current.insert(message.topic); // deleted once, however often it was listed
    }
    return messages;
}

} // namespace HubDiscovery
