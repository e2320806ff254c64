#include "channelprotocol.h"

#include "macros/sendcommand.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QStringList>

namespace Channel {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Channel", text);
}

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
    if (withoutLineEnd(rest).isEmpty() && emptyAllowed)
        return QByteArray();
    const QByteArray path = SingleInstance::handedOverPath(rest);
    if (path.isEmpty()) {
        *error = tr("the macro must be given by its absolute path");
        return std::nullopt;
    }
    return path;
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
    return "closed";
}

// Ends in CR LF, so a name that ends in CR keeps it.
QByteArray lineWithPath(const char *keyword, const QByteArray &path)
{
    if (path.contains('\n') || path.contains('\0'))
        return {};
    QByteArray line(keyword);
    if (!path.isEmpty())
        line += ' ' + path;
    return line + "\r\n";
}

} // namespace

std::optional<Request> parseRequest(const QByteArray &line, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    const QByteArray text = withoutLineEnd(line);
    const qsizetype space = text.indexOf(' ');
    const QByteArray keyword = (space < 0 ? text : text.left(space)).toUpper();
    const QByteArray argument = space < 0 ? QByteArray() : text.mid(space + 1);
    // A path is every byte after the one blank, up to the line end: names may hold blanks.
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);

    Request request;
    if (keyword == "HELLO" || keyword == "STATUS" || keyword == "QUIT") {
        if (!argument.trimmed().isEmpty()) {
            *error = tr("%1 takes nothing after it").arg(QString::fromLatin1(keyword));
            return std::nullopt;
        }
        request.kind = keyword == "HELLO"    ? Request::Kind::Hello
                       : keyword == "STATUS" ? Request::Kind::Status
                                             : Request::Kind::Quit;
        return request;
    }
    if (keyword == "SEND") {
        const QStringList words = QString::fromUtf8(argument).split(u' ', Qt::SkipEmptyParts);
        const std::optional<QString> dataBits = SendCommand::dataBits(words, error);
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
    if (text.trimmed().isEmpty())
        *error = tr("empty request");
    else
        *error = tr("unknown request %1 (HELLO, SEND, PLAY, QUEUE, STATUS or QUIT)")
                     .arg(QString::fromUtf8(keyword.left(40)));
    return std::nullopt;
}

QByteArray sendLine(const QString &words)
{
    if (words.contains(u'\n') || words.contains(u'\r'))
        return {};
    return "SEND " + words.toUtf8() + '\n';
}

QByteArray playLine(const QByteArray &path)
{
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

QByteArray okLine(const QString &text)
{
    QByteArray line("OK");
    if (!text.isEmpty())
        line += ' ' + text.simplified().toUtf8();
    return line + '\n';
}

QByteArray errorLine(int code, const QString &message)
{
    return "ERR " + QByteArray::number(code) + ' ' + message.simplified().toUtf8() + '\n';
}

std::optional<Reply> parseReply(const QByteArray &line)
{
    const QString text = QString::fromUtf8(withoutLineEnd(line));
    Reply reply;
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
    if (!isNumber || reply.code <= 0)
        return std::nullopt;
    reply.text = space < 0 ? QString() : rest.mid(space + 1);
    return reply;
}

QString statusText(const Status &status)
{
    const QByteArray port = status.port.isEmpty() ? QByteArray("-") : status.port.toUtf8().toPercentEncoding("/");
    return QStringLiteral("port=%1 state=%2 timers=%3 playing=%4")
        .arg(QString::fromLatin1(port), QLatin1String(stateName(status.state)),
             status.timersOn ? QStringLiteral("on") : QStringLiteral("off"), QString::number(status.playing));
}

std::optional<Status> parseStatus(const QString &text)
{
    Status status;
    int found = 0;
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
            status.state = value == u"open"     ? Status::PortState::Open
                           : value == u"failed" ? Status::PortState::Failed
                                                : Status::PortState::Closed;
            ++found;
        } else if (key == u"timers") {
            status.timersOn = value == u"on";
            ++found;
        } else if (key == u"playing") {
            status.playing = value.toInt();
            ++found;
        }
    }
    if (found < 4)
        return std::nullopt;
    return status;
}

} // namespace Channel
