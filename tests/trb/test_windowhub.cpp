// TRB's window owns the port, so the bridge to the home hub runs in it: a
// real mosquitto broker on a free loopback port, the hub's command reaching
// the window's simulated FireCracker, and settings it cannot use told in a
// message box while TRB runs on.
#include "mosquittobroker.h"
#include "platform/inisettingsstore.h"
#include "platform/mqttclient.h"
#include "runningtrb.h"
#include "shell/mainwindow.h"
#include "store/trbdatabase.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// TRB on a fresh program folder with a described unit, the bridge pointed
// at the broker; extra settings are written before TRB starts.
struct WindowWithHub : RunningTrb
{
    explicit WindowWithHub(int brokerPort, const std::function<void(IniSettingsStore &)> &more = {})
        : RunningTrb([&](const QString &programFolder) {
            TrbDatabase(programFolder + QStringLiteral("/trb.tbz")).updateDescription(0, 1, QStringLiteral("Porch"));
            IniSettingsStore settings;
            settings.write(QStringLiteral("MQTT"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
            settings.write(QStringLiteral("MQTT"), QStringLiteral("Port"), QString::number(brokerPort));
            if (more)
                more(settings);
        })
    {
    }
};

} // namespace

class TestWindowHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hubCommandReachesTheWindowsDevice();
    void unusableSettingsAreToldOnce();
};

void TestWindowHub::hubCommandReachesTheWindowsDevice()
{
    if (MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed (tools/install-deps installs it)");
    MosquittoBroker broker;
    QVERIFY(broker.start());
    WindowWithHub w(broker.port());

    MqttClient hub;
    QByteArray status;
    connect(&hub, &MqttClient::messageReceived, this, [&](const QString &topic, const QByteArray &payload) {
        if (topic == QLatin1String("torlund/status"))
            status = payload;
    });
    hub.subscribe(QStringLiteral("torlund/status"));
    MqttOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = broker.port();
    QString error;
    QVERIFY2(hub.start(options, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(status, QByteArray("online"), 10000);
    hub.publish(QStringLiteral("torlund/A1/set"), "ON", false);
    QTRY_VERIFY_WITH_TIMEOUT(w.trb->port().simulator().isOn(1, 1), 5000);
    // TRB's end tells the hub.
    w.trb->end();
    QTRY_COMPARE_WITH_TIMEOUT(status, QByteArray("offline"), 5000);
    QVERIFY(w.messages.texts().isEmpty());
}

void TestWindowHub::unusableSettingsAreToldOnce()
{
    WindowWithHub w(1883, [](IniSettingsStore &settings) {
        settings.write(QStringLiteral("MQTT"), QStringLiteral("Port"), QStringLiteral("not a port"));
    });
    QCOMPARE(w.messages.texts().size(), 1);
    QVERIFY2(w.messages.texts().first().contains(QStringLiteral("not a port")), qPrintable(w.messages.texts().first()));
    QVERIFY(w.trb->mainWindow()->isVisible());
}

QTEST_MAIN(TestWindowHub)
#include "test_windowhub.moc"
