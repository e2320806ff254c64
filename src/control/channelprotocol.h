#pragma once

#include "timers/timerlog.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The running TRB's command channel: one request per line (LF, a CR before
// it ignored), exactly one reply line per request, in order. A reply is "OK"
// with optional text, or "ERR CODE MESSAGE" where CODE is the exit code trb
// --send/--play would give. Requests, keywords in any case:
//   HELLO                     -> OK torlund-channel 2 trb VERSION window|service
//   SEND HOUSE UNIT ACTION    -> once the frame went out
//   SEND HOUSE ACTION
//   SEND BITS                 -> BITS: the frame's 16 data bits, as 0 and 1
//   PLAY PATH                 -> once the macro has played to its end
//   QUEUE [PATH]              -> at once; played as "trb MACRO-FILE" plays it
//   STATUS                    -> OK port=DEVICE state=open|closed|failed timers=on|off playing=N
//   TIMERS ON|OFF             -> OK timers=on|off, the master switch as it now is
//   TIMERS RELOAD             -> the timer files read again (the service only):
//                                OK timers=on|off set=LIST, LIST the entries
//                                now set ("1,3,loop") or "-"
//   WATCH                     -> OK; from then on the connection also carries
//                                events, each on a line of its own, beginning
//                                with "EVENT", first what is so now, then each
//                                change as it happens:
//     EVENT FRAME BITS          a frame with these 16 data bits went out on the port
//     EVENT LOG TEXT            TEXT was appended to the timer log (long text in
//                               several, each line well within MaxLineLength)
//     EVENT PANE N STATE TEXT   timer N's status pane (0-5 Timer 1-6, 6 the loop);
//                               STATE set|notset|running|ended
//     EVENT MASTER on|off       the master switch of Timer 1 to 6
//     EVENT RUNNING on|off      a start-time timer is running its macro
//     EVENT LIGHT on|off        the indicator light of the timers' runs
//   QUIT                      -> the connection closes
// Paths are absolute and travel as the bytes the system names them by. Texts
// in events keep their line breaks as \r and \n, a backslash as \\.
namespace Channel {

inline constexpr char ProtocolName[] = "torlund-channel";
inline constexpr int ProtocolVersion = 2;
inline constexpr qsizetype MaxLineLength = 64 * 1024;

// The reply codes, the exit codes of trb --send/--play.
namespace Code {
inline constexpr int Usage = 1;
inline constexpr int MacroFile = 2;
inline constexpr int Port = 3;
} // namespace Code

struct Request
{
    enum class Kind { Hello, Send, Play, Queue, Status, Quit, TimersOn, TimersOff, TimersReload, Watch };

    Kind kind = Kind::Hello;
    // Send: the 16 data bits of the command.
    QString dataBits;
    // Play and Queue: the macro; empty for a Queue that only asks TRB to be there.
    QByteArray path;
};

// The request a line asks for, or nothing with the reason, which an error
// reply carries back.
std::optional<Request> parseRequest(const QByteArray &line, QString *error);

// The lines a client sends; empty when the path cannot travel on a line.
QByteArray sendLine(const QString &words);
QByteArray sendBitsLine(QStringView dataBits);
QByteArray playLine(const QByteArray &path);
QByteArray queueLine(const QByteArray &path);
QByteArray statusLine();
QByteArray timersLine(bool on);
QByteArray reloadLine();
QByteArray watchLine();

struct Reply
{
    bool ok = false;
    // 0 for OK, else the code of the error.
    int code = 0;
    // After OK or after the code.
    QString text;
};

QByteArray okLine(const QString &text = {});
// A message with line breaks keeps to one line.
QByteArray errorLine(int code, const QString &message);
// Nothing when the line is no reply of the channel.
std::optional<Reply> parseReply(const QByteArray &line);

// STATUS's reply text.
struct Status
{
    QString port;
    enum class PortState { Open, Closed, Failed } state = PortState::Closed;
    bool timersOn = false;
    int playing = 0;
};
QString statusText(const Status &status);
std::optional<Status> parseStatus(const QString &text);

// TIMERS's reply text; set lists the entries now set, 0-5 for Timer 1 to 6 and 6 for the loop.
struct TimersState
{
    bool on = false;
    QList<int> set;
};
QString timersText(const TimersState &state);
std::optional<TimersState> parseTimersText(const QString &text);

// What a watching client is told.
struct Event
{
    enum class Kind { Frame, Log, Pane, Master, Running, Light };
    // What a status pane shows, as the timer log keeps it.
    using PaneState = TimerLog::PaneColour;

    Kind kind = Kind::Frame;
    // Frame: the 16 data bits; Log: the piece appended; Pane: the pane's text.
    QString text;
    // Pane: which one, 0 to 6.
    int pane = 0;
    PaneState paneState = PaneState::Set;
    // Master, Running, Light.
    bool on = false;
};
inline constexpr int PaneCount = TimerLog::PaneCount;

// One line; texts keep their line breaks escaped.
QByteArray eventLine(const Event &event);
// Nothing when the line is no event.
std::optional<Event> parseEvent(const QByteArray &line);

} // namespace Channel
