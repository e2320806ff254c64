// Signals that end the program arrive as a Qt signal on the event loop, each
// once, and get their default action back when the watcher goes.
#include "platform/terminationsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliversEachOnTheEventLoop();
    void defaultActionComesBack();
};

void TestTerminationSignals::deliversEachOnTheEventLoop()
{
    // Signals no test runner sends, so a failure here cannot end the run.
    TerminationSignals watcher({SIGUSR1, SIGUSR2});
    QSignalSpy received(&watcher, &TerminationSignals::received);
    std::raise(SIGUSR2);
    std::raise(SIGUSR1);
    // Not from inside the handler: only once the event loop runs.
    QCOMPARE(received.count(), 0);
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.at(0).at(0).toInt(), SIGUSR2);
    QCOMPARE(received.at(1).at(0).toInt(), SIGUSR1);
}

void TestTerminationSignals::defaultActionComesBack()
{
    {
        TerminationSignals watcher({SIGUSR1});
        struct sigaction watched = {};
        sigaction(SIGUSR1, nullptr, &watched);
        QVERIFY(watched.sa_handler != SIG_DFL);
    }
    struct sigaction after = {};
    sigaction(SIGUSR1, nullptr, &after);
    QVERIFY(after.sa_handler == SIG_DFL);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "test_terminationsignals.moc"
