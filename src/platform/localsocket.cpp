/*
 * Wraps AF_UNIX stream sockets for exchanging newline-ended lines, either on a Qt event loop or
 * through blocking calls on a thread without one. LocalListener binds a path from localSocketPath
 * and listens on it. On each read notification, acceptPending turns every queued client into a
 * LocalConnection. A LocalConnection keeps a read buffer capped near m_maxLineLength and a write
 * buffer. On the event loop, onReadable and onWritable drain them, and updateNotifiers re-arms the
 * two notifiers after each change. Without a loop, waitForLine and writeAll poll the descriptor
 * until a deadline. Closing during use goes through end(), which marks the descriptor -1 before
 * closing it.
 */
#include "localsocket.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Size of the stack buffer each recv fills; readAvailable asks for less when the room left under
// the line cap is smaller.
constexpr qsizetype kReadChunk = 64 * 1024;

// False when the path does not fit a socket address.
bool socketAddress(const QString &name, sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(localSocketPath(name));
    // The >= rejects a path of exactly sun_path's size too, because sun_path needs a terminating
    // zero after the path.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    // Zeroing the whole address first supplies that terminating zero, which the copy below does
    // not write.
    address = {};
    address.sun_family = AF_UNIX;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    return true;
}

// Notifiers need a thread with an event loop; a blocking client has none.
bool onEventLoop()
{
    return QAbstractEventDispatcher::instance() != nullptr;
}

} // namespace

QString localSocketPath(const QString &name)
{
    return QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
}

LocalConnection::LocalConnection(int descriptor, QObject *parent)
    : QObject(parent)
    , m_descriptor(descriptor)
{
    // Without a dispatcher both notifier pointers stay null; updateNotifiers and the destructor
    // test m_readNotifier alone for that reason.
    if (!onEventLoop())
        return;
    m_readNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &LocalConnection::onReadable);
    m_writeNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    // A connected socket is writable nearly all the time, so this notifier is armed only while
    // m_writeBuffer holds bytes (see updateNotifiers).
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &LocalConnection::onWritable);
}

