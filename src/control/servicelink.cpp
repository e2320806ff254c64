/*
 * Keeps a window's link to the running service over a local connection. attach shakes hands in a
 * fixed order, HELLO then STATUS then WATCH. Only after all three answer well does it hook
 * readyRead and disconnected to handle events. ask writes one request and reads lines until the
 * reply comes, queuing any events that arrive meanwhile in m_pending. readEvents and
 * dispatchEvents turn that queue into signals in arrival order. A timeout or a lost connection
 * closes the socket and ends the link once, emitting ended.
 */
#include "servicelink.h"

#include "platform/localsocket.h"
#include "platform/singleinstance.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace {

// HELLO's answer: the protocol's name and version, then "trb VERSION ROLE".
bool isAttachableService(const QString &hello)
{
    // For example, "NAME 3 trb 1.2 service" passes when NAME is the protocol name and 3 is at
    // least the protocol version; a version that is not a number reads as 0.
    const QStringList words = hello.split(u' ', Qt::SkipEmptyParts);
    return words.size() >= 2 && words.first() == QLatin1String(Channel::ProtocolName)
           && words.at(1).toInt() >= Channel::ProtocolVersion && words.last() == u"service";
}

} // namespace

ServiceLink::ServiceLink(std::unique_ptr<LocalConnection> connection)
    : m_connection(std::move(connection))
{
}

ServiceLink::~ServiceLink() = default;

std::unique_ptr<ServiceLink> ServiceLink::attach(const QString &serverName, QString *error, int timeoutMs)
{
    std::unique_ptr<LocalConnection> connection = SingleInstance::connectTo(serverName, timeoutMs);
    if (!connection) {
        *error = tr("TRB's service does not answer on %1.").arg(serverName);
        return nullptr;
    }
    // Built with new, since the constructor is private and make_unique cannot reach it.
    std::unique_ptr<ServiceLink> link(new ServiceLink(std::move(connection)));
    // When no reply comes, ask has already set error itself.
    const std::optional<Channel::Reply> hello = link->ask("HELLO\n", timeoutMs, error);
    if (!hello)
        return nullptr;
    // An error reply, or a greeting from anything other than a service, is refused.
    if (!hello->ok || !isAttachableService(hello->text)) {
        *error = tr("what runs on %1 is no TRB service this window can work with (%2).")
                     .arg(serverName, hello->text);
        return nullptr;
    }
    const std::optional<Channel::Reply> status = link->ask(Channel::statusLine(), timeoutMs, error);
    // A STATUS reply that is an error or does not parse fails the attach. error is rewritten only
    // when a reply came; otherwise ask's reason stands.
    const std::optional<Channel::Status> parsed =
        status && status->ok ? Channel::parseStatus(status->text) : std::nullopt;
    if (!parsed) {
        if (status)
            *error = tr("TRB's service did not tell its state (%1).").arg(status->text);
        return nullptr;
    }
    link->m_status = *parsed;
    const std::optional<Channel::Reply> watch = link->ask(Channel::watchLine(), timeoutMs, error);
    if (!watch)
        return nullptr;
    if (!watch->ok) {
        *error = watch->text;
        return nullptr;
    }
    // Up to here, ask reads every line itself; from here on, lines that arrive between asks are
    // read by readEvents.
    LocalConnection *watching = link->m_connection.get();
    // The service's end, or a connection it dropped, is the end of the link.
    watching->setClosesAtReadEnd(true);
    connect(watching, &LocalConnection::readyRead, link.get(), &ServiceLink::readEvents);
    // Lines still in the buffer are read before the end, so the last events reach receivers before
    // ended.
    connect(watching, &LocalConnection::disconnected, link.get(), [link = link.get()] {
        link->readEvents();
        link->end(tr("TRB's service has ended."));
    });
    // What came with the answers: the state as it is now.
    QMetaObject::invokeMethod(link.get(), &ServiceLink::readEvents, Qt::QueuedConnection);
    return link;
}

