#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

// A client of the command channel on a plain socket, read without blocking
// while the event loop runs: the server may be this process or another.
class LineClient
{
public:
    // Takes the connected descriptor over.
    explicit LineClient(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~LineClient()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Q_DISABLE_COPY_MOVE(LineClient)

    bool isConnected() const { return m_descriptor >= 0; }
    void send(const QByteArray &line) const
    {
        QCOMPARE(::send(m_descriptor, line.data(), line.size(), MSG_NOSIGNAL), line.size());
    }
    void stopSending() const { ::shutdown(m_descriptor, SHUT_WR); }

    // The next line without its end; empty when none came in time.
    QByteArray line(int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_buffer.contains('\n') && !m_ended && !deadline.hasExpired()) {
            QTest::qWait(2);
            pump();
        }
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            return {};
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        return line;
    }
    // Up to count lines, fewer when they stop coming.
    QList<QByteArray> lines(int count, int timeoutMs = 5000)
    {
        QList<QByteArray> lines;
        while (lines.size() < count) {
            const QByteArray next = line(timeoutMs);
            if (next.isEmpty())
                break;
            lines << next;
        }
        return lines;
    }
    // The lines up to and including the first that starts so; the last is
    // not that one when it did not come in time.
    QList<QByteArray> linesUntil(const QByteArray &start, int timeoutMs = 5000)
    {
        QList<QByteArray> lines;
        const QDeadlineTimer deadline(timeoutMs);
        while (lines.isEmpty() || !lines.last().startsWith(start)) {
            const QByteArray next = line(int(deadline.remainingTime()));
            if (next.isEmpty())
                break;
            lines << next;
        }
        return lines;
    }
    // Whether the other end closed in time, all it sent read.
    bool ended(int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_ended && !deadline.hasExpired()) {
            QTest::qWait(2);
            pump();
        }
        return m_ended;
    }
    // Reads what waits, as a client that keeps up does.
    void pump()
    {
        char bytes[64 * 1024];
        for (;;) {
            const ssize_t got = ::recv(m_descriptor, bytes, sizeof bytes, MSG_DONTWAIT);
            if (got <= 0) {
                m_ended = m_ended || got == 0;
                return;
            }
            m_buffer.append(bytes, got);
        }
    }
    // What came and was not taken as a line yet.
    QByteArray &buffer() { return m_buffer; }

private:
    int m_descriptor;
    QByteArray m_buffer;
    bool m_ended = false;
};
