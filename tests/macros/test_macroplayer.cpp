/*
 * Tests playMacro across its player variants by logging every step into one string list. The
 * RecordingSender, the LoggingWaiter, the PlayIndicator's lit and idle signal and the
 * LoggingSoundPlayer all share that log, so each expected list fixes the exact order of wake
 * pattern, waits, sound, frames and return pattern. Further tests pin down how pauses are clamped
 * for each variant and when sounds play. Others check how a stop, an unreadable file or a bad line
 * ends the play without a return pattern, and that the file is read only as far as needed. The
 * last tests show that a play started inside a wait finishes there, and that a command-line play
 * keeps the loop timer off and then restores it.
 */
#include "fixturefiles.h"
#include "loggingsoundplayer.h"
#include "loggingwaiter.h"
#include "macros/commandlineplayer.h"
#include "macros/macrofile.h"
#include "macros/macroplayer.h"
#include "memorysettingsstore.h"
#include "openfileoffset.h"
#include "recordinglooptimer.h"
#include "recordingsender.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"
#include "x10/waiter.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// Members are initialised in declaration order, and player, sounds and context are built from the
// members declared before them, so reordering the members would hand them unbuilt objects.
struct Fixture
{
    Fixture()
    {
        // An empty tick.wav is placed in the program folder, and the sound player logs "sound"
        // when it plays that file name.
        QDir().mkpath(env.programFolder());
        writeFile(env.programFolder() + QStringLiteral("/tick.wav"), QByteArray());
        QObject::connect(&indicator, &PlayIndicator::lit, &indicator,
                         [this](bool lit) { log << (lit ? QStringLiteral("lit") : QStringLiteral("idle")); });
    }
    // "Sound on each command in macro" and the click sounds' switch.
    void setMacroSound(bool on)
    {
        SettingKeys::TimerMsound.write(settings, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void setClickSounds(bool on) { sounds.setMasterOn(on); }
    // Each call writes a new numbered file (m1.cro, m2.cro and so on), so several macros in one
    // test do not overwrite each other.
    QString macro(const QByteArray &bytes)
    {
        const QString path = env.filePath(QStringLiteral("m%1.cro").arg(++count));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    TestEnvironment env;
    QStringList log;
    RecordingSender sender{log};
    LoggingWaiter waiter{log};
    PlayIndicator indicator;
    MemorySettingsStore settings;
    LoggingSoundPlayer player{log, {{QStringLiteral("tick.wav"), QStringLiteral("sound")}}};
    EventSounds sounds{TrbSounds, settings, player, env.programFolder()};
    PlayerContext context{sender, waiter, &indicator, &sounds, &settings};
    int count = 0;
};

// Calls back at each frame, as the port would send it.
class FrameProbe final : public X10Sender
{
public:
    explicit FrameProbe(std::function<void()> onFrame)
        : m_onFrame(std::move(onFrame))
    {
    }
    void sendWake() override {}
    // Only sendDataBits fires the callback, so it sees data frames alone and never the wake or
    // return patterns.
    void sendDataBits(QStringView) override { m_onFrame(); }
    void frmReturn() override {}
    void sendReturnPattern() override {}

private:
    std::function<void()> m_onFrame;
};

// The pause field "0001" is 1 s and "00.1" is 0.1 s, which is below every variant's minimum wait,
// so the clamp shows in the tests.
const QByteArray kOneSecond = "\"01100000000000000001\"\r\n";
const QByteArray kTenthOfASecond = "\"011000000000000000.1\"\r\n";

} // namespace

// Registers the variant pointer type so it can be used as a QTest data column.
Q_DECLARE_METATYPE(const PlayerVariant *)

class TestMacroPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsOfEachVariant_data();
    void stepsOfEachVariant();
    void shortPauseIsClamped_data();
    void shortPauseIsClamped();
    void timerAndLoopPauses_data();
    void timerAndLoopPauses();
    void quietFirstCommand_data();
    void quietFirstCommand();
    void checkEndsThePlayWithoutReturn_data();
    void checkEndsThePlayWithoutReturn();
    void loopWaitsEvenWhenItsFileIsUnreadable();
    void soundConditions_data();
    void soundConditions();
    void emptyMacroSendsOnlyThePatterns();
    void failuresEndThePlayAtTheirLine_data();
    void failuresEndThePlayAtTheirLine();
    void everyLineEndEndsALine_data();
    void everyLineEndEndsALine();
    void firstFrameGoesOutBeforeTheRestIsRead();
    void hugeLineIsRefusedUnread();
    void pauseReadFromTheEnd();
    void nestedPlayInterleaves();
    void commandLinePlaySuspendsTheLoopTimer_data();
    void commandLinePlaySuspendsTheLoopTimer();
};

// Traces for a 1 s pause. The run window waits 0.05 s before the frame and 0.05 s after it, then
// waits 0.9 s, the pause less 0.1. The timer waits 1 - 0.12 = 0.88 s. The test variant sleeps 250
// ms, sends the frame twice 0.2 s apart, and waits the fixed 5 s in place of the file's pause. The
// loop waits 1 s first, flashes the indicator twice and sends the frame twice.
void TestMacroPlayer::stepsOfEachVariant_data()
{
    QTest::addColumn<const PlayerVariant *>("variant");
    QTest::addColumn<double>("testPause");
    QTest::addColumn<QStringList>("expected");

    const QString send = QStringLiteral("send 0110000000000000");
    QTest::newRow("run window: 1 s pause") << &PlayerVariant::runWindow() << -1.0
                                           << QStringList{"wake", "wait 0.05", "lit", "sound", send, "wait 0.05",
                                                          "idle", "wait 0.9", "return"};
    QTest::newRow("command line: sound first") << &PlayerVariant::commandLine() << -1.0
                                               << QStringList{"wake", "sound", "wait 0.05", "lit", send,
                                                              "wait 0.05", "idle", "wait 0.9", "return"};
    QTest::newRow("recorder list") << &PlayerVariant::recorderList() << -1.0
                                   << QStringList{"wake", "wait 0.05", "lit", "sound", send, "wait 0.05", "idle",
                                                  "wait 0.9", "return"};
    QTest::newRow("test: twice, then the scroll-bar pause")
        << &PlayerVariant::test() << 5.0
        << QStringList{"wake", "sleep 250", "lit", "sound", send, "wait 0.2", send, "idle", "wait 5", "return"};
    QTest::newRow("timer: wait, sound, pause less 0.12") << &PlayerVariant::timer() << -1.0
                                                       << QStringList{"wake", "wait 0.05", "sound", "lit", send,
                                                                      "wait 0.05", "idle", "wait 0.88", "return"};
    QTest::newRow("loop: 1 s first, every frame twice, two flashes")
        << &PlayerVariant::loop() << -1.0
        << QStringList{"wake", "wait 1", "lit", send, "wait 0.2", "idle", send, "wait 0.1", "lit", "wait 0.2", "idle",
                       "wait 1.05", "return"};
}

void TestMacroPlayer::stepsOfEachVariant()
{
    QFETCH(const PlayerVariant *, variant);
    QFETCH(double, testPause);
    QFETCH(QStringList, expected);
    Fixture f;
    // A row with a non-positive testPause passes no fixed pause; only the test variant's row
    // supplies one.
    const std::optional<double> fixedPause = testPause > 0 ? std::optional(testPause) : std::nullopt;
    QCOMPARE(playMacro(f.macro(kOneSecond), *variant, f.context, fixedPause).result, PlayResult::Completed);
    QCOMPARE(f.log, expected);
}

void TestMacroPlayer::shortPauseIsClamped_data()
{
    QTest::addColumn<const PlayerVariant *>("variant");
    QTest::addColumn<QString>("wait");
    QTest::newRow("run window") << &PlayerVariant::runWindow() << "wait 0.05";
    QTest::newRow("recorder list") << &PlayerVariant::recorderList() << "wait 0.15";
    QTest::newRow("command line") << &PlayerVariant::commandLine() << "wait 0.15";
    QTest::newRow("timer") << &PlayerVariant::timer() << "wait 0.16";
    QTest::newRow("loop") << &PlayerVariant::loop() << "wait 1.05";
}

void TestMacroPlayer::shortPauseIsClamped()
{
    QFETCH(const PlayerVariant *, variant);
    QFETCH(QString, wait);
    Fixture f;
    playMacro(f.macro(kTenthOfASecond), *variant, f.context);
    // The last log entry is "return", so the entry just before it is the pause wait.
    QCOMPARE(f.log.at(f.log.size() - 2), wait);
}

// Timer: 0.20 - 0.12 = 0.08 is raised to 0.16, and 0.333 - 0.12 = 0.213 rounds to 0.21. Loop: 2 -
// 0.55 = 1.45 and 1.55 - 0.55 = 1. 1.54 gives 0.99, which is under 1 s and becomes 1.05, and a
// missing or unparsed pause also waits 1.05.
void TestMacroPlayer::timerAndLoopPauses_data()
{
    QTest::addColumn<const PlayerVariant *>("variant");
    QTest::addColumn<QByteArray>("pauseText");
    QTest::addColumn<QString>("wait");

    QTest::newRow("timer: 0.20 waits the minimum 0.16") << &PlayerVariant::timer() << QByteArray("0.20") << "wait 0.16";
    QTest::newRow("timer: rounded to hundredths") << &PlayerVariant::timer() << QByteArray("0.333") << "wait 0.21";
    QTest::newRow("loop: 1.54 is below 1 s after the allowance, waits 1.05")
        << &PlayerVariant::loop() << QByteArray("1.54") << "wait 1.05";
    QTest::newRow("loop: 1.55 waits exactly 1 s") << &PlayerVariant::loop() << QByteArray("1.55") << "wait 1";
    QTest::newRow("loop: 2 waits 1.45") << &PlayerVariant::loop() << QByteArray("0002") << "wait 1.45";
    QTest::newRow("loop: no pause text waits 1.05") << &PlayerVariant::loop() << QByteArray() << "wait 1.05";
    QTest::newRow("loop: a pause that is no number waits 1.05")
        << &PlayerVariant::loop() << QByteArray("abcd") << "wait 1.05";
}

void TestMacroPlayer::timerAndLoopPauses()
{
    QFETCH(const PlayerVariant *, variant);
    QFETCH(QByteArray, pauseText);
    QFETCH(QString, wait);
    Fixture f;
    QCOMPARE(playMacro(f.macro("\"0110000000000000" + pauseText + "\"\r\n"), *variant, f.context).result,
             PlayResult::Completed);
    QCOMPARE(f.log.at(f.log.size() - 2), wait);
}

void TestMacroPlayer::quietFirstCommand_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QStringList>("expected");
    const QString first = QStringLiteral("send 0110000000000000");
    const QString second = QStringLiteral("send 0110000000100000");
    // With quietFirstCommand set, only the first frame of the timer play goes without a sound. The
    // log filter keeps only sound and send entries, so waits and indicator entries do not affect
    // the comparison.
    QTest::newRow("quiet: the first command alone has no sound") << true << QStringList{first, "sound", second};
    QTest::newRow("not quiet: every command sounds") << false << QStringList{"sound", first, "sound", second};
}

