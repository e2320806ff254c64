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
};

void TestChannelProtocol::requests_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sendWords");
    QTest::addColumn<QByteArray>("path");

    const int hello = int(Request::Kind::Hello), send = int(Request::Kind::Send), play = int(Request::Kind::Play),
              queue = int(Request::Kind::Queue), status = int(Request::Kind::Status), quit = int(Request::Kind::Quit);
    QTest::newRow("hello") << QByteArray("HELLO\n") << hello << QString() << QByteArray();
    QTest::newRow("keyword in any case, CR LF") << QByteArray("status\r\n") << status << QString() << QByteArray();
    QTest::newRow("quit without line end") << QByteArray("Quit") << quit << QString() << QByteArray();
    QTest::newRow("send to a unit") << QByteArray("SEND A 1 ON\n") << send << QStringLiteral("A 1 on") << QByteArray();
    QTest::newRow("send words in any case, extra blanks")
        << QByteArray("send  a 1   on\n") << send << QStringLiteral("a 1 on") << QByteArray();
    QTest::newRow("send to a house code") << QByteArray("SEND C dim\n") << send << QStringLiteral("C dim") << QByteArray();
    QTest::newRow("play keeps blanks and bytes of the name")
        << QByteArray("PLAY /home/u/my evening \xe9.cro \n") << play << QString()
        << QByteArray("/home/u/my evening \xe9.cro ");
    QTest::newRow("queue with a path") << QByteArray("QUEUE /x.cro\n") << queue << QString() << QByteArray("/x.cro");
    QTest::newRow("queue without one: only be there") << QByteArray("QUEUE\n") << queue << QString() << QByteArray();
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
    QTest::newRow("relative path") << QByteArray("PLAY evening.cro\n") << QStringLiteral("absolute");
    QTest::newRow("play without path") << QByteArray("PLAY\n") << QStringLiteral("absolute");
    QTest::newRow("NUL would cut the name") << QByteArray("PLAY /a\0b\n", 10) << QStringLiteral("absolute");
    QTest::newRow("status with words") << QByteArray("STATUS all\n") << QStringLiteral("STATUS");
}

void TestChannelProtocol::badRequestsSayWhy()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, named);

    QString error;
    QVERIFY(!Channel::parseRequest(line, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(named, Qt::CaseInsensitive), qPrintable(error));
    // The reason travels back on one line.
    QCOMPARE(Channel::errorLine(Channel::Code::Usage, error).count('\n'), 1);
}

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
}

void TestChannelProtocol::pathsThatCannotTravelAreNotSent()
{
    QVERIFY(Channel::playLine("/a\nSEND A 1 ON").isEmpty());
    QVERIFY(Channel::queueLine(QByteArray("/a\0b", 4)).isEmpty());
    QVERIFY(Channel::sendLine(QStringLiteral("A 1 on\nSEND A 2 on")).isEmpty());
}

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
    if (!reply)
        return;
    QCOMPARE(reply->ok, ok);
    QCOMPARE(reply->code, code);
    QCOMPARE(reply->text, text);
}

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

QTEST_GUILESS_MAIN(TestChannelProtocol)
#include "test_channelprotocol.moc"
