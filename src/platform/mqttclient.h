#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class MqttSession;

struct MqttOptions
{
    QString host;
    int port = 1883;
    QString user;            // empty: no user name
    QByteArray password;     // with user; never logged or put in a message
    QString caFile;          // non-empty: TLS, the broker's certificate checked against it
    QString clientId;        // empty: one is made up
    QString willTopic;       // non-empty: published (retained, QoS 1) by the broker when we vanish
    QByteArray willPayload;
    int keepAliveSeconds = 30;
};

// A connection to an MQTT broker that keeps itself up. The network work runs
// on a thread of its own; every signal arrives on the thread that owns the
// client, and no call waits for the network.
class MqttClient final : public QObject
{
    Q_OBJECT
public:
    explicit MqttClient(QObject *parent = nullptr);
    ~MqttClient() override;            // as stop()
    // Starts connecting in the background and keeps reconnecting, with back-off
    // (1 s doubling to 60 s), until stop(). False with the reason when the options
    // cannot be used at all (no host, a CA file that cannot be read, ...).
    bool start(const MqttOptions &options, QString *error);
    // A clean disconnect (the will is not published); nothing more is sent.
    // Before disconnecting, what publish() queued is given a short moment (<= 1 s) to go out.
    void stop();
    bool isConnected() const;
    // QoS 0 or 1; while not connected the message is dropped and false returned.
    bool publish(const QString &topic, const QByteArray &payload, bool retain, int qos = 1);
    // Kept, and subscribed again on every (re)connection.
    void subscribe(const QString &pattern, int qos = 1);
Q_SIGNALS:
    // Each (re)connection, after the subscriptions were renewed.
    void connected();
    // Each loss of a connection, or a refused connection (bad password: the broker's reason in words).
    void disconnected(const QString &reason);
    void messageReceived(const QString &topic, const QByteArray &payload, bool retained);

private:
    friend class MqttSession;
    // Called on this object's thread by the session that is still current.
    void sessionConnected(const MqttSession *session);
    void sessionDisconnected(const MqttSession *session, const QString &reason);

    struct Subscription
    {
        QString pattern;
        int qos;
    };
    QList<Subscription> m_subscriptions;
    std::shared_ptr<MqttSession> m_session;
    bool m_connected = false;
};
