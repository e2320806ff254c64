/*
 * Checks the retained discovery config messages HubDiscovery::configs builds from a catalogue and
 * a hub config. It also checks the update list HubDiscovery::changes works out between two such
 * lists. Each payload is parsed as a JSON object and found by its topic. Rows compare chosen
 * fields. The other tests check what every config shares, which houses get buttons, that awkward
 * macro names still give valid distinct ids, and that changes sends new or altered configs and an
 * empty retained payload for configs that are gone.
 */
#include "bridge/hubdiscovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The fields checked are those Home Assistant documents for MQTT discovery
// (https://www.home-assistant.io/integrations/mqtt/: config topic
// <discovery_prefix>/<component>/[<node_id>/]<object_id>/config, ids of
// [a-zA-Z0-9_-] only, an empty retained payload deletes the entity; the
// device block's identifiers, name, model, manufacturer, sw_version), and per
// component: light (https://www.home-assistant.io/integrations/light.mqtt/,
// default schema: command_topic, state_topic, payload_on, payload_off,
// optimistic), switch (https://www.home-assistant.io/integrations/switch.mqtt/,
// the same fields) and button (https://www.home-assistant.io/integrations/button.mqtt/:
// command_topic, payload_press); on every one unique_id, availability_topic,
// payload_available, payload_not_available.

namespace {

// baseTopic is left at its default, under which the expected command and availability topics below
// start with torlund/. version becomes the device block's sw_version.
HubConfig hubConfig()
{
    HubConfig config;
    config.nodeId = QStringLiteral("torlund_box_1000");
    config.version = QStringLiteral("1.2.3");
    return config;
}

// Units A1 and C16, group index 4 (shown as group 5) and one macro give the 14 configs counted in
// everyConfigIsRetainedWithTheSameDeviceAndAvailability.
HubCatalogue catalogue()
{
    HubCatalogue catalogue;
    catalogue.units = {{0, 1, QStringLiteral("Hall lamp")}, {2, 16, QStringLiteral("Porch")}};
    catalogue.groups = {{4, QStringLiteral("Evening")}};
    catalogue.macros = {QStringLiteral("wake up.cro")};
    return catalogue;
}

// A parse failure only warns and yields an empty object, so the comparisons that follow fail, with
// the topic named in the warning.
QJsonObject json(const HubMessage &message)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning("%s does not parse: %s", qPrintable(message.topic), qPrintable(error.errorString()));
    return document.object();
}

// Returns the first message on the topic, or null. The pointer points into the list passed in, so
// that list must outlive it.
const HubMessage *messageOn(const QList<HubMessage> &messages, const QString &topic)
{
    for (const HubMessage &message : messages) {
        if (message.topic == topic)
            return &message;
    }
    return nullptr;
}

// Ids may use only ASCII letters, digits, underscore and hyphen, and may not be empty. The
// expression is built once and shared.
const QRegularExpression &validId()
{
    static const QRegularExpression id(QStringLiteral("^[a-zA-Z0-9_-]+$"));
    return id;
}

} // namespace

class TestHubDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entities_data();
    void entities();
    void everyConfigIsRetainedWithTheSameDeviceAndAvailability();
    void onlyHouseCodesWithADescribedUnitGetButtons();
    void awkwardMacroNamesGiveValidDistinctIds();
    void changesSendWhatIsNewAndDeleteWhatIsGone();
};

// Topics have five levels: prefix, component, node id, object id, config. Only the listed fields
// are compared. Object ids lower-case the house letter, while command topics keep it upper-case.
void TestHubDiscovery::entities_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QJsonObject>("fields");

    QTest::newRow("light per described unit")
        << QStringLiteral("homeassistant/light/torlund_box_1000/unit_a1/config")
        << QJsonObject{{"name", "Hall lamp"},       {"command_topic", "torlund/A1/set"},
                       {"state_topic", "torlund/A1/state"}, {"payload_on", "ON"},
                       {"payload_off", "OFF"},      {"optimistic", false},
                       {"unique_id", "torlund_box_1000_unit_a1"}};
    QTest::newRow("unit 16 of house C")
        << QStringLiteral("homeassistant/light/torlund_box_1000/unit_c16/config")
        << QJsonObject{{"name", "Porch"}, {"command_topic", "torlund/C16/set"}, {"state_topic", "torlund/C16/state"}};
    // Group index 4 appears as group_5 in ids and as group/5 in topics.
    QTest::newRow("switch per named group, counted from 1")
        << QStringLiteral("homeassistant/switch/torlund_box_1000/group_5/config")
        << QJsonObject{{"name", "Evening"},      {"command_topic", "torlund/group/5/set"},
                       {"state_topic", "torlund/group/5/state"}, {"payload_on", "ON"},
                       {"payload_off", "OFF"},    {"optimistic", false},
                       {"unique_id", "torlund_box_1000_group_5"}};
    // The object id joins the lower-case house letter with the lower-case action, the name spells
    // the action in title case, and the press payload is the upper-case action that
    // parseHubCommand accepts.
    QTest::newRow("house button")
        << QStringLiteral("homeassistant/button/torlund_box_1000/house_c_all_units_off/config")
        << QJsonObject{{"name", "C All Units Off"},
                       {"command_topic", "torlund/C/set"},
                       {"payload_press", "ALL_UNITS_OFF"},
                       {"unique_id", "torlund_box_1000_house_c_all_units_off"}};
}

