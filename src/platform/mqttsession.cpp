/*
 * Runs one MQTT connection on its own thread through the dynamically loaded libmosquitto.
 * configure checks the options and prepares the handle. run starts loop(), which connects, drives
 * the library until the link drops, then waits with doubling back-off and tries again until
 * stopped. The library's callbacks run on that thread and change the shared state under m_mutex:
 * whether the link is up, the count of unsent publishes, and the subscriptions awaited after
 * connecting. Events reach the MqttClient only as queued calls on its thread, and stop clears
 * m_owner first so nothing more is announced.
 */
#include "mqttsession.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "mosquittoapi.h"

#include <algorithm>
#include <chrono>

namespace {

// Back-off bounds: the waits go 1, 2, 4, 8, 16, 32, 60, 60 seconds.
constexpr int firstRetrySeconds = 1;
constexpr int lastRetrySeconds = 60;
// How long stop() lets queued messages go out.
constexpr auto flushTime = std::chrono::seconds(1);
// How long stop() waits for the thread; longer only while it resolves a name.
constexpr auto endTime = std::chrono::seconds(2);
// The network loop wakes this often when nothing happens, for keep-alive.
constexpr int idleWakeMs = 1000;

QString describe(const MosquittoApi &lib, int result)
{
    // MOSQ_ERR_ERRNO means the reason lies in errno, which the library's own error text does not
    // give.
    if (result == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(strerror(errno));
    return QString::fromUtf8(lib.errorText(result));
}

bool failWith(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

MqttSession::MqttSession(MqttClient *owner)
    : m_owner(owner)
{
}

MqttSession::~MqttSession()
{
    if (m_handle)
        m_lib->destroy(m_handle);
}

bool MqttSession::configure(const MqttOptions &options, const QList<Subscription> &subscriptions, QString *error)
{
    // Checks that need no library come first, so bad options fail even where libmosquitto is
    // missing. A failure after create leaves m_handle set, and the destructor destroys it.
    if (options.host.trimmed().isEmpty())
        return failWith(error, QStringLiteral("No broker host is given."));
    if (options.port < 1 || options.port > 65535)
        return failWith(error, QStringLiteral("The port %1 is not between 1 and 65535.").arg(options.port));
    // The library takes 0 (never) or at least 5 seconds.
    if (options.keepAliveSeconds < 5 || options.keepAliveSeconds > 65535)
        return failWith(error, QStringLiteral("The keep-alive of %1 s is not between 5 and 65535 s.")
                                   .arg(options.keepAliveSeconds));
    if (!options.caFile.isEmpty()) {
        QFile ca(options.caFile);
        // Opening the file shows it is readable now; the library reads it itself later.
        if (!QFileInfo(options.caFile).isFile() || !ca.open(QIODevice::ReadOnly))
            return failWith(error, QStringLiteral("The CA file %1 cannot be read.").arg(options.caFile));
    }

    m_lib = MosquittoApi::load(error);
    if (!m_lib)
        return false;
    const QByteArray clientId = options.clientId.toUtf8();
    // A null id lets the library make one up. The true asks for a clean session, and this pointer
    // is what each static callback casts back.
    m_handle = m_lib->create(clientId.isEmpty() ? nullptr : clientId.constData(), true, this);
    if (!m_handle)
        return failWith(error, QStringLiteral("The client id %1 cannot be used.").arg(options.clientId));
    // Packets are written by our loop only, never by the caller of publish().
    m_lib->threadedSet(m_handle, true);
    m_lib->intOption(m_handle, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);

    if (!options.user.isEmpty()) {
        const QByteArray user = options.user.toUtf8();
        if (m_lib->usernamePwSet(m_handle, user.constData(), options.password.constData()) != MOSQ_ERR_SUCCESS)
            return failWith(error, QStringLiteral("The user name %1 cannot be used.").arg(options.user));
    }
    if (!options.willTopic.isEmpty()) {
        const QByteArray topic = options.willTopic.toUtf8();
        // The will goes out at QoS 1 and retained, as MqttOptions states.
        if (m_lib->willSet(m_handle, topic.constData(), int(options.willPayload.size()),
                               options.willPayload.constData(), 1, true)
            != MOSQ_ERR_SUCCESS)
            return failWith(error, QStringLiteral("The will topic %1 cannot be used.").arg(options.willTopic));
    }
    if (!options.caFile.isEmpty()) {
        const QByteArray ca = QFile::encodeName(options.caFile);
        if (m_lib->tlsSet(m_handle, ca.constData(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS)
            return failWith(error, QStringLiteral("The CA file %1 cannot be used.").arg(options.caFile));
    }

    m_lib->connectCallbackSet(m_handle, &MqttSession::onConnect);
    m_lib->disconnectCallbackSet(m_handle, &MqttSession::onDisconnect);
    m_lib->publishCallbackSet(m_handle, &MqttSession::onPublish);
    m_lib->subscribeCallbackSet(m_handle, &MqttSession::onSubscribe);
    m_lib->messageCallbackSet(m_handle, &MqttSession::onMessage);

    // The host is kept as UTF-8 bytes because connectAsync is called again on every retry.
    m_host = options.host.trimmed().toUtf8();
    m_port = options.port;
    m_keepAlive = options.keepAliveSeconds;
    m_subscriptions = subscriptions;
    return true;
}

void MqttSession::run(const std::shared_ptr<MqttSession> &session)
{
    // The lambda holds the shared_ptr, so the session lives as long as its thread even after the
    // client has let go of it.
    session->m_thread = std::thread([session] { session->loop(); });
}

void MqttSession::loop()
{
    int retrySeconds = firstRetrySeconds;
    for (;;) {
        // Resolving the host name blocks; that is why it happens here.
        int result = m_lib->connectAsync(m_handle, m_host.constData(), m_port, m_keepAlive);
        // Set once the link came up during this attempt; it resets the back-off and suppresses the
        // cannot-be-reached report.
        bool reachedBroker = false;
        while (result == MOSQ_ERR_SUCCESS) {
            {
                std::lock_guard lock(m_mutex);
                reachedBroker = reachedBroker || m_linkUp;
                // Once stopped, go on only to send the disconnect.
                if (m_stopping && !m_linkUp)
                    break;
            }
            // Waits up to idleWakeMs for traffic; the library's callbacks run inside this call.
            result = m_lib->loop(m_handle, idleWakeMs, 1);
        }
        if (reachedBroker)
            retrySeconds = firstRetrySeconds;
        // Refusals and lost links have already been announced by the callbacks, so only other
        // errors, and an attempt that never reached the broker, are reported here.
        if (result != MOSQ_ERR_SUCCESS && result != MOSQ_ERR_NO_CONN && result != MOSQ_ERR_CONN_REFUSED
            && result != MOSQ_ERR_CONN_LOST)
            reportFailure(describe(*m_lib, result));
        else if (result == MOSQ_ERR_NO_CONN && !reachedBroker)
            reportFailure(QStringLiteral("The broker %1:%2 cannot be reached.")
                              .arg(QString::fromUtf8(m_host))
                              .arg(m_port));
        // stop() wakes this wait at once, and a stopped session leaves the loop.
        if (!waitBeforeRetry(retrySeconds))
            break;
        retrySeconds = std::min(retrySeconds * 2, lastRetrySeconds);
    }
    // m_finished tells stop() the thread is done and can be joined.
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

bool MqttSession::waitBeforeRetry(int seconds)
{
    std::unique_lock lock(m_mutex);
    // The predicate makes this false when m_stopping was set before or during the wait; a full
    // wait without stop gives true.
    return !m_changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; });
}

void MqttSession::reportFailure(const QString &reason)
{
    // The same failure repeated across retries is announced once; announceConnected clears
    // m_lastFailure so that the next failure is announced again.
    if (reason == m_lastFailure)
        return;
    m_lastFailure = reason;
    std::lock_guard lock(m_mutex);
    announceDisconnected(reason);
}

bool MqttSession::publish(const QString &topic, const QByteArray &payload, bool retain, int qos)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_linkUp || m_stopping)
            return false;
        // Counted before the library call so stop() waits for it; a failed call takes the count
        // back.
        ++m_unsent;
    }
    const QByteArray topicBytes = topic.toUtf8();
    const int result = m_lib->publish(m_handle, nullptr, topicBytes.constData(), int(payload.size()),
                                         payload.constData(), std::clamp(qos, 0, 1), retain);
    if (result == MOSQ_ERR_SUCCESS)
        return true;
    std::lock_guard lock(m_mutex);
    m_unsent = std::max(0, m_unsent - 1);
    return false;
}

void MqttSession::subscribe(const Subscription &subscription)
{
    // The pattern is stored even while the link is down, so onConnect includes it next time.
    bool linkUp = false;
    {
        std::lock_guard lock(m_mutex);
        m_subscriptions.append(subscription);
        linkUp = m_linkUp;
    }
    // Otherwise the next connection subscribes it with the others.
    if (linkUp) {
        const QByteArray pattern = subscription.pattern.toUtf8();
        m_lib->subscribe(m_handle, nullptr, pattern.constData(), subscription.qos);
    }
}

void MqttSession::stop()
{
    {
        // Clears m_owner so no later event reaches the client. Gives publishes up to flushTime to
        // be acknowledged or the link to fall, then sets m_stopping and wakes the loop.
        std::unique_lock lock(m_mutex);
        m_owner = nullptr;
        m_changed.wait_for(lock, flushTime, [this] { return m_unsent == 0 || !m_linkUp; });
        m_stopping = true;
        m_changed.notify_all();
    }
    // A clean disconnect: the broker drops the will.
    m_lib->disconnect(m_handle);
    std::unique_lock lock(m_mutex);
    // The thread is joined if it finished within endTime; otherwise it is detached and still owns
    // the session through its shared_ptr.
    const bool ended = m_changed.wait_for(lock, endTime, [this] { return m_finished; });
    lock.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
}

void MqttSession::onConnect(mosquitto *handle, void *self, int result)
{
    // Runs on the session thread inside the library's loop. On success it subscribes again to
    // every kept pattern and records each message id. Connected is announced only after all these
    // subscriptions are acknowledged, or at once when none was sent.
    auto *session = static_cast<MqttSession *>(self);
    std::lock_guard lock(session->m_mutex);
    if (result != 0) {
        // Refused: the library drops the connection and our loop tries again later.
        session->announceDisconnected(QString::fromUtf8(session->m_lib->connackText(result)));
        return;
    }
    session->m_linkUp = true;
    // Ids awaited on a previous link are dropped.
    session->m_awaitedSubscriptions.clear();
    for (const Subscription &subscription : std::as_const(session->m_subscriptions)) {
        int messageId = 0;
        const QByteArray pattern = subscription.pattern.toUtf8();
        if (session->m_lib->subscribe(handle, &messageId, pattern.constData(), subscription.qos) == MOSQ_ERR_SUCCESS)
            session->m_awaitedSubscriptions.insert(messageId);
    }
    // m_announcing lets onSubscribe announce only for the subscriptions sent on this link.
    session->m_announcing = true;
    if (session->m_awaitedSubscriptions.empty())
        session->announceConnected();
}

void MqttSession::onSubscribe(mosquitto *, void *self, int messageId, int, const int *)
{
    auto *session = static_cast<MqttSession *>(self);
    std::lock_guard lock(session->m_mutex);
    // Each acknowledgement removes its id; the last one awaited after a connect triggers the
    // announcement.
    session->m_awaitedSubscriptions.erase(messageId);
    if (session->m_announcing && session->m_awaitedSubscriptions.empty())
        session->announceConnected();
}

void MqttSession::onDisconnect(mosquitto *, void *self, int result)
{
    auto *session = static_cast<MqttSession *>(self);
    std::lock_guard lock(session->m_mutex);
    // Only a link that was up is torn down here.
    if (!session->m_linkUp)
        return; // a refusal, or an attempt that never got through: reported by then
    session->m_linkUp = false;
    session->m_announcing = false;
    // Pending publishes are dropped from the count so stop() does not wait on a link that is gone;
    // notify_all wakes that wait.
    session->m_unsent = 0;
    session->m_changed.notify_all();
    // A clean result, as after stop()'s own disconnect, is not announced.
    if (result != MOSQ_ERR_SUCCESS)
        session->announceDisconnected(describe(*session->m_lib, result));
}

void MqttSession::onPublish(mosquitto *, void *self, int)
{
    auto *session = static_cast<MqttSession *>(self);
    std::lock_guard lock(session->m_mutex);
    // QoS 1 messages are sent again after a reconnection and counted only once.
    session->m_unsent = std::max(0, session->m_unsent - 1);
    // Wakes stop() once every counted publish is acknowledged.
    if (session->m_unsent == 0)
        session->m_changed.notify_all();
}

void MqttSession::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *session = static_cast<MqttSession *>(self);
    // Topic and payload are copied here, on the library thread, because the library frees the
    // message after the callback.
    const QString topic = QString::fromUtf8(message->topic);
    const QByteArray payload(static_cast<const char *>(message->payload), message->payloadlen);
    const bool retained = message->retain;
    // The lock ties this read of m_owner to stop(), which clears it under the same mutex.
    std::lock_guard lock(session->m_mutex);
    if (MqttClient *owner = session->m_owner) {
        QMetaObject::invokeMethod(
            owner,
            [owner, session, topic, payload, retained] {
                // Messages from a session the client has replaced are dropped; the session pointer
                // is only compared here, never dereferenced.
                if (owner->m_session.get() == session)
                    Q_EMIT owner->messageReceived(topic, payload, retained);
            },
            Qt::QueuedConnection);
    }
}

void MqttSession::announceConnected()
{
    // Called with m_mutex held by the callbacks.
    m_announcing = false;
    m_lastFailure.clear();
    if (MqttClient *owner = m_owner)
        QMetaObject::invokeMethod(owner, [owner, this] { owner->sessionConnected(this); }, Qt::QueuedConnection);
}

void MqttSession::announceDisconnected(const QString &reason)
{
    // Called with m_mutex held. The queued call runs later on the owner's thread, where
    // sessionDisconnected ignores it unless this session is still current.
    if (MqttClient *owner = m_owner) {
        QMetaObject::invokeMethod(
            owner, [owner, this, reason] { owner->sessionDisconnected(this, reason); }, Qt::QueuedConnection);
    }
}
