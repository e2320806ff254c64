#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Local sockets for tests: a blocking client run beside the event loop that
// serves it, and plain sockets that do what our own connections never would.

// Runs a blocking client on another thread while this one serves, as a
// second process would.
template<typename Result>
Result whileServing(std::function<Result()> client)
{
    using namespace std::chrono_literals;
    auto future = std::async(std::launch::async, std::move(client));
    while (future.wait_for(0ms) != std::future_status::ready)
        QTest::qWait(5);
    // What the server queued before it answered.
    QCoreApplication::processEvents();
    return future.get();
}

inline sockaddr_un socketAddress(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    return address;
}

// A plain connected socket, or -1.
inline int rawConnect(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(path);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a crashed server leaves behind: a socket file nobody listens on.
inline bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}
