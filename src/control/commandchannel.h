#pragma once

#include "control/channelprotocol.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class ChannelWatchers;
class LocalConnection;
class PortCommands;
class TimerControl;
class TimerLog;
class TimerReload;
class TimerTable;

// The running TRB's end of the command channel: reads each connection's
// requests a line at a time and answers every one, in order. A request that
// takes a while (a macro) holds back the later ones of its connection, not
// those of others, which the event loop serves meanwhile. A connection that
// watches also carries events, to every watcher alike.
class CommandChannel final : public QObject
{
    Q_OBJECT

public:
    // role says what answers: "window" or "service". The log is what watchers are told of the timers.
    CommandChannel(PortCommands &commands, TimerLog &log, QString role, QObject *parent = nullptr);
    ~CommandChannel() override;

    // The timers the TIMERS requests work and STATUS reports; until they are
    // given, those requests are refused. Without a reload the owner keeps
    // the timer files to itself (a window whose Timers window may hold edits).
    void attachTimers(TimerControl &control, const TimerTable &table, TimerReload *reload = nullptr);

    // A connection waiting for its next request longer than this is closed; a watching one never is.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }

    // Takes the connection over and answers it until it closes.
    void serve(LocalConnection *connection);

Q_SIGNALS:
    // QUEUE: the macro to play as "trb MACRO-FILE" plays it (empty: none);
    // the request has been answered already.
    void queued(const QByteArray &path);

private:
    class Session;
    // What becomes of the connection once the reply is out.
    enum class After { Goes, Quits, Watches };

    void answerPending(Session *session);
    QByteArray answer(const QByteArray &line, After *after);
    QByteArray answerTimers(Channel::Request::Kind kind);
    Channel::TimersState timersState() const;

    PortCommands &m_commands;
    QString m_role;
    ChannelWatchers *m_watchers;
    QPointer<TimerControl> m_timers;
    const TimerTable *m_table = nullptr;
    TimerReload *m_reload = nullptr;
    int m_idleTimeoutMs = 60 * 1000;
};
