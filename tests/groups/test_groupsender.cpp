/*
 * Checks the group file functions in Groups: write and read of a numbered .grp file of quoted
 * lines, and switchOn and switchOff, which read that file and send each valid entry through a
 * sender and a waiter. RecordingSender and LoggingWaiter append to one shared log, so the expected
 * lists fix both what is sent and the exact order of sends and waits. Files are written directly
 * into the program folder that the fixture creates.
 */
#include "filecontents.h"
#include "groups/groupsender.h"
#include "loggingwaiter.h"
#include "recordingsender.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

struct Fixture
{
    Fixture() { QDir().mkpath(env.programFolder()); }
    void group(int index, const QByteArray &bytes)
    {
        QFile file(Groups::filePath(env.programFolder(), index));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    TestEnvironment env;
    QStringList log;
    RecordingSender sender{log};
    LoggingWaiter waiter{log};
};

// Three quoted 16-character entries with CR LF breaks, in the same form as Groups::write produces.
const QByteArray kThree = "\"0110000000000000\"\r\n\"0110010000000000\"\r\n\"0111000001011000\"\r\n";

} // namespace

class TestGroupSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupOnSendsEachEntry();
    void groupOffTurnsEachEntryOff();
    void emptyGroupSendsOnlyThePatterns();
    void missingGroupSendsNothing();
    void eachButtonReadsItsOwnFile();
    void malformedEntriesAreNotSent();
    void malformedEntriesAreNotTurnedOff();
    void writtenGroupReadsBack();
    void failedWriteIsReported();
};

void TestGroupSender::groupOnSendsEachEntry()
{
    Fixture f;
    f.group(2, kThree);
    QVERIFY(Groups::switchOn(f.env.programFolder(), 2, f.sender, f.waiter));
    // Each entry, including the last, is followed by its own wait before the closing return.
    QCOMPARE(f.log, QStringList({"return pattern", "sleep 250", "send 0110000000000000", "wait 0.75",
                                 "send 0110010000000000", "wait 0.75", "send 0111000001011000", "wait 0.75",
                                 "return"}));
}

void TestGroupSender::groupOffTurnsEachEntryOff()
{
    Fixture f;
    f.group(0, kThree);
    QVERIFY(Groups::switchOff(f.env.programFolder(), 0, f.sender, f.waiter));
    // Each Off frame is its entry with the character at index 10 set to 1; only the sends are
    // compared.
    QCOMPARE(f.log.filter(QStringLiteral("send ")),
             QStringList({"send 0110000000100000", "send 0110010000100000", "send 0111000001111000"}));
}

void TestGroupSender::emptyGroupSendsOnlyThePatterns()
{
    Fixture f;
    f.group(5, "");
    QVERIFY(Groups::switchOn(f.env.programFolder(), 5, f.sender, f.waiter));
    // An empty file still counts as a group, so switchOn succeeds and logs only the opening and
    // closing steps.
    QCOMPARE(f.log, QStringList({"return pattern", "sleep 250", "return"}));
}

void TestGroupSender::missingGroupSendsNothing()
{
    Fixture f;
    // A missing file means failure, with nothing logged, not even the opening steps.
    QVERIFY(!Groups::switchOn(f.env.programFolder(), 1, f.sender, f.waiter));
    QVERIFY(!Groups::switchOff(f.env.programFolder(), 7, f.sender, f.waiter));
    QVERIFY(f.log.isEmpty());
}

void TestGroupSender::eachButtonReadsItsOwnFile()
{
    Fixture f;
    f.group(3, "\"1000000000000000\"\r\n");
    // Index 3 maps to file3.grp.
    QVERIFY(Groups::filePath(f.env.programFolder(), 3).endsWith(QStringLiteral("/file3.grp")));
    QVERIFY(Groups::switchOn(f.env.programFolder(), 3, f.sender, f.waiter));
    QVERIFY(f.log.contains(QStringLiteral("send 1000000000000000")));
}

void TestGroupSender::malformedEntriesAreNotSent()
{
    Fixture f;
    // Entries with a character other than 0 or 1, or with the wrong length, are skipped, and the
    // rest still go out in order.
    f.group(4, "\"0110000000000000\"\r\n\"01100x0000000000\"\r\n\"011\"\r\n\"0111000000000000\"\r\n");
    QVERIFY(Groups::switchOn(f.env.programFolder(), 4, f.sender, f.waiter));
    QCOMPARE(f.log.filter(QStringLiteral("send ")), QStringList({"send 0110000000000000", "send 0111000000000000"}));
    QCOMPARE(f.log.last(), QStringLiteral("return"));
}

void TestGroupSender::malformedEntriesAreNotTurnedOff()
{
    Fixture f;
    // A macro line with its pause, and a stray character where the Off bit goes:
    // On skips both, and Off must not make a frame of them either.
    f.group(4, "\"0110000000000000\"\r\n\"01100100000000000001\"\r\n\"0110000000x00000\"\r\n");
    QVERIFY(Groups::switchOff(f.env.programFolder(), 4, f.sender, f.waiter));
    QCOMPARE(f.log.filter(QStringLiteral("send ")), QStringList({"send 0110000000100000"}));
    QCOMPARE(f.log.last(), QStringLiteral("return"));
}

void TestGroupSender::writtenGroupReadsBack()
{
    Fixture f;
    const QStringList entries{"0110000000000000", "0110000000010000"};
    QVERIFY(Groups::write(f.env.programFolder(), 2, entries));
    QCOMPARE(contents(Groups::filePath(f.env.programFolder(), 2)),
             QByteArray("\"0110000000000000\"\r\n\"0110000000010000\"\r\n"));
    QCOMPARE(Groups::read(f.env.programFolder(), 2), entries);
    // Writing an empty list leaves a file that reads back as no entries.
    QVERIFY(Groups::write(f.env.programFolder(), 2, {}));
    QCOMPARE(Groups::read(f.env.programFolder(), 2), QStringList());
}

void TestGroupSender::failedWriteIsReported()
{
    Fixture f;
    // A folder where the group file should be makes the save fail, even for root.
    QVERIFY(QDir().mkpath(Groups::filePath(f.env.programFolder(), 1)));
    QString error;
    // When the write fails, the optional error pointer receives a description.
    QVERIFY(!Groups::write(f.env.programFolder(), 1, {"0110000000000000"}, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestGroupSender)
#include "test_groupsender.moc"
