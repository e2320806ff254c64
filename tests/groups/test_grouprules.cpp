/*
 * Checks group logic apart from any window. GroupRecorder collects command texts while recording.
 * DelayEntry turns minute and second texts into a whole-second delay string. QuickButtonSettings
 * fills in defaults, validates group numbers and copies itself to and from a SettingsRow. Every
 * test works on plain objects and needs no event loop.
 */
#include "groups/delayentry.h"
#include "groups/grouprecorder.h"
#include "store/quickbuttonsettings.h"
#include "store/settingsrow.h"

#include <QSignalSpy>
#include <QTest>

class TestGroupRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recorderTakesCommandsOnlyWhileRecording();
    void recorderKeepsItsListUntilTheNextStart();
    void delay_data();
    void delay();
    void invalidEntriesAreRefused();
    void applyFillsTheDefaults();
    void groupNumbers_data();
    void groupNumbers();
    void settingsRoundTripThroughTheRow();
};

void TestGroupRules::recorderTakesCommandsOnlyWhileRecording()
{
    GroupRecorder recorder;
    QSignalSpy counter(&recorder, &GroupRecorder::counterChanged);
    // Before setRecording(true), commands are ignored.
    recorder.commandTextChanged(QStringLiteral("0110000000000000"));
    QVERIFY(recorder.entries().isEmpty());
    recorder.setRecording(true);
    // Empty text and 0 are not recorded, so the counter and its signal change only for the two
    // real entries.
    for (const char *text : {"0110000000000000", "", "0", "0110000000010000"})
        recorder.commandTextChanged(QString::fromLatin1(text));
    QCOMPARE(recorder.entries(), QStringList({"0110000000000000", "0110000000010000"}));
    QCOMPARE(recorder.counter(), 2);
    QCOMPARE(counter.count(), 2);
}

void TestGroupRules::recorderKeepsItsListUntilTheNextStart()
{
    GroupRecorder recorder;
    recorder.setRecording(true);
    recorder.commandTextChanged(QStringLiteral("0110000000000000"));
    // Stopping resets the counter to 0 but keeps the list for reading; the next start clears the
    // list.
    recorder.setRecording(false);
    QCOMPARE(recorder.counter(), 0);
    QCOMPARE(recorder.entries().size(), 1);
    recorder.setRecording(true);
    QVERIFY(recorder.entries().isEmpty());
}

void TestGroupRules::delay_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("delay");
    QTest::newRow("1 min 30 s") << "1" << "30" << "90";
    QTest::newRow("seconds only") << "" << "45" << "45";
    QTest::newRow("minutes only") << "2" << "" << "120";
    // Whole seconds round half to even: 2.5 gives 2, 3.5 gives 4, and 0.5 minute gives 30.
    QTest::newRow("2.5 rounds down to even") << "" << "2.5" << "2";
    QTest::newRow("3.5 rounds up to even") << "" << "3.5" << "4";
    QTest::newRow("2.6 rounds to nearest") << "" << "2.6" << "3";
    QTest::newRow("half a minute") << "0.5" << "0" << "30";
    // Two empty boxes count as zero and are accepted.
    QTest::newRow("nothing") << "" << "" << "0";
}

void TestGroupRules::delay()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, delay);
    DelayEntry entry;
    QVERIFY(entry.setMinutes(minutes));
    QVERIFY(entry.setSeconds(seconds));
    QCOMPARE(entry.delay(), delay);
}

void TestGroupRules::invalidEntriesAreRefused()
{
    DelayEntry entry;
    QVERIFY(entry.setMinutes(QStringLiteral("2")));
    // A refused entry also drops the earlier valid minutes: after 2 and then abc, the delay is 0,
    // not 120.
    QVERIFY(!entry.setMinutes(QStringLiteral("abc")));
    QVERIFY(!entry.setSeconds(QStringLiteral("x1")));
    QCOMPARE(entry.delay(), QStringLiteral("0"));
    QVERIFY(entry.setSeconds(QStringLiteral("7")));
    QCOMPARE(entry.delay(), QStringLiteral("7"));
}

void TestGroupRules::applyFillsTheDefaults()
{
    // An empty caption and empty minutes take their defaults, and the false flag shows as 0. Even
    // with 6 as the last argument, the group comes back empty here.
    const QuickButtonSettings emptied = QuickButtonSettings::applied({}, {}, {}, QStringLiteral("0"), false, "6");
    QCOMPARE(emptied.caption, QStringLiteral("&Quick"));
    QCOMPARE(emptied.minutes, QStringLiteral("00"));
    QCOMPARE(emptied.shown, QStringLiteral("0"));
    QCOMPARE(emptied.group, QString());
    QCOMPARE(emptied.secondsBeforeOff(), 0.0);
    // 02 minutes and 15 seconds give 2 * 60 + 15 = 135 seconds before off.
    const QuickButtonSettings set = QuickButtonSettings::applied("Pa&nic", "3", "02", "15", true, "2");
    QCOMPARE(set.secondsBeforeOff(), 135.0);
    QCOMPARE(set.shown, QStringLiteral("1"));
}

void TestGroupRules::groupNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // Only 1 to 6 are group numbers, mapping to indexes 0 to 5; anything else, including 16 and
    // letters, gives no index.
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("6") << "6" << 5;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("7") << "7" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("16") << "16" << -1;
    QTest::newRow("letter") << "a" << -1;
}

void TestGroupRules::groupNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QuickButtonSettings settings;
    settings.group = text;
    QCOMPARE(settings.groupIndex().value_or(-1), index);
    QCOMPARE(QuickButtonSettings::isGroupNumber(text), index >= 0);
}

void TestGroupRules::settingsRoundTripThroughTheRow()
{
    // tenText1 takes the caption, while check2 and twoCheck3 take the fourth value and the last
    // value of this initializer.
    const QuickButtonSettings settings{"Ha&ll", "01", "20", "4", "1", "3"};
    SettingsRow row;
    settings.storeIn(row);
    QCOMPARE(row.tenText1, QStringLiteral("Ha&ll"));
    QCOMPARE(row.check2, QStringLiteral("4"));
    QCOMPARE(row.twoCheck3, QStringLiteral("3"));
    const QuickButtonSettings back = QuickButtonSettings::fromRow(row);
    QCOMPARE(back.caption, settings.caption);
    QCOMPARE(back.minutes, settings.minutes);
    QCOMPARE(back.seconds, settings.seconds);
    QCOMPARE(back.shown, settings.shown);
}

QTEST_GUILESS_MAIN(TestGroupRules)
#include "test_grouprules.moc"
