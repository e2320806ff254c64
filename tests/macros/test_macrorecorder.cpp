/*
 * Drives MacroRecorder directly, with ScriptedPauses queuing pause answers, and also through a
 * real UnitPanel on a FireCrackerPort with nothing attached. Fixture turns recording on and
 * publishes commands the way the main window does: first "0", then the sixteen command bits. The
 * recorder then asks its pause question inside that same call, and the spies collect the counter
 * and refusal signals. The tests cover several rules: which texts start a recording, how pauses
 * are retried, how back, start over, discard and ending behave, and the exact bytes save writes,
 * one quoted line of bits plus pause per command, ended by CRLF.
 */
#include "linerecorder.h"
#include "macros/macrorecorder.h"
#include "macros/pauseentry.h"
#include "panel/unitpanel.h"
#include "recordingwaiter.h"
#include "scriptedpauses.h"
#include "testenvironment.h"
#include "x10/firecrackerport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// Command texts of sixteen binary digits, the only shape the recorder takes as a command.
const QString kUnit1On = QStringLiteral("0110000000000000");
const QString kUnit1Off = QStringLiteral("0110000000100000");
const QString kAllLightsOff = QStringLiteral("0110000011000000");
// Two saved commands, each line being the bits plus a four-character pause in quotes with CRLF:
// kUnit1On followed by "0001" gives the first line, and kUnit1Off followed by "00.5" gives the
// second.
const QByteArray kWorkedExample = "\"01100000000000000001\"\r\n\"011000000010000000.5\"\r\n";

// The pause text the dialog hands over for these boxes after Continue.
QString typed(const QString &minutes, const QString &seconds)
{
    // Runs the minutes and seconds boxes through PauseEntry as the dialog does after Continue; for
    // example typed("00", "01") yields "0001" and typed("0", ".5") yields "00.5".
    PauseEntry entry;
    entry.setMinutes(minutes);
    entry.setSeconds(seconds);
    entry.finish();
    return entry.pauseText();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A failed open returns "<unreadable>" rather than an empty array, so a missing file can never
    // match the empty file expected after a discard.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList fields(const QList<MacroLine> &lines)
{
    // Reduces MacroLines to the text each writes to file, so whole lists can be compared as
    // strings.
    QStringList result;
    for (const MacroLine &line : lines)
        result << line.field();
    return result;
}

struct Fixture
{
    // Recording starts on, so most tests can publish at once; tests needing it off turn it off
    // themselves.
    Fixture() { recorder.setRecording(true); }

    // Publishes a command as the main window does, answering its pause question.
    void record(const QString &dataBits, const QString &pauseText)
    {
        // The answer must be queued first, because the recorder asks its question synchronously
        // inside commandTextChanged.
        pauses.answer(pauseText);
        // "0" is never recorded (see triggerRule), so only the bits that follow ask the pause
        // question.
        recorder.commandTextChanged(QStringLiteral("0"));
        recorder.commandTextChanged(dataBits);
    }

    TestEnvironment env;
    ScriptedPauses pauses;
    // Declared after pauses, so pauses is built before the recorder that holds it and is destroyed
    // after it.
    MacroRecorder recorder{pauses};
    // Both spies watch from construction, so their sizes count every emission made by the test
    // body.
    QSignalSpy counter{&recorder, &MacroRecorder::counterChanged};
    QSignalSpy refused{&recorder, &MacroRecorder::pauseRefused};
};

// The real unit panel on a port with nothing attached, publishing to the
// recorder as the main window's wiring does.
struct PanelFixture : Fixture
{
    // Fixture has already turned recording on before these connections exist, so the reset lambda
    // fires only on later recording changes.
    PanelFixture()
    {
        QObject::connect(&panel, &UnitPanel::recorderCommandTextChanged, &recorder,
                         &MacroRecorder::commandTextChanged);
        // Clearing the panel's recorder text on each start lets a command sent just before
        // recording be published, and so recorded, again.
        QObject::connect(&recorder, &MacroRecorder::recordingChanged, &panel, [this](bool on) {
            if (on)
                panel.resetRecorderText();
        });
        panel.selectHouse(0);
    }

    LineRecorder lines;
    RecordingWaiter waiter;
    // The port writes into LineRecorder and waits through RecordingWaiter, so panel presses send
    // nothing to hardware.
    FireCrackerPort port{lines, waiter};
    UnitPanel panel{port, nullptr};
};

} // namespace

class TestMacroRecorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void triggerRule_data();
    void triggerRule();
    void nothingIsRecordedWhileRecordingIsOff();
    void commandsAndPausesInOrder();
    void outOfRangePauseIsAskedAgain_data();
    void outOfRangePauseIsAskedAgain();
    void unansweredQuestionRecordsNothing();
    void stoppingDuringTheQuestionRecordsNothing();
    void commandPublishedDuringTheQuestionIsNotRecorded();
    void recordingOnEmptiesTheListOffZeroesTheCounter();
    void backRemovesTheLastCommand();
    void backOnAnEmptyListChangesNothing();
    void startOverKeepsRecording();
    void discardQuestion_data();
    void discardQuestion();
    void endingForAnotherRecorderKeepsTheCommands_data();
    void endingForAnotherRecorderKeepsTheCommands();
    void noDiscardQuestionWithNothingCounted();
    void saveWritesTheListAndStopsRecording();
    void failedSaveKeepsEverything();
    void workedExampleThroughTheUnitPanel();
    void repeatedAllUnitCommandThroughTheUnitPanel();
};

void TestMacroRecorder::triggerRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("recorded");

    // In these rows only exactly sixteen characters of 0 and 1 count as a command; each other row
    // checks one way to miss that.
    QTest::newRow("unit command bits") << kUnit1On << true;
    QTest::newRow("the reset to 0") << "0" << false;
    QTest::newRow("empty text") << "" << false;
    // '/' comes just before '0' in character order, so this row probes the low edge of the digit
    // range.
    QTest::newRow("text below 0 in text order") << "/110000000000000" << false;
    QTest::newRow("fewer than 16 bits") << "01100000" << false;
    QTest::newRow("more than 16 bits") << "01100000000000000" << false;
    QTest::newRow("not binary digits") << "011000000000000x" << false;
}

void TestMacroRecorder::triggerRule()
{
    QFETCH(QString, text);
    QFETCH(bool, recorded);

    Fixture f;
    f.pauses.answer(QStringLiteral("0001"));
    f.recorder.commandTextChanged(text);
    // A recorded text asks once and stores one line with the counter at "1"; any other text asks
    // nothing and leaves "0".
    QCOMPARE(f.pauses.asked(), recorded ? 1 : 0);
    QCOMPARE(f.recorder.lines().size(), recorded ? 1 : 0);
    QCOMPARE(f.recorder.counterText(), recorded ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestMacroRecorder::nothingIsRecordedWhileRecordingIsOff()
{
    Fixture f;
    f.recorder.setRecording(false);
    f.record(kUnit1On, QStringLiteral("0001"));
    QCOMPARE(f.pauses.asked(), 0);
    QVERIFY(f.recorder.lines().isEmpty());
    // The command text is tracked even while recording is off; only the pause question and the
    // list are skipped.
    QCOMPARE(f.recorder.commandText(), kUnit1On);
}

void TestMacroRecorder::commandsAndPausesInOrder()
{
    Fixture f;
    f.record(kUnit1On, typed(QStringLiteral("00"), QStringLiteral("01")));
    f.record(kUnit1Off, typed(QStringLiteral("0"), QStringLiteral(".5")));
    // Each line's field is the command bits followed directly by the stored pause text.
    QCOMPARE(fields(f.recorder.lines()),
             QStringList({QStringLiteral("01100000000000000001"), QStringLiteral("011000000010000000.5")}));
    QCOMPARE(f.counter.size(), 2);
    // counterChanged carries the new count as text, one emission per recorded command: "1", then
    // "2".
    QCOMPARE(f.counter.at(0).at(0).toString(), QStringLiteral("1"));
    QCOMPARE(f.counter.at(1).at(0).toString(), QStringLiteral("2"));
    QVERIFY(f.refused.isEmpty());
}

void TestMacroRecorder::outOfRangePauseIsAskedAgain_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("stored");

    // 99 minutes and 99 seconds is 99 * 60 + 99 = 6039 seconds, which is accepted and stored as
    // "6039".
    QTest::newRow("99:99 is 6039 and accepted") << QStringList{typed("99", "99")} << "6039";
    // 99:100 comes to 6040, one above the top, so it is refused and the question asked again.
    QTest::newRow("99:100 is refused, then 99:99") << QStringList{typed("99", "100"), typed("99", "99")} << "6039";
    // 0.1 s is below the 0.2 s bottom; the accepted 0.2 s is padded to four characters as "00.2".
    QTest::newRow("0:.1 is refused, then 0:.2 stored as 00.2")
        << QStringList{typed("0", ".1"), typed("0", ".2")} << "00.2";
    // The second answer is raw pause text rather than typed boxes; it shows that "0001" is stored
    // exactly as given.
    QTest::newRow("000 seconds is refused, then one second") << QStringList{typed("0", "000"), "0001"} << "0001";
    // Too short, too long and empty are each refused in turn, until "0002" is accepted.
    QTest::newRow("refused as often as it comes") << QStringList{"00.1", "6040", "", "0002"} << "0002";
}

void TestMacroRecorder::outOfRangePauseIsAskedAgain()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, stored);

    Fixture f;
    for (const QString &answer : std::as_const(answers))
        f.pauses.answer(answer);
    f.recorder.commandTextChanged(kUnit1On);
    // The question is asked once per queued answer, and every answer but the last draws one
    // refusal carrying PauseEntry's range message.
    QCOMPARE(f.pauses.asked(), answers.size());
    QCOMPARE(f.refused.size(), answers.size() - 1);
    for (const QList<QVariant> &signal : std::as_const(f.refused))
        QCOMPARE(signal.at(0).toString(), PauseEntry::rangeMessage());
    QCOMPARE(f.recorder.lines(), QList<MacroLine>({{kUnit1On, stored}}));
}