// A missing topic fails with that topic as message. Each listed field must equal the config's
// value, JSON type included, so optimistic must be the bool false.
void TestHubDiscovery::entities()
{
    QFETCH(QString, topic);
    QFETCH(QJsonObject, fields);

    const QList<HubMessage> configs = HubDiscovery::configs(catalogue(), hubConfig());
    const HubMessage *message = messageOn(configs, topic);
    QVERIFY2(message, qPrintable(topic));
    const QJsonObject config = json(*message);
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
        QCOMPARE(config.value(field.key()), field.value());
}

// Every config must be retained, carry the same device block and availability fields, have a name
// and a command topic, and leave out object_id.
void TestHubDiscovery::everyConfigIsRetainedWithTheSameDeviceAndAvailability()
{
    const QList<HubMessage> configs = HubDiscovery::configs(catalogue(), hubConfig());
    // Two lights, a switch, a macro button, five buttons for each of houses A and C.
    QCOMPARE(configs.size(), 2 + 1 + 1 + 2 * 5);
    const QJsonObject device{{"identifiers", QJsonArray{"torlund_box_1000"}},
                             {"name", "Torlund"},
                             {"model", "TRB X10 controller"},
                             {"manufacturer", "Torlund"},
                             {"sw_version", "1.2.3"}};
    for (const HubMessage &message : configs) {
        QVERIFY2(message.retain, qPrintable(message.topic));
        const QJsonObject config = json(message);
        QCOMPARE(config.value("device").toObject(), device);
        QCOMPARE(config.value("availability_topic").toString(), QStringLiteral("torlund/status"));
        QCOMPARE(config.value("payload_available").toString(), QStringLiteral("online"));
        QCOMPARE(config.value("payload_not_available").toString(), QStringLiteral("offline"));
        QVERIFY2(!config.contains("object_id"), qPrintable(message.topic));
        QVERIFY2(!config.value("name").toString().isEmpty(), qPrintable(message.topic));
        QVERIFY2(!config.value("command_topic").toString().isEmpty(), qPrintable(message.topic));
    }
}

// Two units of house B, one in each bank, still give a single set of five buttons in a fixed
// order. House A, with no described unit, gets none.
void TestHubDiscovery::onlyHouseCodesWithADescribedUnitGetButtons()
{
    HubCatalogue onlyB;
    onlyB.units = {{1, 3, QStringLiteral("Desk")}, {1, 9, QStringLiteral("Shelf")}};
    QStringList presses;
    for (const HubMessage &message : HubDiscovery::configs(onlyB, hubConfig())) {
        const QJsonObject config = json(message);
        if (message.topic.startsWith(QLatin1String("homeassistant/button/"))) {
            QCOMPARE(config.value("command_topic").toString(), QStringLiteral("torlund/B/set"));
            presses << config.value("payload_press").toString();
        }
    }
    QCOMPARE(presses, (QStringList{"ALL_LIGHTS_ON", "ALL_LIGHTS_OFF", "ALL_UNITS_OFF", "BRIGHT", "DIM"}));
}

