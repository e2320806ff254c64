// The bridge to the home hub inside a real trb-service, against a real
// mosquitto broker on a free loopback port, with a client in the test that
// plays the hub: what it discovers, its commands reaching the simulated
// device, the state kept across a restart, the will when TRB is killed, the
// broker going away, and settings the bridge must refuse.
#include "servicefixture.h"

#include "groups/groupsender.h"
#include "macros/sendcommand.h"
#include "mosquittobroker.h"
#include "platform/inisettingsstore.h"
#include "platform/mqttclient.h"
#include "store/trbdatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// The data-bit text SendCommand makes for words such as "a 1 on"; the tests count it in the
// service's standard output to see a frame go out, and value() assumes the words parse.
QByteArray bits(const char *words)
{
    return SendCommand::dataBits(QString::fromLatin1(words).split(u' '), nullptr).value().toLatin1();
}

struct Message
{
    QString topic;
    QByteArray payload;
    bool retained = false;
};

// The hub's end: subscribes to everything of the bridge and of discovery.
struct Hub
{
    // By default it subscribes to the whole torlund tree and to the homeassistant discovery tree.
    // The handler is connected before start, so a message that arrives on connect is recorded too.
    explicit Hub(int port, const QStringList &patterns = {QStringLiteral("torlund/#"),
                                                          QStringLiteral("homeassistant/#")})
    {
        QObject::connect(&client, &MqttClient::messageReceived, &client,
                         [this](const QString &topic, const QByteArray &payload, bool retained) {
                             messages.append({topic, payload, retained});
                         });
        for (const QString &pattern : patterns)
            client.subscribe(pattern);
        MqttOptions options;
        options.host = QStringLiteral("127.0.0.1");
        options.port = port;
        QString error;
        if (!client.start(options, &error))
            qFatal("the hub's client cannot start: %s", qPrintable(error));
        QSignalSpy connected(&client, &MqttClient::connected);
        // isConnected is checked first, because the connected signal may already have been emitted
        // before the spy existed.
        if (!client.isConnected() && !connected.wait(5000))
            qFatal("the hub's client did not connect");
    }
    // The last payload on the topic, null when none came.
    QByteArray last(const QString &topic) const
    {
        // Newest first. A message with a null payload is returned as an empty but non-null array,
        // so a cleared topic reads as "" and a topic never seen reads as null.
        for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
            if (message->topic == topic)
                return message->payload.isNull() ? QByteArray("") : message->payload;
        }
        return {};
    }
    QJsonObject config(const QString &component, const QString &name) const
    {
        // Newest first, skipping empty payloads, so a config cleared later does not count as
        // present. The result is an empty object when no config of that component carries the
        // name.
        for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
            if (!message->topic.startsWith(QStringLiteral("homeassistant/") + component + u'/')
                || message->payload.isEmpty())
                continue;
            const QJsonObject object = QJsonDocument::fromJson(message->payload).object();
            if (object.value(QStringLiteral("name")).toString() == name)
                return object;
        }
        return {};
    }

    MqttClient client;
    QList<Message> messages;
};

// TRB set up with a described unit, a named group and a macro, the bridge
// pointed at the broker.
void setUpTrb(ServiceFixture &f, int brokerPort)
{
    TrbDatabase database(f.file(QStringLiteral("trb.tbz")));
    // The light later found under this description has the A1 topics.
    QVERIFY(database.updateDescription(0, 1, QStringLiteral("Porch lamp")));
    SettingsRow row = database.loadSettingsRow().value();
    // The group stored in slot 1 sends "a 2 on", and the hub reaches it through
    // torlund/group/2/set.
    row.grpName[1] = QStringLiteral("Evening");
    QVERIFY(database.writeSettingsRow(row));
    QVERIFY(Groups::write(f.env.programFolder(), 1, {QString::fromLatin1(bits("a 2 on"))}));
    f.write(QStringLiteral("evening.cro"), "\"" + bits("a 3 on") + "0.1\"\r\n");
    // The MQTT host and port go into the scratch settings that the service started afterwards
    // reads.
    IniSettingsStore settings;
    settings.write(QStringLiteral("MQTT"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    settings.write(QStringLiteral("MQTT"), QStringLiteral("Port"), QString::number(brokerPort));
}

QProcess &startService(ServiceFixture &f)
{
    // It waits up to 10 s for the start line on standard output. If the line never comes, the run
    // stops and shows standard error.
    QProcess &service = f.service();
    if (!QTest::qWaitFor([&] { return f.out(service).contains("trb-service: started on port"); }, 10000))
        qFatal("the service did not start: %s", service.readAllStandardError().constData());
    return service;
}

} // namespace

class TestHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void hubDiscoversTrbAndItsCommandsGoOut();
    void stateOutlivesTrbAndTheWillTellsItsDeath();
    void brokerRestartIsRidden();
    void catalogueChangesReachTheHub();
    void passwordFileOthersCanReadIsRefused();

private:
    std::unique_ptr<MosquittoBroker> m_broker;
};

