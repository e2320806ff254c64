#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// Local stream sockets (AF_UNIX) on Qt's event loop, read and written by
// lines, without Qt Network: loading it costs every start of TRB its
// Kerberos and proxy libraries.

// Where the socket of a name lives: an absolute path as it is, a bare name
// in the temporary folder.
QString localSocketPath(const QString &name);

// One end of a connected local socket. On the event loop, data is read as
// it arrives and writes finish in the background; a client on a thread
// without an event loop uses the blocking helpers, which wait by deadline.
class LocalConnection final : public QObject
{
    Q_OBJECT

public:
    // Longest line, line end not counted, unless setMaxLineLength says else.
    static constexpr qsizetype DefaultMaxLineLength = 64 * 1024;

    // Takes the connected descriptor over.
    explicit LocalConnection(int descriptor, QObject *parent = nullptr);
    ~LocalConnection() override;
    Q_DISABLE_COPY_MOVE(LocalConnection)

    // Connects to the socket of the name. Null soon when nobody listens
    // there; a listener with a full queue is tried again until the deadline.
    static std::unique_ptr<LocalConnection> connectTo(const QString &name, QDeadlineTimer deadline);

    bool isOpen() const { return m_descriptor >= 0; }
    // -1 once closed.
    int descriptor() const { return m_descriptor; }

    // By default a connection whose peer stops sending closes once its
    // answers are out; an owner that answers later closes it itself after
    // readFinished.
    void setClosesAtReadEnd(bool closes) { m_closesAtReadEnd = closes; }
    // The peer will send nothing more; what it sent may still be read.
    bool readEnded() const { return m_readEnded; }

    // A peer that sends more than this without a line end is dropped.
    void setMaxLineLength(qsizetype bytes) { m_maxLineLength = bytes; }
    bool canReadLine() const { return m_readBuffer.contains('\n'); }
    // The next line with its line end; empty when no whole line has come.
    QByteArray readLine();

    // Queues the bytes; on the event loop, what the socket does not take now
    // is written as it drains. A peer that has gone makes the connection close.
    void write(const QByteArray &bytes);
    qsizetype bytesToWrite() const { return m_writeBuffer.size(); }
    // Closes once everything written has gone out.
    void closeAfterWriting();
    // Closes at once; what was not written is lost.
    void close();

    // Blocking, for a client: false when no line came by the deadline or
    // the connection ended first.
    bool waitForLine(QDeadlineTimer deadline);
    // Blocking: false when the bytes did not all go out by the deadline.
    bool writeAll(const QByteArray &bytes, QDeadlineTimer deadline);

Q_SIGNALS:
    // New bytes are in the read buffer.
    void readyRead();
    // The peer will send nothing more (with setClosesAtReadEnd(false)).
    void readFinished();
    // The peer ended, went over the line length or failed, or close() was
    // called; the descriptor is closed.
    void disconnected();

private:
    enum class Drained { More, WouldBlock, Ended };
    Drained readAvailable();
    bool overLineLength() const;
    // False when the peer has gone.
    bool writePending();
    bool waitFor(short events, QDeadlineTimer deadline) const;
    void onReadable();
    void onWritable();
    void updateNotifiers();
    void end();

    int m_descriptor;
    qsizetype m_maxLineLength = DefaultMaxLineLength;
    QByteArray m_readBuffer;
    QByteArray m_writeBuffer;
    // The peer will send nothing more; what it sent may still be read.
    bool m_readEnded = false;
    bool m_closeAfterWriting = false;
    bool m_closesAtReadEnd = true;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
};

// Listens on a socket file that only its owner can connect to.
class LocalListener final : public QObject
{
    Q_OBJECT

public:
    explicit LocalListener(QObject *parent = nullptr);
    ~LocalListener() override;
    Q_DISABLE_COPY_MOVE(LocalListener)

    // Listens on the socket of the name. Fails when a file has the name:
    // whether a socket file there is left by a crash is for the caller to
    // find out before removing it.
    bool listen(const QString &name);
    // Stops listening and removes the socket file.
    void close();
    bool isListening() const { return m_descriptor >= 0; }
    // The socket file's path while listening, else empty.
    QString path() const { return m_path; }

Q_SIGNALS:
    // Each accepted connection, a child of the listener until a receiver
    // takes it.
    void newConnection(LocalConnection *connection);

private:
    void acceptPending();

    int m_descriptor = -1;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
};
