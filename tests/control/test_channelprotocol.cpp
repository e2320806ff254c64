/*
 * Checks the control channel's line protocol: requests a client sends, replies and status or timer
 * texts the server returns, and event lines pushed to watchers. Request lines go through
 * Channel::parseRequest and are compared by kind, data bits and path. SEND bits must equal those
 * SendCommand::dataBits gives for the same trb --send words. Bad lines must be refused with an
 * error naming the fault. The line and text builders must round-trip through their parsers and
 * refuse values one line cannot carry.
 */
#include "control/channelprotocol.h"
#include "macros/sendcommand.h"

#include <QTest>

using Channel::Request;

class TestChannelProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void badRequestsSayWhy_data();
    void badRequestsSayWhy();
    void clientLinesReadBackAsTheirRequest();
    void pathsThatCannotTravelAreNotSent();
    void replies_data();
    void replies();
    void statusRoundTrips();
    void timersStateRoundTrips();
    void eventsRoundTrip_data();
    void eventsRoundTrip();
    void malformedEventsAreNoEvents_data();
    void malformedEventsAreNoEvents();
};

// Each row gives a raw line with its line end, the expected kind, the --send words the bits must
// match (empty when none) and the raw path bytes.
void TestChannelProtocol::requests_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sendWords");
    QTest::addColumn<QByteArray>("path");

    const int hello = int(Request::Kind::Hello), send = int(Request::Kind::Send), play = int(Request::Kind::Play),
              queue = int(Request::Kind::Queue), status = int(Request::Kind::Status), quit = int(Request::Kind::Quit);
    // Keywords match in any case. CR LF and a missing line end are both accepted.
    QTest::newRow("hello") << QByteArray("HELLO\n") << hello << QString() << QByteArray();
    QTest::newRow("keyword in any case, CR LF") << QByteArray("status\r\n") << status << QString() << QByteArray();
    QTest::newRow("quit without line end") << QByteArray("Quit") << quit << QString() << QByteArray();
    // SEND words are split on runs of blanks and must give the bits --send gives for the same
    // words.
    QTest::newRow("send to a unit") << QByteArray("SEND A 1 ON\n") << send << QStringLiteral("A 1 on") << QByteArray();
    QTest::newRow("send words in any case, extra blanks")
        << QByteArray("send  a 1   on\n") << send << QStringLiteral("a 1 on") << QByteArray();
    QTest::newRow("send to a house code") << QByteArray("SEND C dim\n") << send << QStringLiteral("C dim") << QByteArray();
    // sendBitsLine carries a frame's 16 data bits on a SEND line, and those bits must parse back
    // to what A 1 on gives.
    QTest::newRow("send a frame's own bits") << Channel::sendBitsLine(u"0110000000000000") << send
                                             << QStringLiteral("A 1 on") << QByteArray();
    // The path is kept as raw bytes up to the line end, with inner and trailing blanks and a byte
    // that is not valid UTF-8.
    QTest::newRow("play keeps blanks and bytes of the name")
        << QByteArray("PLAY /home/u/my evening \xe9.cro \n") << play << QString()
        << QByteArray("/home/u/my evening \xe9.cro ");
    QTest::newRow("queue with a path") << QByteArray("QUEUE /x.cro\n") << queue << QString() << QByteArray("/x.cro");
    // QUEUE may come with no path, which leaves path empty.
    QTest::newRow("queue without one: only be there") << QByteArray("QUEUE\n") << queue << QString() << QByteArray();
    QTest::newRow("timers on") << QByteArray("TIMERS ON\n") << int(Request::Kind::TimersOn) << QString() << QByteArray();
    QTest::newRow("timers off in any case") << QByteArray("timers off\r\n") << int(Request::Kind::TimersOff)
                                            << QString() << QByteArray();
    QTest::newRow("timers reload") << QByteArray("TIMERS RELOAD\n") << int(Request::Kind::TimersReload) << QString()
                                   << QByteArray();
    QTest::newRow("watch") << QByteArray("WATCH\n") << int(Request::Kind::Watch) << QString() << QByteArray();
}