void TestMacroPlayer::quietFirstCommand()
{
    QFETCH(bool, quiet);
    QFETCH(QStringList, expected);
    Fixture f;
    f.context.quietFirstCommand = quiet;
    playMacro(f.macro(kOneSecond + "\"01100000001000000001\"\r\n"), PlayerVariant::timer(), f.context);
    QCOMPARE(f.log.filter(QRegularExpression(QStringLiteral("^(sound|send)"))), expected);
}

void TestMacroPlayer::checkEndsThePlayWithoutReturn_data()
{
    QTest::addColumn<int>("framesBeforeStop");
    QTest::newRow("stopped before the first command") << 0;
    QTest::newRow("stopped during the first command's pause") << 2;
}

void TestMacroPlayer::checkEndsThePlayWithoutReturn()
{
    QFETCH(int, framesBeforeStop);
    Fixture f;
    // keepPlaying turns false once the log holds framesBeforeStop frames. The loop sends each
    // command twice, so 2 lets the first command's frames through and stops the play during its
    // pause.
    f.context.keepPlaying = [&] { return f.log.filter(QStringLiteral("send ")).size() < framesBeforeStop; };
    const QString path = f.macro(kOneSecond + "\"01100000001000000001\"\r\n");
    QCOMPARE(playMacro(path, PlayerVariant::loop(), f.context).result, PlayResult::Stopped);
    QCOMPARE(f.log.filter(QStringLiteral("send ")).size(), framesBeforeStop);
    QVERIFY2(!f.log.contains(QStringLiteral("return")), "a stopped loop sends no return pattern");
}