// Qt runs init before each test function, so each test gets its own broker on a free port. A
// machine without mosquitto skips the tests instead of failing them.
void TestHub::init()
{
    if (MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed (tools/install-deps installs it)");
    m_broker = std::make_unique<MosquittoBroker>();
    QVERIFY(m_broker->start());
}

void TestHub::hubDiscoversTrbAndItsCommandsGoOut()
{
    ServiceFixture f;
    setUpTrb(f, m_broker->port());
    Hub hub(m_broker->port());
    QProcess &service = startService(f);

    // The longest wait in this test, because it covers both the service starting and the bridge
    // connecting.
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("online"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("light"), QStringLiteral("Porch lamp")).isEmpty(), 5000);
    const QJsonObject light = hub.config(QStringLiteral("light"), QStringLiteral("Porch lamp"));
    QCOMPARE(light.value(QStringLiteral("command_topic")).toString(), QStringLiteral("torlund/A1/set"));
    QCOMPARE(light.value(QStringLiteral("state_topic")).toString(), QStringLiteral("torlund/A1/state"));
    QVERIFY(!light.value(QStringLiteral("unique_id")).toString().isEmpty());
    QVERIFY(!light.contains(QStringLiteral("object_id")));
    QCOMPARE(light.value(QStringLiteral("device")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Torlund"));
    // The configs come one by one; the light's arriving first says nothing of the others.
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("switch"), QStringLiteral("Evening")).isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("button"), QStringLiteral("evening")).isEmpty(), 5000);

    hub.client.publish(QStringLiteral("torlund/A1/set"), "ON", false);
    QTRY_COMPARE_WITH_TIMEOUT(f.out(service).count(bits("a 1 on")), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/A1/state")), QByteArray("ON"), 5000);
    hub.client.publish(QStringLiteral("torlund/group/2/set"), "ON", false);
    QTRY_COMPARE_WITH_TIMEOUT(f.out(service).count(bits("a 2 on")), 1, 5000);
    hub.client.publish(QStringLiteral("torlund/macro/play"), "evening.cro", false);
    QTRY_COMPARE_WITH_TIMEOUT(f.out(service).count(bits("a 3 on")), 1, 5000);
    // A bad payload and a topic nobody knows are logged and send nothing.
    const qsizetype frames = f.out(service).count(" On ");
    hub.client.publish(QStringLiteral("torlund/A1/set"), "MAYBE", false);
    hub.client.publish(QStringLiteral("torlund/macro/play"), "../../etc/passwd", false);
    hub.client.publish(QStringLiteral("torlund/Q7/set"), "ON", false);
    QTRY_COMPARE_WITH_TIMEOUT(f.out(service).count("mqtt: ignored"), 3, 5000);
    QCOMPARE(f.out(service).count(" On "), frames);
}

void TestHub::stateOutlivesTrbAndTheWillTellsItsDeath()
{
    ServiceFixture f;
    setUpTrb(f, m_broker->port());
    Hub hub(m_broker->port());
    QProcess &first = startService(f);
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("online"), 10000);
    hub.client.publish(QStringLiteral("torlund/A1/set"), "ON", false);
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/A1/state")), QByteArray("ON"), 5000);
    // Stopped cleanly: it says so itself.
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("offline"), 5000);

    QProcess &second = startService(f);
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("online"), 10000);
    // A hub that comes later still reads the state TRB sent before its restart.
    Hub later(m_broker->port(), {QStringLiteral("torlund/A1/state")});
    QTRY_COMPARE_WITH_TIMEOUT(later.last(QStringLiteral("torlund/A1/state")), QByteArray("ON"), 5000);
    // The broker marks the copy it stored as retained, which shows that the state was kept and not
    // sent again.
    QVERIFY(later.messages.first().retained);
    // Killed: the broker publishes its will.
    second.kill();
    QVERIFY(second.waitForFinished(10000));
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("offline"), 10000);
}

