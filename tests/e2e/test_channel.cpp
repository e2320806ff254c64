// Scripts and cron reach the running TRB through its command channel: the
// commands go out through the one process that holds the port.
#include "control/channelprotocol.h"
#include "filecontents.h"
#include "macros/sendcommand.h"
#include "platform/localsocket.h"
#include "platform/singleinstance.h"
#include "store/trbfolder.h"
#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Turns a command such as "A 1 on" into its data bits, the same text the simulated device prints
// when it decodes that command, so tests count its occurrences in TRB's output; callers pass only
// valid commands, since the returned value is dereferenced directly.
QString bitsOf(const QString &words)
{
    return *SendCommand::dataBits(words.split(u' '), nullptr);
}

struct Finished
{
    // Stays -1 when the command has not finished within run's 20 seconds.
    int exitCode = -1;
    QString out;
    QString err;
};

// A TRB with its window on the simulated FireCracker, and trb commands run
// beside it in the same session.
struct Fixture
{
    Fixture()
    {
        TrbFolder::seed(env.programFolder(), QStringLiteral("sim"));
        QDir().mkpath(runtime);
        // Owner-only access, as the XDG base directory rules require of a runtime folder; both TRB
        // and the commands get this folder through XDG_RUNTIME_DIR, so they meet at the same
        // socket.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }
    ~Fixture()
    {
        // No TRB outlives its test, holding the port and the socket into the next one.
        if (trb) {
            trb->terminate();
            trb->waitForFinished(10000);
        }
    }
    // Started and holding its port, which it opens while its splash shows.
    bool startTrb()
    {
        // Polls STATUS every 50 ms for up to 15 seconds; while TRB is not yet listening, ask gives
        // an empty reply and the loop simply tries again.
        trb = std::make_unique<QProcess>();
        trb->setProcessEnvironment(environment);
        trb->start(QStringLiteral(TRB_BINARY), {});
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            const QByteArray reply = ask("STATUS\n");
            if (reply.contains("state=open"))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    // One request on the channel, as a script sends it; the reply line.
    QByteArray ask(const QByteArray &request)
    {
        // A fresh connection per request: no listener, a write not done within 5 seconds or no
        // line within 10 seconds all give an empty reply.
        const std::unique_ptr<LocalConnection> connection = SingleInstance::connectTo(socket, 0);
        if (!connection || !connection->writeAll(request, QDeadlineTimer(5000))
            || !connection->waitForLine(QDeadlineTimer(10000)))
            return {};
        return connection->readLine();
    }
    Finished run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        // Same environment as TRB, so the command finds the running TRB's socket instead of
        // opening a port itself.
        process.start(QStringLiteral(TRB_BINARY), arguments);
        Finished finished;
        if (process.waitForFinished(20000))
            finished.exitCode = process.exitCode();
        finished.out = QString::fromUtf8(process.readAllStandardOutput());
        finished.err = QString::fromUtf8(process.readAllStandardError());
        return finished;
    }
    // What the running TRB's simulated device decoded so far.
    QString trbOutput()
    {
        // readAllStandardOutput drains what it returns, so the text is kept here and counts are
        // totals since the start, not only what arrived since the last call.
        output += QString::fromUtf8(trb->readAllStandardOutput());
        return output;
    }
    QString macro(const QString &name, const QByteArray &lines)
    {
        // Writes the lines as given, CRLF ends included, into the test's folder and returns the
        // path.
        const QString path = env.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(lines);
        return path;
    }

    TestEnvironment env;
    // Fields are initialised in declaration order: runtime needs env and socket needs runtime, so
    // these three must keep their order.
    QString runtime = env.filePath(QStringLiteral("runtime"));
    QString socket = runtime + QStringLiteral("/torlund-trb-") + QString::number(::getuid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Null until startTrb; the destructor checks it.
    std::unique_ptr<QProcess> trb;
    QString output;
};

} // namespace

class TestChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cronSendGoesThroughTheRunningTrb_data();
    void cronSendGoesThroughTheRunningTrb();
    void anotherPortIsOpenedByTheCommand();
    void macroPlaysInTheRunningTrb();
    void badMacroIsRefusedAndNothingIsSent();
    void scriptsSpeakTheChannel();
};

void TestChannel::cronSendGoesThroughTheRunningTrb_data()
{
    QTest::addColumn<QStringList>("portOption");

    QTest::newRow("the port set up in TRB") << QStringList();
    // Both rows must reach the running TRB: no port at all, or one naming the port "sim" that TRB
    // holds.
    QTest::newRow("--port naming the port TRB holds") << QStringList{QStringLiteral("--port"), QStringLiteral("sim")};
}

