/*
 * Checks MqttClient against a real mosquitto broker that MosquittoBroker starts on its own port
 * for each test; the whole case is skipped when the broker program is absent. RecordedClient pairs
 * a client with spies on its connected, disconnected and messageReceived signals, and its
 * connect() starts the client and waits for the connection. Subscriptions are made before start,
 * so the cases rely on them being sent when the client connects and again after a reconnect.
 * Failures after a successful start, such as no broker, a bad password or an untrusted
 * certificate, arrive only through disconnected with a reason text.
 */
#include "platform/mqttclient.h"
#include "mosquittobroker.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Every wait on the broker, a signal or a child process uses this 15 s limit.
constexpr int patienceMs = 15000;

MqttOptions optionsFor(const MosquittoBroker &broker)
{
    MqttOptions options;
    options.host = QStringLiteral("127.0.0.1");
    // Only the host and port are set; every other option keeps its default.
    options.port = broker.port();
    return options;
}

struct Message
{
    QString topic;
    QByteArray payload;
    // This is the third argument of messageReceived.
    bool retained;
};

// A client with its signals recorded.
struct RecordedClient
{
    MqttClient client;
    // The spies are declared after client, so the object they watch already exists when they are
    // built.
    QSignalSpy connected{&client, &MqttClient::connected};
    QSignalSpy disconnected{&client, &MqttClient::disconnected};
    QSignalSpy received{&client, &MqttClient::messageReceived};

