/*
 * Defines the line-based text protocol between a client and the running instance: keyword
 * requests, OK or ERR replies, and the status, timers and event texts. Each build function writes
 * one line ending in '\n', or CR LF where a path is carried, and its parse function reads it back,
 * so both sides of a pair must change together. Parsers accept a line with or without its end and
 * refuse anything else with no value, and for requests with a reason.
 */
#include "channelprotocol.h"

#include "macros/macrofile.h"
#include "macros/sendcommand.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace Channel {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Channel", text);
}

// Removes one LF and then one CR, so "X\r\n" and "X\n" both give "X".
QByteArray withoutLineEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The path the rest of the line names, when a macro may be played from it.
std::optional<QByteArray> macroPath(const QByteArray &rest, bool emptyAllowed, QString *error)
{
    // Only QUEUE may come without a path; the line end is ignored for this test.
    if (withoutLineEnd(rest).isEmpty() && emptyAllowed)
        return QByteArray();
    // rest still carries the line end; SingleInstance::handedOverPath decides what path it names,
    // and an empty answer is refused.
    const QByteArray path = SingleInstance::handedOverPath(rest);
    if (path.isEmpty()) {
        *error = tr("the macro must be given by its absolute path");
        return std::nullopt;
    }
    return path;
}

// A frame's 16 data bits as they are, for what words cannot say (a macro's stored bits).
bool isDataBits(const QString &word)
{
    // Checked through MacroLine with an empty second field, so the protocol accepts exactly the
    // bits a macro line may hold.
    return MacroLine{word, QString()}.hasValidDataBits();
}

const char *stateName(Status::PortState state)
{
    switch (state) {
    case Status::PortState::Open:
        return "open";
    case Status::PortState::Failed:
        return "failed";
    case Status::PortState::Closed:
        break;
    }
    // Closed, and any other value, come out as "closed".
    return "closed";
}

// Ends in CR LF, so a name that ends in CR keeps it.
QByteArray lineWithPath(const char *keyword, const QByteArray &path)
{
    // A path holding LF or NUL cannot travel as one line, so the caller gets an empty result
    // instead of a line.
    if (path.contains('\n') || path.contains('\0'))
        return {};
    QByteArray line(keyword);
    // E.g. "PLAY" and "/m/a b.cro" give "PLAY /m/a b.cro\r\n"; an empty path gives just the
    // keyword, as in "QUEUE\r\n".
    if (!path.isEmpty())
        line += ' ' + path;
    return line + "\r\n";
}

} // namespace