void TestMacroRecorder::unansweredQuestionRecordsNothing()
{
    Fixture f;
    f.pauses.answer(std::nullopt);
    f.recorder.commandTextChanged(kUnit1On);
    QCOMPARE(f.pauses.asked(), 1);
    QVERIFY(f.recorder.lines().isEmpty());
    QVERIFY(f.counter.isEmpty());
    QVERIFY(f.recorder.isRecording());
}

void TestMacroRecorder::stoppingDuringTheQuestionRecordsNothing()
{
    Fixture f;
    // onAsk runs while the question is open, letting the test stop recording in the middle of it.
    f.pauses.onAsk = [&f] { f.recorder.setRecording(false); };
    f.pauses.answer(QStringLiteral("00.1"));
    f.recorder.commandTextChanged(kUnit1On);
    // Out of range, but recording has stopped: not asked again, not refused.
    QCOMPARE(f.pauses.asked(), 1);
    QVERIFY(f.refused.isEmpty());
    // Stopping recording dismisses the open question once; the out-of-range answer is then dropped
    // without a retry.
    QCOMPARE(f.pauses.dismissed(), 1);
    QVERIFY(f.recorder.lines().isEmpty());
}

void TestMacroRecorder::commandPublishedDuringTheQuestionIsNotRecorded()
{
    Fixture f;
    // A command published while the question is open neither asks again nor adds a line.
    f.pauses.onAsk = [&f] { f.recorder.commandTextChanged(kUnit1Off); };
    f.pauses.answer(QStringLiteral("0001"));
    f.pauses.answer(QStringLiteral("0002"));
    f.recorder.commandTextChanged(kUnit1On);
    // Only one question was asked, so the second queued answer, "0002", is never used.
    QCOMPARE(f.pauses.asked(), 1);
    QCOMPARE(f.recorder.lines(), QList<MacroLine>({{kUnit1On, QStringLiteral("0001")}}));
}

void TestMacroRecorder::recordingOnEmptiesTheListOffZeroesTheCounter()
{
    Fixture f;
    QSignalSpy recording(&f.recorder, &MacroRecorder::recordingChanged);
    f.record(kUnit1On, QStringLiteral("0001"));
    f.record(kUnit1Off, QStringLiteral("0001"));

    // Stopping keeps the two lines but shows a zero counter, and dismisses the pause question.
    f.recorder.setRecording(false);
    QCOMPARE(f.recorder.counterText(), QStringLiteral("0"));
    QCOMPARE(f.pauses.dismissed(), 1);
    QCOMPARE(f.recorder.lines().size(), 2);

    // Starting again empties the list and resets the command text to "0".
    f.recorder.setRecording(true);
    QVERIFY(f.recorder.lines().isEmpty());
    QCOMPARE(f.recorder.commandText(), QStringLiteral("0"));
    // recordingChanged fires once for the stop and once for the start; repeating the current state
    // emits nothing.
    QCOMPARE(recording.size(), 2);
    // Setting the flag it already has changes nothing.
    f.recorder.setRecording(true);
    QCOMPARE(recording.size(), 2);
}