void TestHub::brokerRestartIsRidden()
{
    ServiceFixture f;
    setUpTrb(f, m_broker->port());
    QProcess &service = startService(f);
    {
        Hub hub(m_broker->port());
        QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("online"), 10000);
    }
    m_broker->stop();
    // The service logs that it lost the broker and keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains("mqtt: not connected"), 10000);
    QVERIFY(m_broker->start());
    // Back, with everything announced again to a broker that kept nothing.
    Hub hub(m_broker->port());
    // A longer wait than at first start, because the bridge has to notice the broker is back and
    // announce everything again.
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(QStringLiteral("torlund/status")), QByteArray("online"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("light"), QStringLiteral("Porch lamp")).isEmpty(), 5000);
    hub.client.publish(QStringLiteral("torlund/A1/set"), "OFF", false);
    QTRY_COMPARE_WITH_TIMEOUT(f.out(service).count(bits("a 1 off")), 1, 5000);
    QCOMPARE(service.state(), QProcess::Running);
}

void TestHub::catalogueChangesReachTheHub()
{
    ServiceFixture f;
    setUpTrb(f, m_broker->port());
    Hub hub(m_broker->port());
    startService(f);
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("button"), QStringLiteral("evening")).isEmpty(), 10000);
    QString eveningTopic;
    // The discovery topic of the evening macro's button, found by its payload; if several match,
    // the last one is kept.
    for (const Message &message : std::as_const(hub.messages)) {
        if (message.topic.startsWith(QStringLiteral("homeassistant/button/")) && message.payload.contains("evening"))
            eveningTopic = message.topic;
    }
    // A macro added, one removed, a unit renamed, as the window or the user does.
    f.write(QStringLiteral("night.cro"), "\"" + bits("a 4 off") + "0.1\"\r\n");
    QVERIFY(QFile::remove(f.file(QStringLiteral("evening.cro"))));
    QVERIFY(TrbDatabase(f.file(QStringLiteral("trb.tbz"))).updateDescription(0, 1, QStringLiteral("Porch light")));
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("button"), QStringLiteral("night")).isEmpty(), 10000);
    // The removed macro's config topic must be cleared, which Hub::last reports as "" rather than
    // null.
    QTRY_COMPARE_WITH_TIMEOUT(hub.last(eveningTopic), QByteArray(""), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!hub.config(QStringLiteral("light"), QStringLiteral("Porch light")).isEmpty(), 10000);
}

void TestHub::passwordFileOthersCanReadIsRefused()
{
    ServiceFixture f;
    setUpTrb(f, m_broker->port());
    const QString passwordFile = f.file(QStringLiteral("mqtt-password"));
    f.write(QStringLiteral("mqtt-password"), "s3cret-never-shown\n");
    // Readable by group and others, which the bridge must refuse even though the file's owner is
    // this user.
    QVERIFY(QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    {
        IniSettingsStore settings;
        settings.write(QStringLiteral("MQTT"), QStringLiteral("User"), QStringLiteral("torlund"));
        settings.write(QStringLiteral("MQTT"), QStringLiteral("PasswordFile"), passwordFile);
    }
    Hub hub(m_broker->port());
    QProcess &service = startService(f);
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains("mqtt: the bridge stays off"), 5000);
    // The refusal must tell the user to chmod 600; the whole output is the failure text.
    QVERIFY2(f.out(service).contains("chmod 600"), f.out(service).constData());
    // The password must not appear in either output stream.
    QVERIFY(!f.out(service).contains("s3cret"));
    QVERIFY(!service.readAllStandardError().contains("s3cret"));
    // The service runs on, without the bridge.
    QTest::qWait(500);
    QCOMPARE(service.state(), QProcess::Running);
    // Null, not "": with the bridge off, nothing was ever published on the status topic.
    QVERIFY(hub.last(QStringLiteral("torlund/status")).isNull());
}

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestHub)
#include "test_hub.moc"