std::optional<Channel::Reply> ServiceLink::ask(const QByteArray &line, int timeoutMs, QString *error)
{
    if (m_ended || !m_connection->isOpen()) {
        *error = tr("TRB's service has ended.");
        return std::nullopt;
    }
    // One deadline covers both the write and every line read, so the whole request is bounded by
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    if (m_connection->writeAll(line, deadline)) {
        while (m_connection->waitForLine(deadline)) {
            const QByteArray answer = m_connection->readLine();
            // Event lines are queued, not emitted, so no receiver runs in the middle of a request.
            if (const std::optional<Channel::Event> event = Channel::parseEvent(answer)) {
                m_pending.append(*event);
                continue;
            }
            // A line that is neither an event nor a reply is skipped, and the wait goes on.
            if (const std::optional<Channel::Reply> reply = Channel::parseReply(answer)) {
                // The queued events are handed out from the event loop, after the caller has its
                // reply.
                if (!m_pending.isEmpty())
                    QMetaObject::invokeMethod(this, &ServiceLink::dispatchEvents, Qt::QueuedConnection);
                return reply;
            }
        }
    }
    // Whether or not the service took it, nothing is asked again: a frame
    // that may have gone out is never sent twice.
    *error = m_connection->isOpen() ? tr("TRB's service did not answer in time; it may be stuck.")
                                    : tr("TRB's service has ended.");
    // Closing here makes every later ask fail at once.
    m_connection->close();
    // end is queued, so ended is not emitted inside the caller's ask; the reason is copied because
    // error belongs to the caller.
    QMetaObject::invokeMethod(this, [this, why = *error] { end(why); }, Qt::QueuedConnection);
    return std::nullopt;
}

std::optional<QString> ServiceLink::relayDataBits(QStringView dataBits)
{
    QString error;
    const std::optional<Channel::Reply> reply = ask(Channel::sendBitsLine(dataBits), AnswerTimeoutMs, &error);
    if (!reply)
        return error;
    if (!reply->ok)
        return tr("TRB's service did not send it: %1").arg(reply->text);
    return std::nullopt;
}

std::optional<Channel::TimersState> ServiceLink::askTimers(const QByteArray &line, QString *error)
{
    const std::optional<Channel::Reply> reply = ask(line, AnswerTimeoutMs, error);
    if (!reply)
        return std::nullopt;
    const std::optional<Channel::TimersState> state =
        reply->ok ? Channel::parseTimersText(reply->text) : std::nullopt;
    if (!state)
        *error = reply->text;
    return state;
}

std::optional<Channel::TimersState> ServiceLink::setTimersOn(bool on, QString *error)
{
    return askTimers(Channel::timersLine(on), error);
}

std::optional<Channel::TimersState> ServiceLink::reloadTimers(QString *error)
{
    return askTimers(Channel::reloadLine(), error);
}

void ServiceLink::readEvents()
{
    // Only whole lines are read, so a partial line waits for the next readyRead; lines that are
    // not events are dropped.
    while (m_connection->canReadLine()) {
        if (const std::optional<Channel::Event> event = Channel::parseEvent(m_connection->readLine()))
            m_pending.append(*event);
    }
    dispatchEvents();
}

void ServiceLink::dispatchEvents()
{
    // One at a time and in order, also when a receiver asks the service
    // something meanwhile.
    if (m_dispatching)
        return;
    m_dispatching = true;
    while (!m_pending.isEmpty())
        dispatch(m_pending.takeFirst());
    m_dispatching = false;
}

void ServiceLink::dispatch(const Channel::Event &event)
{
    switch (event.kind) {
    case Channel::Event::Kind::Frame:
        Q_EMIT frameSent(event.text);
        return;
    case Channel::Event::Kind::Log:
        Q_EMIT logAppended(event.text);
        return;
    case Channel::Event::Kind::Pane:
        Q_EMIT paneChanged(event.pane, event.text, event.paneState);
        return;
    case Channel::Event::Kind::Master:
        Q_EMIT masterChanged(event.on);
        return;
    case Channel::Event::Kind::Running:
        Q_EMIT timerRunningChanged(event.on);
        return;
    case Channel::Event::Kind::Light:
        Q_EMIT lightChanged(event.on);
        return;
    }
}

void ServiceLink::end(const QString &why)
{
    // Takes effect only once; later calls, such as the queued end after a disconnect, do nothing.
    if (m_ended)
        return;
    m_ended = true;
    m_connection->close();
    Q_EMIT ended(why);
}