std::optional<Request> parseRequest(const QByteArray &line, QString *error)
{
    QString ignored;
    // A null error is allowed; the reasons then go to a local string.
    if (!error)
        error = &ignored;
    const QByteArray text = withoutLineEnd(line);
    const qsizetype space = text.indexOf(' ');
    // Keywords are case-insensitive: "play" reads as PLAY.
    const QByteArray keyword = (space < 0 ? text : text.left(space)).toUpper();
    // argument comes from the line without its end, while rest comes from the raw line with its
    // end still on.
    const QByteArray argument = space < 0 ? QByteArray() : text.mid(space + 1);
    // A path is every byte after the one blank, up to the line end: names may hold blanks.
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);

    Request request;
    if (keyword == "HELLO" || keyword == "STATUS" || keyword == "QUIT") {
        // Trailing blanks are accepted; any other text after the keyword is not.
        if (!argument.trimmed().isEmpty()) {
            *error = tr("%1 takes nothing after it").arg(QString::fromLatin1(keyword));
            return std::nullopt;
        }
        request.kind = keyword == "HELLO"    ? Request::Kind::Hello
                       : keyword == "STATUS" ? Request::Kind::Status
                                             : Request::Kind::Quit;
        return request;
    }
    if (keyword == "WATCH") {
        if (!argument.trimmed().isEmpty()) {
            *error = tr("WATCH takes nothing after it");
            return std::nullopt;
        }
        request.kind = Request::Kind::Watch;
        return request;
    }
    if (keyword == "TIMERS") {
        // The action is case-insensitive too and may be padded with blanks.
        const QByteArray action = argument.trimmed().toUpper();
        if (action == "ON" || action == "OFF" || action == "RELOAD") {
            request.kind = action == "ON"    ? Request::Kind::TimersOn
                           : action == "OFF" ? Request::Kind::TimersOff
                                             : Request::Kind::TimersReload;
            return request;
        }
        *error = tr("TIMERS takes ON, OFF or RELOAD");
        return std::nullopt;
    }
    if (keyword == "SEND") {
        const QStringList words = QString::fromUtf8(argument).split(u' ', Qt::SkipEmptyParts);
        // A single word that is valid data bits goes through as it is; otherwise the words go to
        // SendCommand::dataBits, which fills error when it refuses. "SEND A 3 on" splits into "A",
        // "3", "on".
        const std::optional<QString> dataBits =
            words.size() == 1 && isDataBits(words.first()) ? words.first() : SendCommand::dataBits(words, error);
        if (!dataBits)
            return std::nullopt;
        request.kind = Request::Kind::Send;
        request.dataBits = *dataBits;
        return request;
    }
    if (keyword == "PLAY" || keyword == "QUEUE") {
        const bool queue = keyword == "QUEUE";
        const std::optional<QByteArray> path = macroPath(rest, queue, error);
        if (!path)
            return std::nullopt;
        request.kind = queue ? Request::Kind::Queue : Request::Kind::Play;
        request.path = *path;
        return request;
    }
    // A blank line gets its own message; an unknown keyword is echoed with at most 40 bytes.
    if (text.trimmed().isEmpty())
        *error = tr("empty request");
    else
        *error = tr("unknown request %1 (HELLO, SEND, PLAY, QUEUE, STATUS, TIMERS, WATCH or QUIT)")
                     .arg(QString::fromUtf8(keyword.left(40)));
    return std::nullopt;
}

QByteArray sendLine(const QString &words)
{
    // A CR or LF would end the request early, so such words give an empty result.
    if (words.contains(u'\n') || words.contains(u'\r'))
        return {};
    return "SEND " + words.toUtf8() + '\n';
}

QByteArray sendBitsLine(QStringView dataBits)
{
    // The bits are written unchecked, as Latin-1; parseRequest checks them on arrival with
    // isDataBits.
    return "SEND " + dataBits.toLatin1() + '\n';
}

QByteArray playLine(const QByteArray &path)
{
    // PLAY needs a path, so an empty one gives no line, while QUEUE writes its bare keyword.
    return path.isEmpty() ? QByteArray() : lineWithPath("PLAY", path);
}

QByteArray queueLine(const QByteArray &path)
{
    return lineWithPath("QUEUE", path);
}

QByteArray statusLine()
{
    return "STATUS\n";
}

QByteArray timersLine(bool on)
{
    return on ? "TIMERS ON\n" : "TIMERS OFF\n";
}

QByteArray reloadLine()
{
    return "TIMERS RELOAD\n";
}

QByteArray watchLine()
{
    return "WATCH\n";
}

QByteArray okLine(const QString &text)
{
    QByteArray line("OK");
    // simplified folds newlines and runs of blanks into single blanks, so the text stays on one
    // line.
    if (!text.isEmpty())
        line += ' ' + text.simplified().toUtf8();
    return line + '\n';
}

QByteArray errorLine(int code, const QString &message)
{
    // Folded the same way; the code goes in decimal before the text.
    return "ERR " + QByteArray::number(code) + ' ' + message.simplified().toUtf8() + '\n';
}

std::optional<Reply> parseReply(const QByteArray &line)
{
    const QString text = QString::fromUtf8(withoutLineEnd(line));
    Reply reply;
    // "OK" alone gives empty text and "OK 3 queued" gives "3 queued"; "OKAY" is no reply.
    if (text == u"OK" || text.startsWith(u"OK ")) {
        reply.ok = true;
        reply.text = text.mid(3);
        return reply;
    }
    if (!text.startsWith(u"ERR "))
        return std::nullopt;
    const QString rest = text.mid(4);
    const qsizetype space = rest.indexOf(u' ');
    bool isNumber = false;
    reply.code = rest.left(space < 0 ? rest.size() : space).toInt(&isNumber);
    // The code must be a positive number: "ERR 2 no port" gives 2 and "no port", while "ERR 0" or
    // "ERR x" gives nothing.
    if (!isNumber || reply.code <= 0)
        return std::nullopt;
    reply.text = space < 0 ? QString() : rest.mid(space + 1);
    return reply;
}

