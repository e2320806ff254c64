#pragma once

#include "platform/mqttclient.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

struct mosquitto;
struct mosquitto_message;
struct MosquittoApi;

// One run of an MqttClient: a libmosquitto handle and the thread that drives
// it, connecting and reconnecting until stopped. It reaches the client only
// through queued calls, and only while the client still listens.
class MqttSession final
{
public:
    using Subscription = MqttClient::Subscription;

    explicit MqttSession(MqttClient *owner);
    ~MqttSession();
    Q_DISABLE_COPY_MOVE(MqttSession)

    bool configure(const MqttOptions &options, const QList<Subscription> &subscriptions, QString *error);
    // The thread holds the session until it ends, which may be after stop().
    static void run(const std::shared_ptr<MqttSession> &session);
    bool publish(const QString &topic, const QByteArray &payload, bool retain, int qos);
    void subscribe(const Subscription &subscription);
    // Lets queued messages go out for a moment, disconnects cleanly and
    // silences the session.
    void stop();

private:
    static void onConnect(mosquitto *, void *self, int result);
    static void onDisconnect(mosquitto *, void *self, int result);
    static void onPublish(mosquitto *, void *self, int messageId);
    static void onSubscribe(mosquitto *, void *self, int messageId, int, const int *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

    void loop();
    bool waitBeforeRetry(int seconds);
    void reportFailure(const QString &reason);
    // Both with m_mutex held.
    void announceConnected();
    void announceDisconnected(const QString &reason);

    const MosquittoApi *m_lib = nullptr;
    mosquitto *m_handle = nullptr;
    QByteArray m_host;
    int m_port = 0;
    int m_keepAlive = 0;
    std::thread m_thread;
    QString m_lastFailure; // the loop's own: one report per distinct reason in a row

    std::mutex m_mutex;
    std::condition_variable m_changed;
    MqttClient *m_owner;                  // null once the client stopped listening
    bool m_stopping = false;
    bool m_finished = false;
    bool m_linkUp = false;                // the broker accepted us, and we have not lost it since
    bool m_announcing = false;            // connected() waits for the awaited acknowledgements
    std::set<int> m_awaitedSubscriptions;
    int m_unsent = 0;                     // published, not yet written (QoS 0) or acknowledged (QoS 1)
    QList<Subscription> m_subscriptions;
};