void TestMacroRecorder::backRemovesTheLastCommand()
{
    Fixture f;
    f.record(kUnit1On, QStringLiteral("0001"));
    f.record(kUnit1Off, QStringLiteral("0002"));
    // Back drops only the newest line, and the counter follows it down.
    f.recorder.back();
    QCOMPARE(f.recorder.lines(), QList<MacroLine>({{kUnit1On, QStringLiteral("0001")}}));
    QCOMPARE(f.recorder.counterText(), QStringLiteral("1"));
    // Three counter emissions: "1" and "2" from recording, then "1" from back.
    QCOMPARE(f.counter.size(), 3);
}

void TestMacroRecorder::backOnAnEmptyListChangesNothing()
{
    Fixture f;
    f.recorder.back();
    QVERIFY(f.recorder.lines().isEmpty());
    QCOMPARE(f.recorder.counterText(), QStringLiteral("0"));
    // On an empty list back emits no counter change and leaves recording on.
    QVERIFY(f.counter.isEmpty());
    QVERIFY(f.recorder.isRecording());
}

void TestMacroRecorder::startOverKeepsRecording()
{
    Fixture f;
    f.record(kUnit1On, QStringLiteral("0001"));
    // startOver clears the list and counter but leaves recording on, so the next press records
    // again.
    f.recorder.startOver();
    QVERIFY(f.recorder.lines().isEmpty());
    QCOMPARE(f.recorder.counterText(), QStringLiteral("0"));
    QVERIFY(f.recorder.isRecording());
    f.record(kUnit1Off, QStringLiteral("0001"));
    QCOMPARE(f.recorder.lines().size(), 1);
}

void TestMacroRecorder::discardQuestion_data()
{
    QTest::addColumn<bool>("discard");
    QTest::newRow("no keeps recording, the commands and the button down") << false;
    QTest::newRow("yes empties the list and a save writes an empty file") << true;
}

void TestMacroRecorder::discardQuestion()
{
    QFETCH(bool, discard);

    Fixture f;
    f.record(kUnit1On, QStringLiteral("0001"));
    int questions = 0;
    // The callback asks whether to discard. The returned flag tells whether the Rec button stays
    // down: No keeps recording and the command, Yes stops and empties.
    const bool staysDown = f.recorder.recButtonToggled(false, [&] {
        ++questions;
        return discard;
    });
    QCOMPARE(questions, 1);
    QCOMPARE(staysDown, !discard);
    QCOMPARE(f.recorder.isRecording(), !discard);
    QCOMPARE(f.recorder.lines().size(), discard ? 0 : 1);
    QCOMPARE(f.recorder.counterText(), discard ? QStringLiteral("0") : QStringLiteral("1"));

    const QString path = f.env.filePath(QStringLiteral("after.cro"));
    // Save still succeeds after a discard, and then writes an empty file.
    QVERIFY(f.recorder.save(path));
    QCOMPARE(contents(path), discard ? QByteArray() : QByteArray("\"01100000000000000001\"\r\n"));
}

void TestMacroRecorder::endingForAnotherRecorderKeepsTheCommands_data()
{
    QTest::addColumn<bool>("discard");
    QTest::newRow("Rec again, no: the button stays up, a save writes the kept commands") << false;
    QTest::newRow("Rec again, yes: recording starts empty") << true;
}

void TestMacroRecorder::endingForAnotherRecorderKeepsTheCommands()
{
    QFETCH(bool, discard);

    Fixture f;
    f.record(kUnit1On, QStringLiteral("0001"));
    // Ending keeps the list and counter, stops recording and dismisses any open question.
    f.recorder.endRecordingKeepingCommands();
    QVERIFY(!f.recorder.isRecording());
    QCOMPARE(f.pauses.dismissed(), 1);
    // The presses now belong to the other recorder: no pause question, nothing added.
    f.record(kUnit1Off, QStringLiteral("0002"));
    QCOMPARE(f.pauses.asked(), 1);
    QCOMPARE(f.recorder.lines().size(), 1);
    QCOMPARE(f.recorder.counterText(), QStringLiteral("1"));
    // The kept command stays unsaved until a save writes it.
    QVERIFY(f.recorder.hasUnsavedCommands());

    int questions = 0;
    // Pressing Rec again with kept commands asks whether to discard them. No leaves the button up
    // with the commands kept; Yes starts recording with an empty list.
    const bool down = f.recorder.recButtonToggled(true, [&] {
        ++questions;
        return discard;
    });
    QCOMPARE(questions, 1);
    QCOMPARE(down, discard);
    QCOMPARE(f.recorder.isRecording(), discard);
    QCOMPARE(f.recorder.lines().size(), discard ? 0 : 1);
    QCOMPARE(f.recorder.counterText(), discard ? QStringLiteral("0") : QStringLiteral("1"));
    if (discard)
        return;
    const QString path = f.env.filePath(QStringLiteral("kept.cro"));
    QVERIFY(f.recorder.save(path));
    QCOMPARE(contents(path), QByteArray("\"01100000000000000001\"\r\n"));
    // A successful save clears the unsaved state.
    QVERIFY(!f.recorder.hasUnsavedCommands());
}