    bool connect(const MqttOptions &options)
    {
        QString error;
        // A refused start means the options were rejected. The reason is printed, and connect()
        // returns at once without waiting.
        if (!client.start(options, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        // This is true only if connected is emitted within patienceMs.
        return connected.wait(patienceMs);
    }

    QList<Message> messages() const
    {
        QList<Message> result;
        // Each spy entry holds one signal's arguments in order: topic, payload, retained flag.
        for (const QList<QVariant> &signal : received)
            result.append({signal.at(0).toString(), signal.at(1).toByteArray(), signal.at(2).toBool()});
        return result;
    }

    // What arrived before a message this client sends itself to a topic it
    // listens to: the broker has delivered everything due before it.
    QList<Message> messagesBeforeOwnMarker(const QString &markerTopic)
    {
        // This relies on the client being subscribed to markerTopic and on the broker keeping one
        // publisher's order. Failures are returned as a single fake message whose topic is the
        // reason, so a size or content check fails and shows why.
        if (!client.publish(markerTopic, "marker", false))
            return {{QStringLiteral("marker not sent"), {}, false}};
        QList<Message> before;
        for (;;) {
            const QList<Message> all = messages();
            for (const Message &message : all) {
                if (message.topic == markerTopic)
                    return before;
                before.append(message);
            }
            // The whole record is rescanned after each new signal, so the partial list is cleared
            // first. For example, a first pass over [temperature] finds no marker, and a later
            // pass over [temperature, marker] returns [temperature].
            before.clear();
            if (!received.wait(patienceMs))
                return {{QStringLiteral("marker never arrived"), {}, false}};
        }
    }
};

} // namespace

class TestMqttClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (MosquittoBroker::program().isEmpty())
            QSKIP("mosquitto is not installed (package mosquitto); it is the broker these tests talk to");
    }

    void unusableOptionsAreRefused_data()
    {
        QTest::addColumn<MqttOptions>("options");
        QTest::addColumn<QString>("complaint");
        MqttOptions usable;
        usable.host = QStringLiteral("127.0.0.1");
        // with() copies the usable options and applies one change, so each row breaks exactly one
        // field.
        auto with = [usable](auto change) {
            MqttOptions options = usable;
            change(options);
            return options;
        };
        QTest::newRow("no host") << with([](MqttOptions &o) { o.host.clear(); }) << "host";
        // 70000 lies above the largest TCP port, 65535.
        QTest::newRow("port beyond 65535") << with([](MqttOptions &o) { o.port = 70000; }) << "port";
        QTest::newRow("CA file missing")
            << with([](MqttOptions &o) { o.caFile = QStringLiteral("/nonexistent/ca.crt"); }) << "CA file";
        QTest::newRow("wildcard in the will topic")
            << with([](MqttOptions &o) { o.willTopic = QStringLiteral("home/#"); }) << "will topic";
        // 2 seconds is below the 5-second minimum the row name gives.
        QTest::newRow("keep-alive under 5 s") << with([](MqttOptions &o) { o.keepAliveSeconds = 2; }) << "keep-alive";
    }

    void unusableOptionsAreRefused()
    {
        QFETCH(MqttOptions, options);
        QFETCH(QString, complaint);
        MqttClient client;
        QString error;
        QVERIFY(!client.start(options, &error));
        // The error text must name the field that was refused.
        QVERIFY2(error.contains(complaint), qPrintable(error));
        QVERIFY(!client.isConnected());
        // After a refused start the client is not connected, and publishing fails.
        QVERIFY(!client.publish(QStringLiteral("home/lamp"), "on", false));
    }

    void withoutBrokerPublishingIsDroppedAndTheReasonTold()
    {
        // This broker is never started, so nothing listens on its port.
        MosquittoBroker absent; // its port, with nothing listening
        RecordedClient recorded;
        QVERIFY(!recorded.client.publish(QStringLiteral("home/lamp"), "on", false));
        QString error;
        // The options are valid, so start succeeds. The failed connection is reported later
        // through disconnected.
        QVERIFY(recorded.client.start(optionsFor(absent), &error));
        QVERIFY(recorded.disconnected.wait(patienceMs));
        QVERIFY(!recorded.disconnected.first().at(0).toString().isEmpty());
        QVERIFY(!recorded.client.isConnected());
        QVERIFY(!recorded.client.publish(QStringLiteral("home/lamp"), "on", false));
        QCOMPARE(recorded.connected.count(), 0);
    }

    void messagesGoThroughTheBroker_data()
    {
        QTest::addColumn<int>("qos");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("QoS 0, text") << 0 << QByteArray("on");
        // The length 3 is given explicitly, so the zero byte is part of the payload.
        QTest::newRow("QoS 1, bytes with a zero") << 1 << QByteArray("\x01\x00\xff", 3);
        QTest::newRow("QoS 1, empty") << 1 << QByteArray();
    }

    void messagesGoThroughTheBroker()
    {
        QFETCH(int, qos);
        QFETCH(QByteArray, payload);
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient subscriber;
        // "+" matches one topic level, so home/lamp/state is delivered and home/lamp/level is not.
        subscriber.client.subscribe(QStringLiteral("home/+/state"), qos);
        QThread *deliveredOn = nullptr;
        // The thread is recorded so the check below can confirm that messages reach the test
        // object's own thread.
        connect(&subscriber.client, &MqttClient::messageReceived, this,
                [&deliveredOn] { deliveredOn = QThread::currentThread(); });
        QVERIFY(subscriber.connect(optionsFor(broker)));
        RecordedClient publisher;
        QVERIFY(publisher.connect(optionsFor(broker)));
        QVERIFY(publisher.client.isConnected());

        // The broker keeps one publisher's order, so the first would arrive first.
        QVERIFY(publisher.client.publish(QStringLiteral("home/lamp/level"), "not subscribed", false, qos));
        QVERIFY(publisher.client.publish(QStringLiteral("home/lamp/state"), payload, false, qos));

        // The wait returns after the first message, and exactly one is expected.
        QVERIFY(subscriber.received.wait(patienceMs));
        const QList<Message> received = subscriber.messages();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().topic, QStringLiteral("home/lamp/state"));
        QCOMPARE(received.first().payload, payload);
        QVERIFY(!received.first().retained);
        QCOMPARE(deliveredOn, thread());
    }

    void aLaterSubscriberGetsOnlyRetainedMessages_data()
    {
        QTest::addColumn<bool>("retain");
        QTest::newRow("retained") << true;
        QTest::newRow("not retained") << false;
    }

    void aLaterSubscriberGetsOnlyRetainedMessages()
    {
        QFETCH(bool, retain);
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient publisher;
        QVERIFY(publisher.connect(optionsFor(broker)));
        QVERIFY(publisher.client.publish(QStringLiteral("home/hall/temperature"), "21.5", retain));
        // Stopping at once still lets the message out.
        publisher.client.stop();

        RecordedClient later;
        later.client.subscribe(QStringLiteral("home/hall/#"));
        QVERIFY(later.connect(optionsFor(broker)));
        // The marker shows when every message due to a new subscriber has been delivered, so the
        // unretained row can expect zero without a fixed sleep.
        const QList<Message> before = later.messagesBeforeOwnMarker(QStringLiteral("home/hall/marker"));
        QCOMPARE(before.size(), retain ? 1 : 0);
        if (retain) {
            QCOMPARE(before.first().payload, QByteArray("21.5"));
            QVERIFY(before.first().retained);
        }
    }

    void theWillIsPublishedWhenTheClientVanishes()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient watcher;
        watcher.client.subscribe(QStringLiteral("home/trb/online"));
        QVERIFY(watcher.connect(optionsFor(broker)));

        QProcess vanishing;
        // The helper program at MQTT_WILL_CLIENT receives the broker's port, a will topic and a
        // will payload, and prints "connected" on its output once it has connected.
        vanishing.start(QStringLiteral(MQTT_WILL_CLIENT),
                        {QString::number(broker.port()), QStringLiteral("home/trb/online"), QStringLiteral("offline")});
        QByteArray said;
        // readAllStandardOutput consumes what it reads, so the output is accumulated in said and
        // shown together with stderr if the wait fails.
        QTRY_VERIFY2_WITH_TIMEOUT((said += vanishing.readAllStandardOutput()).contains("connected"),
                                  said + vanishing.readAllStandardError(), patienceMs);
        QCOMPARE(watcher.received.count(), 0);
        // Killing the process means the broker never sees a clean disconnect, so it publishes the
        // will.
        vanishing.kill();
        QVERIFY(vanishing.waitForFinished());

        QTRY_COMPARE_WITH_TIMEOUT(watcher.received.count(), 1, patienceMs);
        QCOMPARE(watcher.messages().first().payload, QByteArray("offline"));
        RecordedClient later;
        later.client.subscribe(QStringLiteral("home/trb/online"));
        QVERIFY(later.connect(optionsFor(broker)));
        QTRY_COMPARE_WITH_TIMEOUT(later.received.count(), 1, patienceMs);
        // A subscriber that arrives after the kill also receives the will, flagged as retained.
        QVERIFY(later.messages().first().retained);
    }

    void stopSendsWhatWasQueuedAndNoWill()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient watcher;
        watcher.client.subscribe(QStringLiteral("home/#"));
        QVERIFY(watcher.connect(optionsFor(broker)));
        RecordedClient leaving;
        MqttOptions options = optionsFor(broker);
        options.willTopic = QStringLiteral("home/trb/online");
        options.willPayload = "offline";
        QVERIFY(leaving.connect(options));

        // Messages queued before stop are sent, then the client disconnects cleanly. That is why
        // no will is published, and why the client's own stop emits no disconnected.
        QVERIFY(leaving.client.publish(QStringLiteral("home/trb/last"), "bye", false));
        leaving.client.stop();
        QVERIFY(!leaving.client.isConnected());
        QVERIFY(!leaving.client.publish(QStringLiteral("home/trb/late"), "too late", false));

        // Only "home/trb/last" may come before the marker: neither the will payload nor the
        // refused "too late".
        const QList<Message> before = watcher.messagesBeforeOwnMarker(QStringLiteral("home/marker"));
        QCOMPARE(before.size(), 1);
        QCOMPARE(before.first().topic, QStringLiteral("home/trb/last"));
        QCOMPARE(leaving.disconnected.count(), 0);
    }

    void afterTheBrokerRestartsSubscriptionsAreRenewed()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient staying;
        staying.client.subscribe(QStringLiteral("home/lamp"));
        QVERIFY(staying.connect(optionsFor(broker)));

        broker.stop();
        // A stopped broker is reported through disconnected with a non-empty reason.
        QVERIFY(staying.disconnected.wait(patienceMs));
        QVERIFY(!staying.disconnected.first().at(0).toString().isEmpty());
        QVERIFY(!staying.client.isConnected());
        QVERIFY(!staying.client.publish(QStringLiteral("home/lamp"), "lost", false));

        QVERIFY2(broker.start(), qPrintable(broker.output()));
        // A count of 2 means the client reconnected on its own after the first connection.
        QTRY_COMPARE_WITH_TIMEOUT(staying.connected.count(), 2, patienceMs);
        QVERIFY(staying.client.isConnected());
        RecordedClient publisher;
        QVERIFY(publisher.connect(optionsFor(broker)));
        // This message reaches the staying client only if its subscription was sent again on
        // reconnect.
        QVERIFY(publisher.client.publish(QStringLiteral("home/lamp"), "on", false));
        QTRY_COMPARE_WITH_TIMEOUT(staying.received.count(), 1, patienceMs);
        QCOMPARE(staying.messages().first().payload, QByteArray("on"));
    }

    void theBrokerChecksThePassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "trb" << QByteArray("Garden-Gate-42") << true;
        QTest::newRow("wrong password") << "trb" << QByteArray("Kitchen-Door-17") << false;
        QTest::newRow("no user") << "" << QByteArray() << false;
    }

    void theBrokerChecksThePassword()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, password);
        QFETCH(bool, accepted);
        MosquittoBroker broker;
        // From here on the broker accepts only user "trb" with this password.
        QVERIFY(broker.requireUser(QStringLiteral("trb"), "Garden-Gate-42"));
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient recorded;
        MqttOptions options = optionsFor(broker);
        options.user = user;
        options.password = password;
        QString error;
        // Start succeeds whatever the credentials are; the broker's verdict arrives as a signal.
        QVERIFY(recorded.client.start(options, &error));

        if (accepted) {
            QVERIFY(recorded.connected.wait(patienceMs));
            QVERIFY(recorded.client.isConnected());
            return;
        }
        QVERIFY(recorded.disconnected.wait(patienceMs));
        const QString reason = recorded.disconnected.first().at(0).toString();
        // The reason must mention authorisation and must never contain either password.
        QVERIFY2(reason.contains(QStringLiteral("authori")), qPrintable(reason));
        QVERIFY(!reason.contains(QStringLiteral("Kitchen")));
        QVERIFY(!reason.contains(QStringLiteral("Garden")));
        QCOMPARE(recorded.connected.count(), 0);
        QVERIFY(!recorded.client.isConnected());
    }

    void tlsChecksTheBrokersCertificate_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("signed by the given CA") << true;
        QTest::newRow("signed by another CA") << false;
    }

    void tlsChecksTheBrokersCertificate()
    {
        QFETCH(bool, trusted);
        MosquittoBroker broker;
        // useTls returns the file of the CA that signed the broker's certificate, or an empty
        // string if openssl failed.
        const QString caFile = broker.useTls();
        if (caFile.isEmpty())
            QSKIP("openssl could not make the certificates");
        QVERIFY2(broker.start(), qPrintable(broker.output()));
        RecordedClient recorded;
        MqttOptions options = optionsFor(broker);
        // foreignCaFile is a CA that did not sign the broker's certificate, so the TLS check must
        // reject the connection.
        options.caFile = trusted ? caFile : broker.foreignCaFile();
        QVERIFY(!options.caFile.isEmpty());
        recorded.client.subscribe(QStringLiteral("home/lamp"));
        QString error;
        QVERIFY(recorded.client.start(options, &error));

        if (!trusted) {
            QVERIFY(recorded.disconnected.wait(patienceMs));
            QVERIFY(!recorded.disconnected.first().at(0).toString().isEmpty());
            QCOMPARE(recorded.connected.count(), 0);
            return;
        }
        QVERIFY(recorded.connected.wait(patienceMs));
        // The client is subscribed to home/lamp, so its own publish comes back to it through the
        // broker.
        QVERIFY(recorded.client.publish(QStringLiteral("home/lamp"), "on", false));
        QTRY_COMPARE_WITH_TIMEOUT(recorded.received.count(), 1, patienceMs);
        QCOMPARE(recorded.messages().first().payload, QByteArray("on"));
    }
};

QTEST_GUILESS_MAIN(TestMqttClient)
#include "test_mqttclient.moc"