void TestMacroPlayer::loopWaitsEvenWhenItsFileIsUnreadable()
{
    Fixture f;
    // Played over and over, a loop on an unreadable file must not spin without a pause.
    QCOMPARE(playMacro(f.env.filePath(QStringLiteral("gone.cro")), PlayerVariant::loop(), f.context).result,
             PlayResult::FileUnreadable);
    QCOMPARE(f.log, QStringList({"wake", "wait 1"}));
}

void TestMacroPlayer::soundConditions_data()
{
    QTest::addColumn<const PlayerVariant *>("variant");
    QTest::addColumn<bool>("macroSound");
    QTest::addColumn<bool>("clickSounds");
    QTest::addColumn<bool>("sounds");

    // The run window needs both macro sound and click sounds. Recorder list, test and timer need
    // only macro sound, and the loop never sounds.
    QTest::newRow("run window, both on") << &PlayerVariant::runWindow() << true << true << true;
    QTest::newRow("run window, clicks off") << &PlayerVariant::runWindow() << true << false << false;
    QTest::newRow("command line, macro sound off") << &PlayerVariant::commandLine() << false << true << false;
    QTest::newRow("recorder list ignores the clicks") << &PlayerVariant::recorderList() << true << false << true;
    QTest::newRow("test ignores the clicks") << &PlayerVariant::test() << true << false << true;
    QTest::newRow("test, macro sound off") << &PlayerVariant::test() << false << true << false;
    QTest::newRow("timer ignores the clicks") << &PlayerVariant::timer() << true << false << true;
    QTest::newRow("timer, macro sound off") << &PlayerVariant::timer() << false << true << false;
    QTest::newRow("loop never sounds") << &PlayerVariant::loop() << true << true << false;
}