// Pairs of names here would merge under a simple id scheme: folding case, treating blanks,
// underscores and hyphens alike, dropping non-ASCII letters, or cutting long names, since the two
// 200-character names differ only at the end. Each must still get its own valid object id and
// unique id.
void TestHubDiscovery::awkwardMacroNamesGiveValidDistinctIds()
{
    HubCatalogue awkward;
    awkward.macros = {QStringLiteral("wake up.cro"),   QStringLiteral("wake_up.cro"), QStringLiteral("wake-up.cro"),
                      QStringLiteral("Wake Up.cro"),   QStringLiteral("wake up.CRO"), QStringLiteral("..cro"),
                      QStringLiteral("café.cro"),      QStringLiteral("cafe.cro"),    QStringLiteral("日本.cro"),
                      QStringLiteral("中国.cro"),      QStringLiteral(".cro"),        QStringLiteral("a.b.c.cro"),
                      QString(200, u'x') + QStringLiteral(".cro"), QString(200, u'x') + QStringLiteral("y.cro")};
    const HubConfig config = hubConfig();
    QSet<QString> uniqueIds;
    QSet<QString> topics;
    for (const HubMessage &message : HubDiscovery::configs(awkward, config)) {
        // The object id is level 3 of the five-level topic.
        const QStringList parts = message.topic.split(u'/');
        QCOMPARE(parts.size(), 5);
        QVERIFY2(validId().match(parts.at(3)).hasMatch(), qPrintable(message.topic));
        const QJsonObject fields = json(message);
        const QString uniqueId = fields.value("unique_id").toString();
        QVERIFY2(validId().match(uniqueId).hasMatch(), qPrintable(uniqueId));
        uniqueIds.insert(uniqueId);
        topics.insert(message.topic);
        // The hub presses with the file name as it is, and shows it without .cro.
        QVERIFY(awkward.macros.contains(fields.value("payload_press").toString()));
        QCOMPARE(fields.value("command_topic").toString(), QStringLiteral("torlund/macro/play"));
    }
    // The catalogue holds only macros, so every config is a macro button, and one id and topic per
    // name proves no two names share an entity.
    QCOMPARE(uniqueIds.size(), awkward.macros.size());
    QCOMPARE(topics.size(), awkward.macros.size());

    // Brace order is units, groups, macros, so first() is the lone macro button.
    const QJsonObject wakeUp = json(HubDiscovery::configs({{}, {}, {QStringLiteral("wake up.cro")}}, config).first());
    QCOMPARE(wakeUp.value("name").toString(), QStringLiteral("wake up"));
    QCOMPARE(wakeUp.value("payload_press").toString(), QStringLiteral("wake up.cro"));
}

void TestHubDiscovery::changesSendWhatIsNewAndDeleteWhatIsGone()
{
    // changes(old, new) must return new whole when old is empty and nothing when both match.
    // Otherwise it sends only configs that are new or differ, then an empty retained payload for
    // each topic gone from new.
    const HubConfig config = hubConfig();
    const HubCatalogue first = catalogue();
    HubCatalogue second = first;
    second.units.removeFirst();                             // A1 and with it all of house A
    second.macros = {QStringLiteral("bed time.cro")};      // wake up.cro gone
    second.groups.first().name = QStringLiteral("Night"); // renamed

    const QList<HubMessage> before = HubDiscovery::configs(first, config);
    const QList<HubMessage> now = HubDiscovery::configs(second, config);
    QCOMPARE(HubDiscovery::changes({}, before), before);
    QVERIFY(HubDiscovery::changes(before, before).isEmpty());

    const QList<HubMessage> changes = HubDiscovery::changes(before, now);
    QStringList sent;
    QStringList deleted;
    // Each change is labelled by topic levels 1 and 3, component and object id, and sorted by
    // whether its payload is empty. Sent follows the order of now, deleted the order of before.
    for (const HubMessage &message : changes) {
        QVERIFY(message.retain);
        (message.payload.isEmpty() ? deleted : sent) << message.topic.section(u'/', 1, 1) + u' '
                + message.topic.section(u'/', 3, 3);
    }
    // Macro object ids are read from the lists rather than spelled out. Configs run lights,
    // switches, macro buttons, house buttons, so index 2 of now and index 3 of before are the
    // macro buttons.
    const QString bedTime = now.at(2).topic.section(u'/', 3, 3);
    const QString wakeUp = before.at(3).topic.section(u'/', 3, 3);
    QCOMPARE(sent, (QStringList{"switch group_5", "button " + bedTime}));
    QCOMPARE(deleted, (QStringList{"light unit_a1", "button " + wakeUp, "button house_a_all_lights_on",
                                   "button house_a_all_lights_off", "button house_a_all_units_off",
                                   "button house_a_bright", "button house_a_dim"}));

    // A deletion already sent is not sent again.
    QList<HubMessage> announced = now;
    // announced is now plus the deletions, as if the earlier changes had been published. A topic
    // missing from now whose last payload was empty must yield nothing.
    for (const HubMessage &message : changes) {
        if (message.payload.isEmpty())
            announced << message;
    }
    QVERIFY(HubDiscovery::changes(announced, now).isEmpty());
}

QTEST_GUILESS_MAIN(TestHubDiscovery)
#include "test_hubdiscovery.moc"