void TestChannel::cronSendGoesThroughTheRunningTrb()
{
    QFETCH(QStringList, portOption);
    Fixture f;
    QVERIFY(f.startTrb());

    const Finished send = f.run(QStringList{QStringLiteral("--send"), QStringLiteral("A"), QStringLiteral("1"),
                                            QStringLiteral("on")} + portOption);

    QCOMPARE(send.exitCode, 0);
    QVERIFY2(send.err.isEmpty(), qPrintable(send.err));
    // The command did not open a port of its own: its simulated device would print what it decoded.
    QCOMPARE(send.out, QString());
    // Waits for the first copy, then 300 ms more: a second, later copy of the command would raise
    // the count to 2.
    QTRY_COMPARE(f.trbOutput().count(bitsOf(QStringLiteral("A 1 on"))), 1);
    QTest::qWait(300);
    QCOMPARE(f.trbOutput().count(bitsOf(QStringLiteral("A 1 on"))), 1);
}

void TestChannel::anotherPortIsOpenedByTheCommand()
{
    Fixture f;
    QVERIFY(f.startTrb());

    const Finished send = f.run({QStringLiteral("--send"), QStringLiteral("B"), QStringLiteral("2"),
                                 QStringLiteral("off"), QStringLiteral("--port"), QStringLiteral("/dev/torlund-absent")});

    // A port other than TRB's is not handed over; the command opens it itself, fails on the absent
    // device, exits with 3 naming it, and TRB sends nothing.
    QCOMPARE(send.exitCode, 3);
    QVERIFY2(send.err.contains(QStringLiteral("/dev/torlund-absent")), qPrintable(send.err));
    QTest::qWait(300);
    QVERIFY(!f.trbOutput().contains(bitsOf(QStringLiteral("B 2 off"))));
}

void TestChannel::macroPlaysInTheRunningTrb()
{
    Fixture f;
    QVERIFY(f.startTrb());
    // Each macro line is the quoted data bits followed by the pause in seconds and CRLF; the first
    // pause of 0.3 s is what the elapsed check of at least 300 ms below relies on.
    const QString path = f.macro(QStringLiteral("evening.cro"),
                                 "\"" + bitsOf(QStringLiteral("C 3 on")).toLatin1() + "0.3\"\r\n\"" +
                                     bitsOf(QStringLiteral("C 4 off")).toLatin1() + "0.1\"\r\n");

    QElapsedTimer clock;
    clock.start();
    const Finished play = f.run({QStringLiteral("--play"), path});

    QCOMPARE(play.exitCode, 0);
    QVERIFY2(play.err.isEmpty(), qPrintable(play.err));
    QCOMPARE(play.out, QString());
    // Answered when the macro has played, the pause after its first command included.
    QVERIFY(clock.elapsed() >= 300);
    QTRY_COMPARE(f.trbOutput().count(bitsOf(QStringLiteral("C 3 on"))), 1);
    QTRY_COMPARE(f.trbOutput().count(bitsOf(QStringLiteral("C 4 off"))), 1);
}

void TestChannel::badMacroIsRefusedAndNothingIsSent()
{
    Fixture f;
    QVERIFY(f.startTrb());
    const QString path = f.macro(QStringLiteral("broken.cro"), "\"" + bitsOf(QStringLiteral("D 5 on")).toLatin1()
                                                                   + "0.1\"\r\n\"0110x\"\r\n");

    const Finished play = f.run({QStringLiteral("--play"), path});

    QCOMPARE(play.exitCode, 2);
    QVERIFY2(play.err.contains(QStringLiteral("line 2")), qPrintable(play.err));
    QTest::qWait(300);
    QVERIFY(!f.trbOutput().contains(bitsOf(QStringLiteral("D 5 on"))));
}

void TestChannel::scriptsSpeakTheChannel()
{
    Fixture f;
    QVERIFY(f.startTrb());

    QVERIFY(f.ask("HELLO\n").startsWith("OK torlund-channel 2 trb "));
    // Requests are taken in any case and with a CRLF end; the reply ends with "window".
    QVERIFY(f.ask("hello\r\n").trimmed().endsWith("window"));
    const std::optional<Channel::Reply> status = Channel::parseReply(f.ask("STATUS\n"));
    QVERIFY(status && status->ok);
    const std::optional<Channel::Status> fields = Channel::parseStatus(status->text);
    QVERIFY(fields);
    QCOMPARE(fields->port, QStringLiteral("sim"));
    QCOMPARE(fields->state, Channel::Status::PortState::Open);
    // Z is not a house code, so the request is answered with ERR 1 instead of being sent.
    QVERIFY(f.ask("SEND Z 1 on\n").startsWith("ERR 1 "));
    // A device is never opened as a macro: that would raise its lines.
    QVERIFY(f.ask("PLAY /dev/null\n").startsWith("ERR 2 "));
    QVERIFY(f.ask("QUEUE /dev/null\n").startsWith("ERR 2 "));
    // A lowercase request and house code are accepted, and the reply is exactly "OK\n".
    QCOMPARE(f.ask("send e 7 off\n"), QByteArray("OK\n"));
    QTRY_COMPARE(f.trbOutput().count(bitsOf(QStringLiteral("E 7 off"))), 1);
    QVERIFY2(f.trb->state() == QProcess::Running, "bad requests change nothing");
}

QTEST_GUILESS_MAIN(TestChannel)
#include "test_channel.moc"