LocalConnection::~LocalConnection()
{
    // The notifiers are children that QObject deletes only after this body, so they are switched
    // off before the descriptor they watch is closed.
    if (m_readNotifier) {
        m_readNotifier->setEnabled(false);
        m_writeNotifier->setEnabled(false);
    }
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::unique_ptr<LocalConnection> LocalConnection::connectTo(const QString &name, QDeadlineTimer deadline)
{
    sockaddr_un address;
    if (!socketAddress(name, address))
        return nullptr;
    for (;;) {
        // Each attempt opens a fresh socket; a failed one is closed before the next try.
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            return nullptr;
        // On success the new connection owns the descriptor; it has no parent and, off an event
        // loop, no notifiers.
        if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return std::make_unique<LocalConnection>(descriptor);
        // errno is saved before close() can overwrite it.
        const int error = errno;
        ::close(descriptor);
        // A missing file or a socket nobody listens on fails at once; only
        // a listener whose queue is full makes a non-blocking connect wait.
        if ((error != EAGAIN && error != EINTR) || deadline.hasExpired())
            return nullptr;
        ::poll(nullptr, 0, int(std::min<qint64>(10, deadline.remainingTime())));
    }
}

QByteArray LocalConnection::readLine()
{
    // Only a whole line is returned: a buffer "ab\ncd" gives "ab\n" and keeps "cd".
    const qsizetype end = m_readBuffer.indexOf('\n');
    if (end < 0)
        return {};
    const QByteArray line = m_readBuffer.left(end + 1);
    m_readBuffer.remove(0, end + 1);
    // Taking a line may bring the buffer back under the cap, so the read notifier may need to be
    // re-armed.
    updateNotifiers();
    return line;
}

void LocalConnection::write(const QByteArray &bytes)
{
    // Bytes written after the connection closed are dropped without notice.
    if (!isOpen())
        return;
    m_writeBuffer += bytes;
    // The send is tried at once. A failure other than a full socket ends the connection and
    // discards the buffer. Otherwise the write notifier is armed for whatever is left.
    if (!writePending())
        end();
    else
        updateNotifiers();
}

void LocalConnection::closeAfterWriting()
{
    // With nothing pending it closes now; otherwise onWritable ends the connection once the buffer
    // has emptied.
    if (m_writeBuffer.isEmpty())
        end();
    else
        m_closeAfterWriting = true;
}

void LocalConnection::close()
{
    end();
}

bool LocalConnection::waitForLine(QDeadlineTimer deadline)
{
    // Each pass drains what the socket holds, drops the connection if a line is too long, and only
    // then sleeps in poll for more input.
    while (!canReadLine()) {
        if (!isOpen())
            return false;
        const Drained state = readAvailable();
        if (overLineLength()) {
            end();
            return false;
        }
        // Checked before Ended, so the last line of a peer that sent it and then closed is still
        // returned.
        if (canReadLine())
            break;
        if (state == Drained::Ended) {
            end();
            return false;
        }
        // waitFor gives false on timeout or a poll error; the connection stays open in that case.
        if (!waitFor(POLLIN, deadline))
            return false;
    }
    return true;
}

bool LocalConnection::writeAll(const QByteArray &bytes, QDeadlineTimer deadline)
{
    if (!isOpen())
        return false;
    m_writeBuffer += bytes;
    // Alternates sending and waiting for POLLOUT. A peer that has gone ends the connection. On
    // timeout the unsent rest stays queued.
    while (!m_writeBuffer.isEmpty()) {
        if (!writePending()) {
            end();
            return false;
        }
        if (!m_writeBuffer.isEmpty() && !waitFor(POLLOUT, deadline))
            return false;
    }
    return true;
}

// Reads until the buffer holds m_maxLineLength + 1 bytes, the socket is empty, or the peer ends.
// With the default cap of 65536, room is 65537, so a buffer of 65000 bytes asks recv for at most
// 537 more.
LocalConnection::Drained LocalConnection::readAvailable()
{
    // The buffer holds one line at most beyond what was read: a peer that
    // sends faster than its lines are taken waits in the socket.
    const qsizetype room = m_maxLineLength + 1;
    while (m_readBuffer.size() < room) {
        char chunk[kReadChunk];
        const ssize_t count = ::recv(m_descriptor, chunk, std::min(kReadChunk, room - m_readBuffer.size()), MSG_DONTWAIT);
        // End of stream (count 0) and any error other than EAGAIN, EWOULDBLOCK or EINTR both
        // report Ended; EINTR retries.
        if (count > 0)
            m_readBuffer.append(chunk, count);
        else if (count == 0)
            return Drained::Ended;
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Drained::WouldBlock;
        else if (errno != EINTR)
            return Drained::Ended;
    }
    // More means the cap stopped the loop while data may still wait in the socket.
    return Drained::More;
}

bool LocalConnection::overLineLength() const
{
    const qsizetype end = m_readBuffer.indexOf('\n');
    // With a line end at index end, the line holds end bytes. With a cap of 4, "abcd\n" (end 4)
    // passes and "abcde\n" (end 5) fails. With no line end, more than cap bytes already fails.
    return end < 0 ? m_readBuffer.size() > m_maxLineLength : end > m_maxLineLength;
}

bool LocalConnection::writePending()
{
    // Sends until the buffer is empty or the socket is full and returns true in both cases; it
    // returns false only on another error.
    while (!m_writeBuffer.isEmpty()) {
        // Never SIGPIPE: a peer that has gone ends the connection, not TRB.
        const ssize_t count =
            ::send(m_descriptor, m_writeBuffer.constData(), size_t(m_writeBuffer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        // send may take only part of the buffer; just that prefix is removed.
        if (count >= 0)
            m_writeBuffer.remove(0, count);
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        else if (errno != EINTR)
            return false;
    }
    return true;
}

bool LocalConnection::waitFor(short events, QDeadlineTimer deadline) const
{
    // Returns true only when poll reports the descriptor ready. An expired deadline gives a zero
    // timeout, and a forever deadline gives -1, so poll waits without limit. After EINTR, the
    // remaining time is computed afresh.
    pollfd watched{m_descriptor, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

void LocalConnection::onReadable()
{
    // The overlong check comes first, so such a line closes the connection before any signal.
    // readyRead is emitted before the read-end handling, so receivers take the last bytes first.
    const qsizetype before = m_readBuffer.size();
    const Drained state = readAvailable();
    if (overLineLength()) {
        end();
        return;
    }
    m_readEnded = state == Drained::Ended;
    if (m_readBuffer.size() > before) {
        // A readyRead receiver may close or delete this object; QPointer detects deletion, so no
        // member is touched afterwards.
        const QPointer<LocalConnection> alive(this);
        Q_EMIT readyRead();
        if (!alive || !isOpen())
            return;
    }
    // A peer that only shut its sending side still gets its answers.
    if (m_readEnded && m_closesAtReadEnd) {
        closeAfterWriting();
        return;
    }
    // Re-arming after the signals lets reading resume once a receiver has taken lines. After the
    // read end the notifier stays off, because a socket at end of stream keeps polling readable.
    updateNotifiers();
    if (m_readEnded)
        Q_EMIT readFinished();
}

void LocalConnection::onWritable()
{
    // A send error ends the connection, and so does an emptied buffer while closeAfterWriting is
    // pending. Otherwise the notifiers are updated, which turns the write notifier off once the
    // buffer is empty.
    if (!writePending())
        end();
    else if (m_writeBuffer.isEmpty() && m_closeAfterWriting)
        end();
    else
        updateNotifiers();
}

void LocalConnection::updateNotifiers()
{
    if (!m_readNotifier)
        return;
    // Reading pauses while the buffer is over the cap, leaving later data in the socket until
    // readLine makes room.
    m_readNotifier->setEnabled(isOpen() && !m_readEnded && m_readBuffer.size() <= m_maxLineLength);
    m_writeNotifier->setEnabled(isOpen() && !m_writeBuffer.isEmpty());
}

void LocalConnection::end()
{
    // The isOpen check makes repeated calls do nothing, so disconnected is emitted at most once.
    if (!isOpen())
        return;
    const int descriptor = m_descriptor;
    // Marking the connection closed first makes isOpen false, so updateNotifiers disables both
    // notifiers and reentrant calls return early.
    m_descriptor = -1;
    m_writeBuffer.clear();
    // Off before the descriptor closes: its number may be reused at once.
    updateNotifiers();
    ::close(descriptor);
    // Emitted after the state is final, so a receiver sees isOpen() false and descriptor() -1.
    Q_EMIT disconnected();
}

LocalListener::LocalListener(QObject *parent)
    : QObject(parent)
{
}

LocalListener::~LocalListener()
{
    // Closing here also removes the socket file.
    close();
}

bool LocalListener::listen(const QString &name)
{
    sockaddr_un address;
    // A path too long for a socket address, or a listener already listening, fails before any
    // socket is made.
    if (isListening() || !socketAddress(name, address))
        return false;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    // bind creates the socket file and fails when any file already has that path.
    if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return false;
    }
    // Nobody can connect before listen(), so the file is made owner-only
    // while it is still closed to everyone.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, SOMAXCONN) != 0) {
        ::close(descriptor);
        ::unlink(address.sun_path);
        return false;
    }
    m_descriptor = descriptor;
    // The path is kept so close() can unlink the file later.
    m_path = localSocketPath(name);
    if (onEventLoop()) {
        m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &LocalListener::acceptPending);
    }
    return true;
}

void LocalListener::close()
{
    if (!isListening())
        return;
    // Maybe called from the notifier's own signal.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    ::close(m_descriptor);
    m_descriptor = -1;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

void LocalListener::acceptPending()
{
    // isListening is checked on every pass because a newConnection receiver may close the
    // listener.
    while (isListening()) {
        const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            // EINTR and ECONNABORTED (a client that gave up while queued) move on to the next
            // entry; EAGAIN, meaning the queue is empty, or any other error stops the loop.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Accepting runs on the event loop, so each new connection also gets notifiers of its own.
        Q_EMIT newConnection(new LocalConnection(descriptor, this));
    }
}