void TestMacroPlayer::soundConditions()
{
    QFETCH(const PlayerVariant *, variant);
    QFETCH(bool, macroSound);
    QFETCH(bool, clickSounds);
    QFETCH(bool, sounds);
    Fixture f;
    f.setMacroSound(macroSound);
    f.setClickSounds(clickSounds);
    playMacro(f.macro(kOneSecond), *variant, f.context, 1.0);
    QCOMPARE(f.log.contains(QStringLiteral("sound")), sounds);
}

void TestMacroPlayer::emptyMacroSendsOnlyThePatterns()
{
    Fixture f;
    QCOMPARE(playMacro(f.macro(""), PlayerVariant::runWindow(), f.context).result, PlayResult::Completed);
    QCOMPARE(f.log, QStringList({"wake", "return"}));
}

void TestMacroPlayer::failuresEndThePlayAtTheirLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<PlayResult>("result");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    // frames is how many data frames are expected to go out, and line is the 1-based failing line,
    // with 0 for an unreadable file. For a missing file, the reason is the system text for ENOENT.
    QTest::newRow("missing file: only the wake pattern")
        << QByteArray() << true << PlayResult::FileUnreadable << 0 << 0
        << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("pause no number after one good line")
        << (kOneSecond + "\"0110000000100000abcd\"\r\n" + kOneSecond) << false << PlayResult::BadLine << 1 << 2
        << "\"0110000000100000abcd\" is not a macro command";
    QTest::newRow("data bits not binary") << QByteArray("\"0110000x000000000001\"\r\n") << false
                                          << PlayResult::BadLine << 0 << 1 << "\"0110000x000000000001\" is not";
    QTest::newRow("blank line") << (kOneSecond + "\r\n" + kOneSecond) << false << PlayResult::BadLine << 1 << 2
                                << "\"\" is not a macro command";
    QTest::newRow("more after the closing quote")
        << (kOneSecond + "\"01100000001000000001\"\"01100000000000000001\"\r\n") << false << PlayResult::BadLine
        << 1 << 2 << "more than blanks after the closing quote";
    // 16 data bits, 300 zeros and a "1" inside quotes exceed LongestCommandLine, so the line is
    // refused as too long rather than parsed.
    QTest::newRow("a line longer than any command")
        << (kOneSecond + "\"0110000000000000" + QByteArray(300, '0') + "1\"\r\n") << false << PlayResult::BadLine
        << 1 << 2 << "longer than any macro command";
}

