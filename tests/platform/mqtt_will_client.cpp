// A process that connects with a will and then waits to be killed, so a test
// can see what the broker does when a client vanishes.
// Arguments: port, will topic, will payload.

#include "platform/mqttclient.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    MqttOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = arguments.at(1).toInt();
    options.willTopic = arguments.at(2);
    options.willPayload = arguments.at(3).toUtf8();
    MqttClient client;
    QObject::connect(&client, &MqttClient::connected, &app, [] {
        QTextStream(stdout) << "connected" << Qt::endl;
    });
    QString error;
    if (!client.start(options, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    return app.exec();
}
