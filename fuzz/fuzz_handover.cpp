// The path a later TRB hands to the running one: a macro named by bytes that
// need not be valid text.
//
// Properties: what is taken is empty or an absolute, clean path without NUL
// or line end, which reads back as itself; and the path a sender makes of
// any argument is taken byte for byte, unless it cannot be sent at all.
#include "control/channelprotocol.h"
#include "fuzzsupport.h"
#include "platform/singleinstance.h"

namespace {

QString shown(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// No "." or ".." step and no empty one, but for the root itself.
bool isClean(const QByteArray &path)
{
    if (path == "/")
        return true;
    const QByteArrayList steps = path.mid(1).split('/');
    for (const QByteArray &step : steps) {
        if (step.isEmpty() || step == "." || step == "..")
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = inputBytes(data, size);

    const QByteArray taken = SingleInstance::handedOverPath(bytes);
    if (!taken.isEmpty()) {
        FUZZ_CHECK(taken.startsWith('/'), shown(taken));
        FUZZ_CHECK(!taken.contains('\0') && !taken.contains('\n'), shown(taken));
        FUZZ_CHECK(isClean(taken), shown(taken));
        FUZZ_CHECK(SingleInstance::handedOverPath(taken + "\r\n") == taken, shown(taken));
    }

    // The same bytes as a command-line argument, which holds no NUL.
    if (bytes.contains('\0'))
        return 0;
    const QByteArray path = SingleInstance::argumentPath(bytes, "/home/u");
    const QByteArray line = Channel::queueLine(path);
    FUZZ_CHECK(line.isEmpty() == path.contains('\n'), shown(path));
    if (!line.isEmpty() && !path.isEmpty()) {
        const std::optional<Channel::Request> request = Channel::parseRequest(line, nullptr);
        FUZZ_CHECK(request && request->path == path, shown(path));
    }
    return 0;
}