QString statusText(const Status &status)
{
    // Percent-encoding keeps '/' but encodes blanks and '=', so a port name cannot break the
    // blank-separated key=value fields; an empty port is written "-". E.g. "port=/dev/ttyS0
    // state=open timers=on playing=0".
    const QByteArray port = status.port.isEmpty() ? QByteArray("-") : status.port.toUtf8().toPercentEncoding("/");
    return QStringLiteral("port=%1 state=%2 timers=%3 playing=%4")
        .arg(QString::fromLatin1(port), QLatin1String(stateName(status.state)),
             status.timersOn ? QStringLiteral("on") : QStringLiteral("off"), QString::number(status.playing));
}

std::optional<Status> parseStatus(const QString &text)
{
    Status status;
    int found = 0;
    // Fields without '=' and unknown keys are skipped, so keys may come in any order.
    for (const QString &field : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView key = QStringView(field).left(equals);
        const QString value = field.mid(equals + 1);
        if (key == u"port") {
            status.port = value == u"-" ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(value.toLatin1()));
            ++found;
        } else if (key == u"state") {
            // An unknown state word reads as Closed, matching the fallback in stateName.
            status.state = value == u"open"     ? Status::PortState::Open
                           : value == u"failed" ? Status::PortState::Failed
                                                : Status::PortState::Closed;
            ++found;
        } else if (key == u"timers") {
            status.timersOn = value == u"on";
            ++found;
        } else if (key == u"playing") {
            // A number that does not parse reads as 0.
            status.playing = value.toInt();
            ++found;
        }
    }
    // found counts the known keys matched; fewer than four refuses the line.
    if (found < 4)
        return std::nullopt;
    return status;
}

QString timersText(const TimersState &state)
{
    QStringList set;
    // Entries are 0-based; the last pane, PaneCount - 1, is written "loop" and the others counted
    // from 1, so {0, 2, PaneCount - 1} gives "set=1,3,loop".
    for (const int entry : state.set)
        set << (entry == PaneCount - 1 ? QStringLiteral("loop") : QString::number(entry + 1));
    return QStringLiteral("timers=%1 set=%2")
        .arg(state.on ? QStringLiteral("on") : QStringLiteral("off"),
             set.isEmpty() ? QStringLiteral("-") : set.join(u','));
}

std::optional<TimersState> parseTimersText(const QString &text)
{
    const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
    if (fields.isEmpty() || (fields[0] != u"timers=on" && fields[0] != u"timers=off"))
        return std::nullopt;
    TimersState state;
    state.on = fields[0] == u"timers=on";
    // A line with only the timers field is accepted with an empty set.
    if (fields.size() < 2)
        return state;
    if (!fields[1].startsWith(u"set="))
        return std::nullopt;
    const QString list = fields[1].mid(4);
    if (list == u"-")
        return state;
    for (const QString &entry : list.split(u',')) {
        bool isNumber = false;
        // Any entry that is neither "loop" nor 1..PaneCount - 1 rejects the whole line rather than
        // being skipped.
        const int number = entry.toInt(&isNumber);
        if (entry == u"loop")
            state.set << PaneCount - 1;
        else if (isNumber && number >= 1 && number < PaneCount)
            state.set << number - 1;
        else
            return std::nullopt;
    }
    return state;
}

namespace {

// In the order of TimerLog::PaneColour.
constexpr std::array<const char *, 4> kPaneStates{"set", "notset", "running", "ended"};

// Escapes backslash, CR and LF so log and pane text fit on one line; unescaped reverses it.
QByteArray escaped(const QString &text)
{
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    bytes.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\\')
            bytes += "\\\\";
        else if (c == '\r')
            bytes += "\\r";
        else if (c == '\n')
            bytes += "\\n";
        else
            bytes += c;
    }
    return bytes;
}

