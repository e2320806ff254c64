#pragma once

#include "control/channelprotocol.h"

#include <QList>
#include <QObject>
#include <QPointer>

class FireCrackerPort;
class LocalConnection;
class TimerControl;
class TimerLog;

// The connections that asked to WATCH: each is told what is so when it
// starts, then every frame, log entry and change of the timers as it
// happens. Log text goes in pieces, so no line outgrows what a reader
// takes. One that stops reading is dropped before what waits for it grows
// past MaxBacklog, so a stuck watcher cannot grow this process.
class ChannelWatchers final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype MaxBacklog = 1024 * 1024;

    ChannelWatchers(FireCrackerPort &port, TimerLog &log, QObject *parent = nullptr);

    // The timers whose switch, label and light are told; none until then.
    void follow(TimerControl &timers);

    // Writes what is so now and from then on every change; once per connection.
    void add(LocalConnection *connection);
    bool isWatching(const LocalConnection *connection) const;

private:
    struct Watcher
    {
        QPointer<LocalConnection> connection;
        // What may wait before it is dropped: more while its first state is on the way.
        qsizetype allowance = MaxBacklog;
    };

    QByteArray snapshot() const;
    // Event lines, to every watcher.
    void tell(const QByteArray &lines);
    void tellPane(int index);
    void tellSwitch(Channel::Event::Kind kind, bool on);

    TimerLog &m_log;
    QPointer<TimerControl> m_timers;
    QList<Watcher> m_watchers;
    bool m_running = false;
    bool m_lit = false;
};
