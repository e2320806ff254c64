#include "commandchannel.h"

#include "control/portcommands.h"
#include "platform/localsocket.h"

#include <QFile>
#include <QPointer>
#include <QVariant>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#ifndef TORLUND_VERSION
#error "TORLUND_VERSION must come from the build"
#endif

namespace {

// Marks a connection whose requests are being answered, so that lines that
// arrive meanwhile wait for their turn.
constexpr char kBusyProperty[] = "torlundChannelBusy";

// Looked at, not opened: opening a serial port, say, raises its lines.
bool isReadableFile(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.constData(), R_OK) == 0;
}

QByteArray failureLine(const std::optional<CommandFailure> &failure)
{
    return failure ? Channel::errorLine(failure->code, failure->message) : Channel::okLine();
}

} // namespace

CommandChannel::CommandChannel(PortCommands &commands, QString role, std::function<bool()> timersOn,
                               QObject *parent)
    : QObject(parent)
    , m_commands(commands)
    , m_role(std::move(role))
    , m_timersOn(std::move(timersOn))
{
}

void CommandChannel::serve(LocalConnection *connection)
{
    connection->setParent(this);
    connection->setMaxLineLength(Channel::MaxLineLength);
    // A script that sends its requests and stops sending still gets every
    // answer, also one that comes when a macro has played.
    connection->setClosesAtReadEnd(false);
    auto *idle = new QTimer(connection);
    idle->setSingleShot(true);
    idle->setInterval(m_idleTimeoutMs);
    connect(idle, &QTimer::timeout, connection, &LocalConnection::close);
    connect(connection, &LocalConnection::readyRead, this, [this, connection] { answerPending(connection); });
    connect(connection, &LocalConnection::readFinished, this, [this, connection] { answerPending(connection); });
    connect(connection, &LocalConnection::disconnected, connection, &QObject::deleteLater);
    idle->start();
    answerPending(connection);
}

void CommandChannel::answerPending(LocalConnection *connection)
{
    if (connection->property(kBusyProperty).toBool())
        return;
    QPointer<LocalConnection> alive(connection);
    auto *idle = connection->findChild<QTimer *>();
    connection->setProperty(kBusyProperty, true);
    idle->stop();
    while (alive && alive->isOpen() && alive->canReadLine()) {
        bool quit = false;
        const QByteArray reply = answer(alive->readLine(), &quit);
        // The client may have gone while a macro played.
        if (!alive || !alive->isOpen())
            return;
        alive->write(reply);
        if (quit) {
            alive->closeAfterWriting();
            return;
        }
    }
    if (!alive)
        return;
    alive->setProperty(kBusyProperty, false);
    if (alive->readEnded())
        alive->closeAfterWriting();
    else
        idle->start();
}

QByteArray CommandChannel::answer(const QByteArray &line, bool *quit)
{
    QString error;
    const std::optional<Channel::Request> request = Channel::parseRequest(line, &error);
    if (!request)
        return Channel::errorLine(Channel::Code::Usage, error);
    switch (request->kind) {
    case Channel::Request::Kind::Hello:
        return Channel::okLine(QStringLiteral("%1 %2 trb %3 %4")
                                   .arg(QLatin1String(Channel::ProtocolName))
                                   .arg(Channel::ProtocolVersion)
                                   .arg(QStringLiteral(TORLUND_VERSION), m_role));
    case Channel::Request::Kind::Send:
        return failureLine(m_commands.send(request->dataBits));
    case Channel::Request::Kind::Play:
        return failureLine(m_commands.play(request->path));
    case Channel::Request::Kind::Queue:
        if (!request->path.isEmpty() && !isReadableFile(request->path))
            return Channel::errorLine(Channel::Code::MacroFile,
                                      tr("%1 is not a macro file TRB can read").arg(QFile::decodeName(request->path)));
        // Answered first: the newcomer only waits to know that it may end.
        QMetaObject::invokeMethod(this, [this, path = request->path] { Q_EMIT queued(path); }, Qt::QueuedConnection);
        return Channel::okLine();
    case Channel::Request::Kind::Status: {
        Channel::Status status = m_commands.status();
        status.timersOn = m_timersOn && m_timersOn();
        return Channel::okLine(Channel::statusText(status));
    }
    case Channel::Request::Kind::Quit:
        *quit = true;
        return Channel::okLine();
    }
    return Channel::errorLine(Channel::Code::Usage, error);
}