void TestChannelProtocol::requests()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(QString, sendWords);
    QFETCH(QByteArray, path);

    QString error;
    const std::optional<Request> request = Channel::parseRequest(line, &error);
    QVERIFY2(request, qPrintable(error));
    QCOMPARE(int(request->kind), kind);
    // The same bits as trb --send's words give.
    QCOMPARE(request->dataBits, sendWords.isEmpty() ? QString() : *SendCommand::dataBits(sendWords.split(u' '), nullptr));
    QCOMPARE(request->path, path);
}

// Each row gives a bad line and a word the error must hold, in any case. An empty word asks only
// for some error.
void TestChannelProtocol::badRequestsSayWhy_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("named");

    QTest::newRow("empty") << QByteArray("\n") << QStringLiteral("empty");
    QTest::newRow("unknown keyword") << QByteArray("REBOOT now\n") << QStringLiteral("REBOOT");
    QTest::newRow("bad house") << QByteArray("SEND Q 1 on\n") << QStringLiteral("Q");
    QTest::newRow("bad unit") << QByteArray("SEND A 17 on\n") << QStringLiteral("17");
    QTest::newRow("bad action") << QByteArray("SEND A 1 toggle\n") << QStringLiteral("toggle");
    QTest::newRow("send without words") << QByteArray("SEND\n") << QString();
    // Fifteen digits are not taken as bits, so the usage of the word form is named. Sixteen bits
    // followed by more words are refused, naming the bits.
    QTest::newRow("bits one short") << QByteArray("SEND 011000000000000\n") << QStringLiteral("HOUSE UNIT ACTION");
    QTest::newRow("bits and more") << QByteArray("SEND 0110000000000000 on\n") << QStringLiteral("0110000000000000");
    // PLAY needs an absolute path. A relative path, no path, or one with a NUL (kept by the
    // 10-byte length) is refused with a message that mentions absolute.
    QTest::newRow("relative path") << QByteArray("PLAY evening.cro\n") << QStringLiteral("absolute");
    QTest::newRow("play without path") << QByteArray("PLAY\n") << QStringLiteral("absolute");
    QTest::newRow("NUL would cut the name") << QByteArray("PLAY /a\0b\n", 10) << QStringLiteral("absolute");
    QTest::newRow("status with words") << QByteArray("STATUS all\n") << QStringLiteral("STATUS");
    QTest::newRow("timers without action") << QByteArray("TIMERS\n") << QStringLiteral("RELOAD");
    QTest::newRow("timers with another word") << QByteArray("TIMERS toggle\n") << QStringLiteral("ON, OFF");
    QTest::newRow("watch with words") << QByteArray("WATCH frames\n") << QStringLiteral("WATCH");
}

void TestChannelProtocol::badRequestsSayWhy()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, named);

    QString error;
    QVERIFY(!Channel::parseRequest(line, &error));
    QVERIFY(!error.isEmpty());
    // The error must name the offending word, and errorLine must hold exactly one line end.
    QVERIFY2(error.contains(named, Qt::CaseInsensitive), qPrintable(error));
    // The reason travels back on one line.
    QCOMPARE(Channel::errorLine(Channel::Code::Usage, error).count('\n'), 1);
}

// Each client line builder must parse back as the request it names. A nullptr error pointer is
// accepted, and an empty queue path gives a QUEUE with no path.
void TestChannelProtocol::clientLinesReadBackAsTheirRequest()
{
    // Also a name that ends in CR: the line ends in CR LF.
    const QByteArray path("/tmp/a b\xff.cro\r");
    const std::optional<Request> play = Channel::parseRequest(Channel::playLine(path), nullptr);
    QVERIFY(play);
    QCOMPARE(play->kind, Request::Kind::Play);
    QCOMPARE(play->path, path);
    const std::optional<Request> queue = Channel::parseRequest(Channel::queueLine({}), nullptr);
    QVERIFY(queue);
    QCOMPARE(queue->kind, Request::Kind::Queue);
    QVERIFY(queue->path.isEmpty());
    QCOMPARE(Channel::parseRequest(Channel::statusLine(), nullptr)->kind, Request::Kind::Status);
    QCOMPARE(Channel::parseRequest(Channel::timersLine(true), nullptr)->kind, Request::Kind::TimersOn);
    QCOMPARE(Channel::parseRequest(Channel::timersLine(false), nullptr)->kind, Request::Kind::TimersOff);
    QCOMPARE(Channel::parseRequest(Channel::reloadLine(), nullptr)->kind, Request::Kind::TimersReload);
    QCOMPARE(Channel::parseRequest(Channel::watchLine(), nullptr)->kind, Request::Kind::Watch);
}