void TestMacroRecorder::noDiscardQuestionWithNothingCounted()
{
    Fixture f;
    int questions = 0;
    // The comma expression would count a call and answer Yes, but with nothing counted the
    // question is never asked, so questions stays 0.
    QVERIFY(!f.recorder.recButtonToggled(false, [&] { return ++questions, true; }));
    QCOMPARE(questions, 0);
    QVERIFY(!f.recorder.isRecording());
    // Starting with nothing kept needs no question, so an empty callback is passed.
    QVERIFY(f.recorder.recButtonToggled(true, {}));
    QVERIFY(f.recorder.isRecording());
}

void TestMacroRecorder::saveWritesTheListAndStopsRecording()
{
    Fixture f;
    f.record(kUnit1On, QStringLiteral("0001"));
    f.record(kUnit1Off, QStringLiteral("00.5"));
    const QString path = f.env.filePath(QStringLiteral("example.cro"));
    QString error;
    // Saving writes the list in the worked-example format and ends recording.
    QVERIFY(f.recorder.save(path, &error));
    QCOMPARE(contents(path), kWorkedExample);
    QVERIFY(!f.recorder.isRecording());
    QVERIFY(!f.recorder.hasUnsavedCommands());
    // The list stays until recording starts again.
    QCOMPARE(f.recorder.lines().size(), 2);
}

void TestMacroRecorder::failedSaveKeepsEverything()
{
    Fixture f;
    f.record(kUnit1On, QStringLiteral("0001"));
    // The folder does not exist, so the write fails.
    const QString path = f.env.filePath(QStringLiteral("no such folder/example.cro"));
    QString error;
    QVERIFY(!f.recorder.save(path, &error));
    // A failed save reports a non-empty error, creates no file and leaves recording, counter and
    // list as they were.
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(f.recorder.isRecording());
    QCOMPARE(f.recorder.counterText(), QStringLiteral("1"));
    QCOMPARE(f.recorder.lines().size(), 1);
}

void TestMacroRecorder::workedExampleThroughTheUnitPanel()
{
    PanelFixture f;
    // Both answers are queued before the presses because each press asks its question
    // synchronously.
    f.pauses.answer(typed(QStringLiteral("00"), QStringLiteral("01")));
    f.pauses.answer(typed(QStringLiteral("0"), QStringLiteral(".5")));
    // unitOn(0) and unitOff(0) on house 0 publish kUnit1On and kUnit1Off, which the saved bytes
    // confirm.
    f.panel.unitOn(0);
    f.panel.unitOff(0);
    const QString path = f.env.filePath(QStringLiteral("example.cro"));
    QVERIFY(f.recorder.save(path));
    QCOMPARE(contents(path), kWorkedExample);
}

void TestMacroRecorder::repeatedAllUnitCommandThroughTheUnitPanel()
{
    PanelFixture f;
    // This press happens while recording is off, so it is the last command sent before recording.
    f.recorder.setRecording(false);
    f.panel.allLightsOff();
    // Turning recording on resets the panel's recorder text, so the same command can be recorded
    // next.
    f.recorder.setRecording(true);
    // Three answers are queued and three commands get recorded: two all-lights-off presses and one
    // unit press between them.
    for (int i = 0; i < 3; ++i)
        f.pauses.answer(QStringLiteral("0001"));
    // The same command as the last one sent before recording: recorded.
    f.panel.allLightsOff();
    // The repeat straight after recording starts is recorded even though its bits did not change.
    QCOMPARE(f.recorder.lines(), QList<MacroLine>({{kAllLightsOff, QStringLiteral("0001")}}));
    // Twice in a row it publishes one change and records once.
    f.panel.allLightsOff();
    // The second press in a row publishes no new text, so no question is asked and the list keeps
    // one line.
    QCOMPARE(f.recorder.lines().size(), 1);
    f.panel.unitOn(0);
    f.panel.allLightsOff();
    // A unit press in between changes the text, so all-lights-off is recorded again, giving three
    // lines.
    QCOMPARE(f.recorder.lines().size(), 3);
}

// MacroRecorder needs no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestMacroRecorder)
#include "test_macrorecorder.moc"
