#pragma once

#include "control/channelprotocol.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class LocalConnection;
class PortCommands;

// The running TRB's end of the command channel: reads each connection's
// requests a line at a time and answers every one, in order. A request that
// takes a while (a macro) holds back the later ones of its connection, not
// those of others, which the event loop serves meanwhile.
class CommandChannel final : public QObject
{
    Q_OBJECT

public:
    // role says what answers: "window" or "service". timersOn is asked for STATUS.
    CommandChannel(PortCommands &commands, QString role, std::function<bool()> timersOn,
                   QObject *parent = nullptr);

    // A connection waiting for its next request longer than this is closed.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }

    // Takes the connection over and answers it until it closes.
    void serve(LocalConnection *connection);

Q_SIGNALS:
    // QUEUE: the macro to play as "trb MACRO-FILE" plays it (empty: none);
    // the request has been answered already.
    void queued(const QByteArray &path);

private:
    class Session;

    void answerPending(Session *session);
    // The reply line to one request; whether the connection is to end after it.
    QByteArray answer(const QByteArray &line, bool *quit);

    PortCommands &m_commands;
    QString m_role;
    std::function<bool()> m_timersOn;
    int m_idleTimeoutMs = 60 * 1000;
};