// Builders return an empty line rather than one a reader would split. A line break in a PLAY path
// or SEND words would start a second request, and a NUL would cut a QUEUE path.
void TestChannelProtocol::pathsThatCannotTravelAreNotSent()
{
    QVERIFY(Channel::playLine("/a\nSEND A 1 ON").isEmpty());
    QVERIFY(Channel::queueLine(QByteArray("/a\0b", 4)).isEmpty());
    QVERIFY(Channel::sendLine(QStringLiteral("A 1 on\nSEND A 2 on")).isEmpty());
}

// A reply is OK with optional text, or ERR with a numeric code other than 0 and optional text.
// OKAY, ERR without a number, code 0 and a bare line end parse as no reply.
void TestChannelProtocol::replies_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("bare OK") << QByteArray("OK\n") << true << true << 0 << QString();
    QTest::newRow("OK with text, CR LF") << QByteArray("OK port=sim\r\n") << true << true << 0
                                         << QStringLiteral("port=sim");
    QTest::newRow("error") << QByteArray("ERR 3 the port is gone\n") << true << false << 3
                           << QStringLiteral("the port is gone");
    QTest::newRow("error without text") << QByteArray("ERR 2\n") << true << false << 2 << QString();
    QTest::newRow("OKAY is not OK") << QByteArray("OKAY\n") << false << false << 0 << QString();
    QTest::newRow("error without code") << QByteArray("ERR oops\n") << false << false << 0 << QString();
    QTest::newRow("error code zero") << QByteArray("ERR 0 x\n") << false << false << 0 << QString();
    QTest::newRow("old acknowledgement is not a reply") << QByteArray("\n") << false << false << 0 << QString();
}

void TestChannelProtocol::replies()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(bool, ok);
    QFETCH(int, code);
    QFETCH(QString, text);

    const std::optional<Channel::Reply> reply = Channel::parseReply(line);
    QCOMPARE(bool(reply), valid);
    // For invalid lines only the absence of a reply is checked.
    if (!reply)
        return;
    QCOMPARE(reply->ok, ok);
    QCOMPARE(reply->code, code);
    QCOMPARE(reply->text, text);
}

// The port path holds a blank, yet the OK line must have exactly four blanks, one per field. So
// the path's blank cannot travel as a plain blank. parseStatus must restore every field and refuse
// text lacking some of them.
void TestChannelProtocol::statusRoundTrips()
{
    Channel::Status status;
    status.port = QStringLiteral("/dev/serial/by-id/usb-FTDI cable 1");
    status.state = Channel::Status::PortState::Failed;
    status.timersOn = true;
    status.playing = 2;
    const QByteArray line = Channel::okLine(Channel::statusText(status));
    QCOMPARE(line.count(' '), 4);
    const std::optional<Channel::Status> back = Channel::parseStatus(Channel::parseReply(line)->text);
    QVERIFY(back);
    QCOMPARE(back->port, status.port);
    QCOMPARE(back->state, status.state);
    QCOMPARE(back->timersOn, true);
    QCOMPARE(back->playing, 2);
    QVERIFY(!Channel::parseStatus(QStringLiteral("port=sim state=open")));
}

// timersText writes on or off and the set panes from 1, with index 6 written as loop and - for
// none. So {0, 2, 6} gives 1,3,loop. parseTimersText must invert it and refuse empty text, unknown
// values, pane numbers 0 or 7, and another key.
void TestChannelProtocol::timersStateRoundTrips()
{
    using Channel::TimersState;
    for (const TimersState &state : {TimersState{true, {0, 2, 6}}, TimersState{false, {}}, TimersState{true, {5}}}) {
        const QString text = Channel::timersText(state);
        const std::optional<TimersState> back = Channel::parseTimersText(Channel::parseReply(Channel::okLine(text))->text);
        QVERIFY2(back, qPrintable(text));
        QCOMPARE(back->on, state.on);
        QCOMPARE(back->set, state.set);
    }
    QCOMPARE(Channel::timersText({true, {0, 2, 6}}), QStringLiteral("timers=on set=1,3,loop"));
    QCOMPARE(Channel::timersText({false, {}}), QStringLiteral("timers=off set=-"));
    for (const char *bad : {"", "timers=maybe", "timers=on set=0", "timers=on set=7", "timers=on list=1"})
        QVERIFY2(!Channel::parseTimersText(QString::fromLatin1(bad)), bad);
}