void TestMacroPlayer::failuresEndThePlayAtTheirLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, missing);
    QFETCH(PlayResult, result);
    QFETCH(int, frames);
    QFETCH(int, line);
    QFETCH(QString, reason);
    Fixture f;
    const QString path = missing ? f.env.filePath(QStringLiteral("gone.cro")) : f.macro(bytes);
    const PlayOutcome outcome = playMacro(path, PlayerVariant::runWindow(), f.context);
    QCOMPARE(outcome.result, result);
    QCOMPARE(outcome.line, line);
    QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
    QCOMPARE(f.log.first(), QStringLiteral("wake"));
    QCOMPARE(f.log.filter(QStringLiteral("send ")).size(), frames);
    QVERIFY2(!f.log.contains(QStringLiteral("return")), "no return pattern after a failure");
    // The message shown to the user must name both the path and the reason.
    const QString told = playFailureText(path, outcome);
    QVERIFY2(told.contains(path) && told.contains(outcome.reason), qPrintable(told));
}

// Each layout must send the same three frames, in order, whatever line ends it uses.
void TestMacroPlayer::everyLineEndEndsALine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray a = "\"01100000000000000001\"";
    const QByteArray b = "\"01100000001000000001\"";
    const QByteArray c = "\"01110000000000000001\"";
    QTest::newRow("CR LF") << (a + "\r\n" + b + "\r\n" + c + "\r\n");
    QTest::newRow("LF") << (a + "\n" + b + "\n" + c + "\n");
    QTest::newRow("a lone CR") << (a + "\r" + b + "\r" + c + "\r");
    QTest::newRow("mixed, the last line unended") << (a + "\r" + b + "\n" + c);
    QTest::newRow("a lone CR and a blank last line") << (a + "\r" + b + "\r" + c + "\r\r");
}

void TestMacroPlayer::everyLineEndEndsALine()
{
    QFETCH(QByteArray, bytes);
    Fixture f;
    QCOMPARE(playMacro(f.macro(bytes), PlayerVariant::runWindow(), f.context).result, PlayResult::Completed);
    QCOMPARE(f.log.filter(QStringLiteral("send ")),
             QStringList({"send 0110000000000000", "send 0110000000100000", "send 0111000000000000"}));
}

// The file has over 100,000 lines (about 2.4 MB). Checking the open file's offset at the first
// frame shows that reading is streamed rather than done all at once.
void TestMacroPlayer::firstFrameGoesOutBeforeTheRestIsRead()
{
    Fixture f;
    // One command, then a bad line, then a long tail that the play never needs.
    QByteArray bytes = kOneSecond + "\"bad\"\r\n";
    for (int i = 0; i < 100000; ++i)
        bytes += kOneSecond;
    const QString path = f.macro(bytes);
    std::optional<qint64> readAtFirstFrame;
    FrameProbe sender([&] {
        if (!readAtFirstFrame)
            readAtFirstFrame = openFileOffset(path).value_or(-1);
    });
    QCOMPARE(playMacro(path, PlayerVariant::runWindow(), PlayerContext{sender, f.waiter}).line, 2);
    QVERIFY(readAtFirstFrame);
    // The file is open and read no further than a few hundred lines.
    QVERIFY2(*readAtFirstFrame > 0 && *readAtFirstFrame <= 64 * 1024,
             qPrintable(QStringLiteral("read %1 of %2 bytes").arg(*readAtFirstFrame).arg(bytes.size())));
}

