/*
 * Hands a macro path, or nothing, to the running instance. The path is made absolute and put on a
 * QUEUE line, with a connect wait of at most one second. One deadline bounds the whole exchange. A
 * handover with no macro first sends HELLO and stops at ServiceRunning when the reply ends in "
 * service". Otherwise the QUEUE reply decides the outcome: an unparsable reply gives NoAnswer, an
 * ERR reply gives Refused with its text, and OK gives Acknowledged.
 */
#include "handover.h"

#include "control/channelprotocol.h"
#include "platform/localsocket.h"
#include "platform/singleinstance.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <memory>

namespace HandOver {

Outcome toRunning(const QString &serverName, const QByteArray &argument, const QByteArray &workingFolder,
                  int timeoutMs)
{
    const QByteArray line = Channel::queueLine(SingleInstance::argumentPath(argument, workingFolder));
    if (line.isEmpty())
        return {Result::Unsendable, {}};
    // Started before connecting, so the time spent connecting also counts against timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    const std::unique_ptr<LocalConnection> connection =
        SingleInstance::connectTo(serverName, int(std::min<qint64>(timeoutMs, 1000)));
    if (!connection)
        return {Result::NobodyListening, {}};
    if (line == Channel::queueLine({})) {
        if (!connection->writeAll("HELLO\n", deadline) || !connection->waitForLine(deadline))
            return {Result::NoAnswer, {}};
        const std::optional<Channel::Reply> hello = Channel::parseReply(connection->readLine());
        // A HELLO reply that is not OK, or names a window, falls through to sending QUEUE on the
        // same connection.
        if (hello && hello->ok && hello->text.endsWith(QLatin1String(" service")))
            return {Result::ServiceRunning, {}};
    }
    if (!connection->writeAll(line, deadline) || !connection->waitForLine(deadline))
        return {Result::NoAnswer, {}};
    const std::optional<Channel::Reply> reply = Channel::parseReply(connection->readLine());
    if (!reply)
        return {Result::NoAnswer, {}};
    if (!reply->ok)
        return {Result::Refused, reply->text};
    return {Result::Acknowledged, {}};
}

} // namespace HandOver