// Each kind sets only the fields it uses. The rest stay 0, NotSet, false or empty and must come
// back that way.
void TestChannelProtocol::eventsRoundTrip_data()
{
    using Channel::Event;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("paneState");
    QTest::addColumn<bool>("on");

    QTest::newRow("frame") << int(Event::Kind::Frame) << QStringLiteral("0110000000000000") << 0 << 0 << false;
    // Text with CR LF, a backslash and a non-ASCII letter must fit on one line and return
    // unchanged. Text that already looks escaped must not be unescaped.
    QTest::newRow("log piece with its line breaks and a backslash")
        << int(Event::Kind::Log) << QStringLiteral("\r\n=== Timer 1 ===\r\nC:\\macros\\porch.cro \u00e9\r\n") << 0 << 0
        << false;
    QTest::newRow("log text that looks escaped stays as it was")
        << int(Event::Kind::Log) << QStringLiteral("a \\n is no line break\\") << 0 << 0 << false;
    // The double blank in the pane text must survive, and pane 6 is in range while 7 is refused
    // below.
    QTest::newRow("pane with blanks") << int(Event::Kind::Pane) << QStringLiteral("Set for 18:30:00  porch.cro") << 6
                                      << int(Event::PaneState::Running) << false;
    QTest::newRow("empty pane") << int(Event::Kind::Pane) << QString() << 0 << int(Event::PaneState::NotSet) << false;
    QTest::newRow("master on") << int(Event::Kind::Master) << QString() << 0 << 0 << true;
    QTest::newRow("running off") << int(Event::Kind::Running) << QString() << 0 << 0 << false;
    QTest::newRow("light on") << int(Event::Kind::Light) << QString() << 0 << 0 << true;
}

// Builds the event from the row, writes it with eventLine and reads it back with parseEvent,
// requiring all five fields unchanged.
void TestChannelProtocol::eventsRoundTrip()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, pane);
    QFETCH(int, paneState);
    QFETCH(bool, on);

    Channel::Event event;
    event.kind = Channel::Event::Kind(kind);
    event.text = text;
    event.pane = pane;
    event.paneState = Channel::Event::PaneState(paneState);
    event.on = on;
    const QByteArray line = Channel::eventLine(event);
    // One line, which no client takes for a reply.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(!line.contains('\r'));
    QVERIFY(!Channel::parseReply(line));
    const std::optional<Channel::Event> back = Channel::parseEvent(line);
    QVERIFY2(back, line.constData());
    QCOMPARE(int(back->kind), kind);
    QCOMPARE(back->text, text);
    QCOMPARE(back->pane, pane);
    QCOMPARE(int(back->paneState), paneState);
    QCOMPARE(back->on, on);
}

// parseEvent must give nothing for any of these. One is a reply. The EVENT lines have an unknown
// kind, a frame that is not 16 binary digits, a pane past 6, a missing or unknown pane state, an
// unknown master value, or no kind at all.
void TestChannelProtocol::malformedEventsAreNoEvents_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a reply") << QByteArray("OK\n");
    QTest::newRow("unknown kind") << QByteArray("EVENT SMOKE on\n");
    QTest::newRow("short frame") << QByteArray("EVENT FRAME 0110\n");
    QTest::newRow("frame of letters") << QByteArray("EVENT FRAME 01100000000000ab\n");
    QTest::newRow("pane out of range") << QByteArray("EVENT PANE 7 set x\n");
    QTest::newRow("pane without state") << QByteArray("EVENT PANE 1\n");
    QTest::newRow("pane with unknown state") << QByteArray("EVENT PANE 1 blue x\n");
    QTest::newRow("master maybe") << QByteArray("EVENT MASTER maybe\n");
    QTest::newRow("bare event") << QByteArray("EVENT\n");
}

void TestChannelProtocol::malformedEventsAreNoEvents()
{
    QFETCH(QByteArray, line);
    QVERIFY(!Channel::parseEvent(line));
}

QTEST_GUILESS_MAIN(TestChannelProtocol)
#include "test_channelprotocol.moc"