// The file is 8 MiB of 'x' with no line end. By the first wait, at most 64 KiB may have been read,
// and the reason must stay under 200 characters.
void TestMacroPlayer::hugeLineIsRefusedUnread()
{
    Fixture f;
    const QString path = f.macro(QByteArray(8 * 1024 * 1024, 'x'));
    std::optional<qint64> readBeforeTheLine;
    f.waiter.onWait = [&] {
        if (!readBeforeTheLine)
            readBeforeTheLine = openFileOffset(path).value_or(-1);
    };
    const PlayOutcome outcome = playMacro(path, PlayerVariant::runWindow(), f.context);
    QCOMPARE(outcome.result, PlayResult::BadLine);
    QCOMPARE(outcome.line, 1);
    QVERIFY2(outcome.reason.size() < 200, qPrintable(outcome.reason.left(200)));
    QVERIFY(readBeforeTheLine);
    QVERIFY2(*readBeforeTheLine > 0 && *readBeforeTheLine <= 64 * 1024,
             qPrintable(QStringLiteral("read %1 bytes").arg(*readBeforeTheLine)));
}

void TestMacroPlayer::pauseReadFromTheEnd()
{
    Fixture f;
    playMacro(f.macro("\"01100000100010001.25\"\r\n"), PlayerVariant::commandLine(), f.context);
    QVERIFY(f.log.contains(QStringLiteral("wait 1.15")));
}

// After its first frame the outer play waits 2 - 0.1 = 1.9 s. Inside that wait the inner play runs
// from wake to return, and then the outer play continues with its second frame. The started flag
// keeps the outer's second 1.9 s wait from starting the inner play again.
void TestMacroPlayer::nestedPlayInterleaves()
{
    Fixture f;
    const QString outer = f.macro("\"01100000000000000002\"\r\n\"01100000001000000002\"\r\n");
    const QString inner = f.macro("\"01110000000000000001\"\r\n");
    bool started = false;
    // A second macro started while the first waits runs to its end inside that wait.
    f.waiter.onWait = [&] {
        if (!started && f.log.last() == u"wait 1.9") {
            started = true;
            playMacro(inner, PlayerVariant::runWindow(), f.context);
        }
    };
    playMacro(outer, PlayerVariant::runWindow(), f.context);
    const QStringList sends = f.log.filter(QRegularExpression(QStringLiteral("^(send|wake|return)")));
    QCOMPARE(sends, QStringList({"wake", "send 0110000000000000", "wake", "send 0111000000000000", "return",
                                 "send 0110000000100000", "return"}));
}

// Rows set the loop timer's enabled and changed flags before the play, and both must read the same
// afterwards, even when the file is missing.
void TestMacroPlayer::commandLinePlaySuspendsTheLoopTimer_data()
{
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("changed");
    QTest::newRow("enabled, unchanged") << false << true << false;
    QTest::newRow("disabled, changed") << false << false << true;
    QTest::newRow("missing file still restores") << true << true << true;
}

void TestMacroPlayer::commandLinePlaySuspendsTheLoopTimer()
{
    QFETCH(bool, missingFile);
    QFETCH(bool, enabled);
    QFETCH(bool, changed);
    Fixture f;
    RecordingLoopTimer loopTimer;
    loopTimer.setLoopEnabled(enabled);
    loopTimer.setTimersChanged(changed);
    QList<bool> enabledDuringWaits;
    f.waiter.onWait = [&] { enabledDuringWaits << loopTimer.loopEnabled(); };
    const QString path = missingFile ? f.env.filePath(QStringLiteral("gone.cro")) : f.macro(kOneSecond);
    playFromCommandLine(path, f.context, loopTimer);
    // No wait during the play may see the loop enabled, and both flags must be back to their
    // earlier values when the play returns.
    QVERIFY(!enabledDuringWaits.contains(true));
    QCOMPARE(loopTimer.loopEnabled(), enabled);
    QCOMPARE(loopTimer.timersChanged(), changed);
}

QTEST_GUILESS_MAIN(TestMacroPlayer)
#include "test_macroplayer.moc"
