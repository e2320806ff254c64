/*
 * Checks the headless play path: reading the settle time from the settings store, sending one
 * frame followed by the settle, and playing a whole macro file followed by the settle. Each test
 * routes sent patterns into a string log through RecordingSender and waits through
 * RecordingWaiter, then compares both against expected lists; in every case the settle is expected
 * as the last wait.
 */
#include "macros/headlesssending.h"
#include "memorysettingsstore.h"
#include "recordingsender.h"
#include "recordingwaiter.h"
#include "testenvironment.h"

#include <QFile>
#include <QTest>

class TestHeadlessSending : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settleSecondsFromTheSettings_data();
    void settleSecondsFromTheSettings();
    void sendIsOneFrameThenTheSettle();
    void playEndsWithTheSettle_data();
    void playEndsWithTheSettle();
};

// Each row pairs stored text with the seconds expected back. Text that is not a dot-decimal number
// in the accepted range falls back to 0.6: 0, 0.25 and 1.5 pass, while "abc", "0,3", -1 and 61 do
// not. Blanks around the number are tolerated.
void TestHeadlessSending::settleSecondsFromTheSettings_data()
{
    QTest::addColumn<QString>("stored"); // null: not stored
    QTest::addColumn<double>("seconds");

    QTest::newRow("default when not stored") << QString() << 0.6;
    QTest::newRow("zero turns it off") << QStringLiteral("0") << 0.0;
    QTest::newRow("fraction with blanks") << QStringLiteral(" 0.25 ") << 0.25;
    QTest::newRow("longer for a slow device") << QStringLiteral("1.5") << 1.5;
    QTest::newRow("no number: default") << QStringLiteral("abc") << 0.6;
    QTest::newRow("comma decimal: default") << QStringLiteral("0,3") << 0.6;
    QTest::newRow("negative: default") << QStringLiteral("-1") << 0.6;
    QTest::newRow("above a minute: default") << QStringLiteral("61") << 0.6;
}

void TestHeadlessSending::settleSecondsFromTheSettings()
{
    QFETCH(QString, stored);
    QFETCH(double, seconds);

    MemorySettingsStore store;
    // A null row leaves the key unwritten, so the first row tests an absent key rather than a
    // stored value.
    if (!stored.isNull())
        HeadlessSending::SettleKey.write(store, stored);
    QCOMPARE(HeadlessSending::settleSecondsFrom(store), seconds);
}

// A bare frame goes out, then exactly one fractional-second wait of the given settle, with no
// whole-millisecond sleeps.
void TestHeadlessSending::sendIsOneFrameThenTheSettle()
{
    QStringList log;
    RecordingSender sender(log);
    RecordingWaiter waiter;
    HeadlessSending::sendAndSettle(sender, waiter, u"0110000000000000", 0.6);

    // Like a panel button: no wake or return pattern around the frame.
    QCOMPARE(log, QStringList{QStringLiteral("send 0110000000000000")});
    QCOMPARE(waiter.waits(), QList<double>{0.6});
    QCOMPARE(waiter.sleeps(), QList<int>{});
}

// Rows give the file bytes, the expected PlayResult as an int and the logged patterns; a bad
// second line stops the play before any return pattern.
void TestHeadlessSending::playEndsWithTheSettle_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("completed: run-window timing, return pattern, then the settle")
        << QByteArray("\"011000000000000000.1\"\r\n") << int(PlayResult::Completed)
        << QStringList{QStringLiteral("wake"), QStringLiteral("send 0110000000000000"), QStringLiteral("return")};
    QTest::newRow("stopped at a bad line: the settle still follows what was sent")
        << QByteArray("\"011000000000000000.1\"\r\n\"bad\"\r\n") << int(PlayResult::BadLine)
        << QStringList{QStringLiteral("wake"), QStringLiteral("send 0110000000000000")};
}

void TestHeadlessSending::playEndsWithTheSettle()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(QStringList, sent);

    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("macro.cro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QStringList log;
    RecordingSender sender(log);
    RecordingWaiter waiter;
    // 0.7 is the settle passed in, and it is expected as the final wait whatever the result.
    QCOMPARE(int(HeadlessSending::playAndSettle(path, sender, waiter, 0.7)), result);
    QCOMPARE(log, sent);
    // The run window's 0.05 s before and after the frame; the stored 0.1 s less
    // 0.1 s is raised to its minimum of 0.05 s (the other players' is 0.15 s).
    const QList<double> commandWaits{0.05, 0.05, 0.05};
    // A completed play is expected to wait 0.05, 0.05, 0.05 and then 0.7. A BadLine play is
    // expected to make one more 0.05 wait before the 0.7.
    const QList<double> expected = result == int(PlayResult::Completed) ? commandWaits + QList<double>{0.7}
                                                                        : commandWaits + QList<double>{0.05, 0.7};
    QCOMPARE(waiter.waits(), expected);
}

QTEST_GUILESS_MAIN(TestHeadlessSending)
#include "test_headlesssending.moc"
