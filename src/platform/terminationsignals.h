#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Signals that ask the process to end (SIGTERM from systemd or kill, SIGINT
// from a terminal, SIGHUP when the session ends) delivered as a Qt signal on
// the event loop, where ending cleanly is safe. The handler only writes the
// number into a pipe whose other end the event loop watches. One object at a
// time; the signals get their default action back when it goes.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(const QList<int> &signalNumbers, QObject *parent = nullptr);
    ~TerminationSignals() override;
    Q_DISABLE_COPY_MOVE(TerminationSignals)

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();

    QList<int> m_signalNumbers;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
