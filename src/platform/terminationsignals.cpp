/*
 * Each listed signal gets the handler notePending, which writes the signal number as one byte into
 * a non-blocking pipe. A socket notifier on the pipe's read end calls readPipe on the event loop,
 * and readPipe emits received once for each byte it finds. The handler reaches the pipe only
 * through writeEnd, which the constructor sets and the destructor clears after giving the signals
 * their default action back.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the handler writes; only the handler and this file touch it.
volatile sig_atomic_t writeEnd = -1;

extern "C" void notePending(int signalNumber)
{
    // write may change errno, and the code the signal interrupted must find it as it left it.
    const int savedErrno = errno;
    // Signal numbers are small, so one byte carries each of them.
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end: losing this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(const QList<int> &signalNumbers, QObject *parent)
    : QObject(parent)
    , m_signalNumbers(signalNumbers)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Cannot watch for the signals that end the program: %s", strerror(errno));
        return;
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = notePending;
    sigemptyset(&action.sa_mask);
    // A system call cut short by one of these signals resumes instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : m_signalNumbers)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The pipe was never made, so no handler was installed and there is nothing to undo.
    if (m_pipe[0] < 0)
        return;
    // The default actions come back before writeEnd is cleared and the pipe closed.
    for (const int number : m_signalNumbers)
        std::signal(number, SIG_DFL);
    writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::readPipe()
{
    unsigned char number = 0;
    // One notification may cover several signals; the non-blocking read fails once the pipe is
    // empty, which ends the loop.
    while (::read(m_pipe[0], &number, 1) == 1)
        Q_EMIT received(number);
}
