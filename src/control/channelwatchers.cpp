/*
 * Turns frames sent on the port, text appended to the timer log, pane changes and the timers'
 * switches into channel event lines, and writes each line to every watching connection. A newcomer
 * first gets a snapshot: the whole log in pieces, every pane, the master switch, and Running and
 * Light only when they are on. Running and Light come from values cached by the signals connected
 * in follow, while the master switch is read from the timers each time. Each watcher has a byte
 * allowance, and it is closed when its unwritten bytes pass that allowance.
 */
#include "channelwatchers.h"

#include "platform/localsocket.h"
#include "timers/timercontrol.h"
#include "timers/timerlog.h"
#include "x10/firecrackerport.h"

#include <algorithm>

namespace {

Channel::Event paneEvent(const TimerLog &log, int index)
{
    Channel::Event event;
    event.kind = Channel::Event::Kind::Pane;
    event.pane = index;
    event.text = log.pane(index).text;
    event.paneState = log.pane(index).colour;
    return event;
}

// Log text as events whose lines stay well within a reader's line length,
// however long the log has grown: 8192 characters take at most 24 KiB as
// UTF-8, escapes included.
QByteArray logLines(const QString &text)
{
    constexpr qsizetype kPiece = 8 * 1024;
    QByteArray lines;
    // Cuts the text into pieces of 8192 characters or fewer, each sent as its own EVENT LOG line;
    // empty text gives no lines.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype size = std::min(kPiece, text.size() - start);
        // A character outside the basic plane is never cut in two.
        if (text.at(start + size - 1).isHighSurrogate() && start + size < text.size())
            ++size;
        Channel::Event event;
        event.kind = Channel::Event::Kind::Log;
        event.text = text.mid(start, size);
        lines += Channel::eventLine(event);
        start += size;
    }
    return lines;
}

Channel::Event switchEvent(Channel::Event::Kind kind, bool on)
{
    Channel::Event event;
    event.kind = kind;
    event.on = on;
    return event;
}

} // namespace

ChannelWatchers::ChannelWatchers(FireCrackerPort &port, TimerLog &log, QObject *parent)
    : QObject(parent)
    , m_log(log)
{
    connect(&port, &FireCrackerPort::dataBitsSent, this, [this](const QString &dataBits) {
        Channel::Event event;
        event.kind = Channel::Event::Kind::Frame;
        event.text = dataBits;
        tell(Channel::eventLine(event));
    });
    connect(&log, &TimerLog::appended, this, [this](const QString &piece) { tell(logLines(piece)); });
    connect(&log, &TimerLog::paneChanged, this, &ChannelWatchers::tellPane);
}

void ChannelWatchers::follow(TimerControl &timers)
{
    m_timers = &timers;
    connect(&timers, &TimerControl::masterChanged, this,
            [this](bool on) { tellSwitch(Channel::Event::Kind::Master, on); });
    // Neither is asked for by a newcomer: kept here as they change.
    connect(&timers, &TimerControl::timerRunningChanged, this, [this](bool running) {
        m_running = running;
        tellSwitch(Channel::Event::Kind::Running, running);
    });
    connect(&timers, &TimerControl::indicatorChanged, this, [this](bool lit) {
        m_lit = lit;
        tellSwitch(Channel::Event::Kind::Light, lit);
    });
}

bool ChannelWatchers::isWatching(const LocalConnection *connection) const
{
    return std::any_of(m_watchers.begin(), m_watchers.end(),
                       [connection](const Watcher &watcher) { return watcher.connection == connection; });
}

void ChannelWatchers::add(LocalConnection *connection)
{
    if (isWatching(connection))
        return;
    // The snapshot is written first and counted into this watcher's allowance: a 300 KiB snapshot
    // allows 1 MiB + 300 KiB to wait.
    const QByteArray state = snapshot();
    connection->write(state);
    m_watchers.append({connection, MaxBacklog + state.size()});
}

QByteArray ChannelWatchers::snapshot() const
{
    QByteArray lines = logLines(m_log.text());
    for (int i = 0; i < TimerLog::PaneCount; ++i)
        lines += Channel::eventLine(paneEvent(m_log, i));
    // Always sent, as off when no timers are followed or the followed TimerControl is gone, since
    // m_timers is a QPointer.
    lines += Channel::eventLine(switchEvent(Channel::Event::Kind::Master, m_timers && m_timers->masterOn()));
    // Running and Light are told only when on, so their off state is not sent in the snapshot.
    if (m_running)
        lines += Channel::eventLine(switchEvent(Channel::Event::Kind::Running, true));
    if (m_lit)
        lines += Channel::eventLine(switchEvent(Channel::Event::Kind::Light, true));
    return lines;
}

void ChannelWatchers::tellPane(int index)
{
    tell(Channel::eventLine(paneEvent(m_log, index)));
}

void ChannelWatchers::tellSwitch(Channel::Event::Kind kind, bool on)
{
    tell(Channel::eventLine(switchEvent(kind, on)));
}

void ChannelWatchers::tell(const QByteArray &lines)
{
    // Drops watchers whose connection was deleted, which the QPointer turns to null, or has
    // closed.
    m_watchers.removeIf([](const Watcher &watcher) { return !watcher.connection || !watcher.connection->isOpen(); });
    for (Watcher &watcher : m_watchers) {
        LocalConnection *connection = watcher.connection;
        if (!connection || !connection->isOpen())
            continue;
        connection->write(lines);
        // A watcher that falls too far behind is closed. Once its backlog is back to MaxBacklog or
        // less, the extra allowance granted for its snapshot is withdrawn.
        if (connection->bytesToWrite() > watcher.allowance)
            connection->close();
        else if (connection->bytesToWrite() <= MaxBacklog)
            watcher.allowance = MaxBacklog;
    }
}
