// A request line on the running TRB's command channel, and a reply line as
// trb --send/--play reads it: bytes from any process of the user.
//
// Properties: a request is taken or refused with a reason that fits on one
// reply line; a Send carries 16 data bits; a path is absolute, without NUL
// or line end, and a client's line for it reads back as the same path; a
// reply that parses is OK or carries a positive code; an event that parses
// is written back as one line that reads as the same event.
#include "control/channelprotocol.h"
#include "fuzzsupport.h"

namespace {

QString shown(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = inputBytes(data, size);

    QString error;
    const std::optional<Channel::Request> request = Channel::parseRequest(bytes, &error);
    if (!request) {
        FUZZ_CHECK(!error.isEmpty(), shown(bytes));
        FUZZ_CHECK(Channel::errorLine(Channel::Code::Usage, error).count('\n') == 1, shown(bytes));
    } else if (request->kind == Channel::Request::Kind::Send) {
        FUZZ_CHECK(request->dataBits.size() == 16, shown(bytes));
    } else if (request->kind == Channel::Request::Kind::Play || request->kind == Channel::Request::Kind::Queue) {
        const QByteArray &path = request->path;
        if (!path.isEmpty()) {
            FUZZ_CHECK(path.startsWith('/') && !path.contains('\0') && !path.contains('\n'), shown(bytes));
            const QByteArray line = request->kind == Channel::Request::Kind::Play ? Channel::playLine(path)
                                                                                  : Channel::queueLine(path);
            if (!line.isEmpty()) {
                const std::optional<Channel::Request> back = Channel::parseRequest(line, nullptr);
                FUZZ_CHECK(back && back->path == path, shown(bytes));
            }
        }
    }

    if (const std::optional<Channel::Reply> reply = Channel::parseReply(bytes)) {
        FUZZ_CHECK(reply->ok == (reply->code == 0), shown(bytes));
        if (reply->ok)
            Channel::parseStatus(reply->text);
    }

    if (const std::optional<Channel::Event> event = Channel::parseEvent(bytes)) {
        const QByteArray line = Channel::eventLine(*event);
        FUZZ_CHECK(line.count('\n') == 1 && line.endsWith('\n'), shown(bytes));
        const std::optional<Channel::Event> back = Channel::parseEvent(line);
        FUZZ_CHECK(back && back->kind == event->kind && back->text == event->text && back->pane == event->pane
                       && back->paneState == event->paneState && back->on == event->on,
                   shown(bytes));
    }
    if (const std::optional<Channel::Reply> reply = Channel::parseReply(bytes); reply && reply->ok)
        Channel::parseTimersText(reply->text);
    return 0;
}
