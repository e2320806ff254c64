#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The running TRB's command channel: one request per line (LF, a CR before
// it ignored), exactly one reply line per request, in order. A reply is "OK"
// with optional text, or "ERR CODE MESSAGE" where CODE is the exit code trb
// --send/--play would give. Requests, keywords in any case:
//   HELLO                     -> OK torlund-channel 1 trb VERSION window|service
//   SEND HOUSE UNIT ACTION    -> once the frame went out
//   SEND HOUSE ACTION
//   PLAY PATH                 -> once the macro has played to its end
//   QUEUE [PATH]              -> at once; played as "trb MACRO-FILE" plays it
//   STATUS                    -> OK port=DEVICE state=open|closed|failed timers=on|off playing=N
//   QUIT                      -> the connection closes
// Paths are absolute and travel as the bytes the system names them by.
namespace Channel {

inline constexpr char ProtocolName[] = "torlund-channel";
inline constexpr int ProtocolVersion = 1;
inline constexpr qsizetype MaxLineLength = 64 * 1024;

// The reply codes, the exit codes of trb --send/--play.
namespace Code {
inline constexpr int Usage = 1;
inline constexpr int MacroFile = 2;
inline constexpr int Port = 3;
} // namespace Code

struct Request
{
    enum class Kind { Hello, Send, Play, Queue, Status, Quit };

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
QByteArray playLine(const QByteArray &path);
QByteArray queueLine(const QByteArray &path);
QByteArray statusLine();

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

} // namespace Channel
