#include "commandchannel.h"

#include "control/portcommands.h"
#include "platform/localsocket.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#ifndef TORLUND_VERSION
#error "TORLUND_VERSION must come from the build"
#endif

namespace {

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

// One connection's turn: while a request is being answered, the lines that
// arrive meanwhile wait; while none is, the idle timer runs. A child of the
// connection, so it ends with it.
class CommandChannel::Session final : public QObject
{
public:
    Session(LocalConnection *connection, int idleTimeoutMs)
        : QObject(connection)
        , connection(connection)
    {
        idle.setSingleShot(true);
        idle.setInterval(idleTimeoutMs);
        QObject::connect(&idle, &QTimer::timeout, connection, &LocalConnection::close);
        idle.start();
    }

    LocalConnection *const connection;
    QTimer idle;
    bool busy = false;
};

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
    auto *session = new Session(connection, m_idleTimeoutMs);
    connect(connection, &LocalConnection::readyRead, session, [this, session] { answerPending(session); });
    connect(connection, &LocalConnection::readFinished, session, [this, session] { answerPending(session); });
    connect(connection, &LocalConnection::disconnected, connection, &QObject::deleteLater);
    answerPending(session);
}

void CommandChannel::answerPending(Session *session)
{
    if (session->busy)
        return;
    // The client may go while a macro plays, and its connection with it.
    const QPointer<Session> alive(session);
    LocalConnection *connection = session->connection;
    session->busy = true;
    session->idle.stop();
    while (connection->isOpen() && connection->canReadLine()) {
        bool quit = false;
        const QByteArray reply = answer(connection->readLine(), &quit);
        if (!alive || !connection->isOpen())
            return;
        connection->write(reply);
        if (quit) {
            connection->closeAfterWriting();
            return;
        }
    }
    session->busy = false;
    if (connection->readEnded())
        connection->closeAfterWriting();
    else
        session->idle.start();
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
