/*
 * Holds, on the owner's thread, the state of an MQTT connection whose network work runs in an
 * MqttSession. start replaces any session with a new one built from the options and the
 * subscriptions kept so far. The session reports back through sessionConnected and
 * sessionDisconnected, which ignore any session that is no longer current.
 */
#include "mqttclient.h"

#include "platform/mqttsession.h"

MqttClient::MqttClient(QObject *parent)
    : QObject(parent)
{
}

MqttClient::~MqttClient()
{
    stop();
}

bool MqttClient::start(const MqttOptions &options, QString *error)
{
    // Stopping first keeps at most one session belonging to this client.
    stop();
    auto session = std::make_shared<MqttSession>(this);
    if (!session->configure(options, m_subscriptions, error))
        return false;
    m_session = session;
    MqttSession::run(session);
    return true;
}

void MqttClient::stop()
{
    if (!m_session)
        return;
    m_session->stop();
    m_session.reset();
    m_connected = false;
}

bool MqttClient::isConnected() const
{
    return m_connected;
}

bool MqttClient::publish(const QString &topic, const QByteArray &payload, bool retain, int qos)
{
    // m_connected is true only while a session is current, so m_session is not null when it is
    // used.
    return m_connected && m_session->publish(topic, payload, retain, qos);
}

void MqttClient::subscribe(const QString &pattern, int qos)
{
    const Subscription subscription{pattern, qos};
    m_subscriptions.append(subscription);
    if (m_session)
        m_session->subscribe(subscription);
}

void MqttClient::sessionConnected(const MqttSession *session)
{
    if (session != m_session.get())
        return;
    m_connected = true;
    Q_EMIT connected();
}

void MqttClient::sessionDisconnected(const MqttSession *session, const QString &reason)
{
    if (session != m_session.get())
        return;
    m_connected = false;
    Q_EMIT disconnected(reason);
}