QString unescaped(const QByteArray &bytes)
{
    QByteArray text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (bytes[i] != '\\' || i + 1 == bytes.size()) {
            text += bytes[i];
            continue;
        }
        const char next = bytes[++i];
        // "\r" and "\n" become CR and LF; any other escaped byte stands for itself, so a doubled
        // backslash gives one.
        text += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return QString::fromUtf8(text);
}

QByteArray onOff(bool on)
{
    // Lower case only; parseOnOff accepts exactly these two words.
    return on ? "on" : "off";
}

std::optional<bool> parseOnOff(const QByteArray &word)
{
    // Exact match: "ON" is refused here, unlike the hub payloads.
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

} // namespace

QByteArray eventLine(const Event &event)
{
    QByteArray line("EVENT ");
    switch (event.kind) {
    case Event::Kind::Frame:
        line += "FRAME " + event.text.toLatin1();
        break;
    case Event::Kind::Log:
        line += "LOG " + escaped(event.text);
        break;
    case Event::Kind::Pane:
        // at() throws for a state beyond the four names. The number, state word and escaped text
        // are always separated by one blank, even when the text is empty: "EVENT PANE 2 running
        // Porch 18:00".
        line += "PANE " + QByteArray::number(event.pane) + ' ' + kPaneStates.at(std::size_t(event.paneState)) + ' '
                + escaped(event.text);
        break;
    case Event::Kind::Master:
        line += "MASTER " + onOff(event.on);
        break;
    case Event::Kind::Running:
        line += "RUNNING " + onOff(event.on);
        break;
    case Event::Kind::Light:
        line += "LIGHT " + onOff(event.on);
        break;
    }
    return line + '\n';
}

std::optional<Event> parseEvent(const QByteArray &line)
{
    const QByteArray text = withoutLineEnd(line);
    if (!text.startsWith("EVENT "))
        return std::nullopt;
    const QByteArray body = text.mid(6);
    const qsizetype space = body.indexOf(' ');
    const QByteArray kind = space < 0 ? body : body.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : body.mid(space + 1);

    Event event;
    if (kind == "FRAME") {
        // A FRAME must carry valid data bits or the line is refused.
        if (!isDataBits(QString::fromLatin1(rest)))
            return std::nullopt;
        event.kind = Event::Kind::Frame;
        event.text = QString::fromLatin1(rest);
        return event;
    }
    if (kind == "LOG") {
        event.kind = Event::Kind::Log;
        event.text = unescaped(rest);
        return event;
    }
    if (kind == "PANE") {
        // N STATE TEXT, the text possibly empty.
        const QList<QByteArray> words = rest.split(' ');
        bool isNumber = false;
        // Split on single blanks, so an empty rest still gives one empty word and fails the size
        // test.
        event.pane = words.value(0).toInt(&isNumber);
        const auto state = std::find(kPaneStates.begin(), kPaneStates.end(), words.value(1));
        // Pane numbers here are 0-based, 0..PaneCount - 1, unlike the 1-based numbers in
        // timersText.
        if (words.size() < 2 || !isNumber || event.pane < 0 || event.pane >= PaneCount || state == kPaneStates.end())
            return std::nullopt;
        event.kind = Event::Kind::Pane;
        event.paneState = Event::PaneState(state - kPaneStates.begin());
        // The text is cut from rest after the first two words and their blanks, so blanks inside
        // it survive: "2 ended Done at 7" gives "Done at 7", and "2 set " gives "".
        const qsizetype textStart = words[0].size() + 1 + words[1].size() + 1;
        event.text = unescaped(rest.mid(textStart));
        return event;
    }
    // The remaining kinds all take exactly "on" or "off", checked before the kind, so an unknown
    // kind fails either way.
    const std::optional<bool> on = parseOnOff(rest);
    if (!on)
        return std::nullopt;
    event.on = *on;
    if (kind == "MASTER")
        event.kind = Event::Kind::Master;
    else if (kind == "RUNNING")
        event.kind = Event::Kind::Running;
    else if (kind == "LIGHT")
        event.kind = Event::Kind::Light;
    else
        return std::nullopt;
    return event;
}

} // namespace Channel
