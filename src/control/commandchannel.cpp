#include "commandchannel.h"

#include "control/channelwatchers.h"
#include "control/portcommands.h"
#include "platform/localsocket.h"
#include "timers/timercontrol.h"
#include "timers/timerreload.h"
#include "timers/timertable.h"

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

CommandChannel::CommandChannel(PortCommands &commands, TimerLog &log, QString role, QObject *parent)
    : QObject(parent)
    , m_commands(commands)
    , m_role(std::move(role))
    , m_watchers(new ChannelWatchers(commands.port(), log, this))
{
}

CommandChannel::~CommandChannel() = default;

void CommandChannel::attachTimers(TimerControl &control, const TimerTable &table, TimerReload *reload)
{
    m_timers = &control;
    m_table = &table;
    m_reload = reload;
    m_watchers->follow(control);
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
        After after = After::Goes;
        const QByteArray reply = answer(connection->readLine(), &after);
        if (!alive || !connection->isOpen())
            return;
        connection->write(reply);
        if (after == After::Quits) {
            connection->closeAfterWriting();
            return;
        }
        // After its OK, so the client knows the events that follow for what they are.
        if (after == After::Watches)
            m_watchers->add(connection);
    }
    session->busy = false;
    // A watcher stays until it goes: it may have said all it had to say.
    if (m_watchers->isWatching(connection))
        return;
    if (connection->readEnded())
        connection->closeAfterWriting();
    else
        session->idle.start();
}

QByteArray CommandChannel::answer(const QByteArray &line, After *after)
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
        status.timersOn = m_timers && m_timers->masterOn();
        return Channel::okLine(Channel::statusText(status));
    }
    case Channel::Request::Kind::TimersOn:
    case Channel::Request::Kind::TimersOff:
    case Channel::Request::Kind::TimersReload:
        return answerTimers(request->kind);
    case Channel::Request::Kind::Watch:
        *after = After::Watches;
        return Channel::okLine();
    case Channel::Request::Kind::Quit:
        *after = After::Quits;
        return Channel::okLine();
    }
    return Channel::errorLine(Channel::Code::Usage, error);
}

QByteArray CommandChannel::answerTimers(Channel::Request::Kind kind)
{
    if (!m_timers || !m_table)
        return Channel::errorLine(Channel::Code::Usage, tr("TRB's timers have not started yet"));
    if (kind == Channel::Request::Kind::TimersReload) {
        if (!m_reload)
            return Channel::errorLine(Channel::Code::Usage,
                                      tr("TRB's window keeps its own timers, which its Timers window may be "
                                         "editing: read them again there"));
        if (const std::optional<QString> failure = m_reload->reload())
            return Channel::errorLine(Channel::Code::Usage,
                                      tr("the timer files were not read again: %1").arg(*failure));
    } else {
        m_timers->setMasterOn(kind == Channel::Request::Kind::TimersOn);
    }
    return Channel::okLine(Channel::timersText(timersState()));
}

Channel::TimersState CommandChannel::timersState() const
{
    Channel::TimersState state;
    state.on = m_timers->masterOn();
    // As the status panes count an entry as set: the table keeps it on only
    // with a macro, and but for the loop a start time.
    for (int i = 0; i < TimerTable::Count; ++i) {
        if (m_table->entry(i).enabled)
            state.set << i;
    }
    return state;
}
