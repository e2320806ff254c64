#pragma once

#include "platform/settingsstore.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace SettingKeys {
// The timers window's "Sound on each command in macro", which every player follows.
inline constexpr SettingKey TimerMsound{"Sounds", "TimerMsound", "1"};
} // namespace SettingKeys

class EventSounds;
class Waiter;
class X10Sender;

// How one kind of player plays a macro. All players share one loop; they
// differ only in what this describes.
struct PlayerVariant
{
    enum class Step {
        Sound,     // the "Macro sends command" sound, when the variant's condition allows
        Wait,      // an event-processing wait of `seconds`
        Lit,       // indicator light on
        Idle,      // indicator light off
        Read,      // take the next line; a bad line ends the play here
        Send,      // the frame of the line's data bits
        PauseWait, // the stored pause less the allowance; below the minimum wait, the short wait
        Check,     // ends the play at once, without the return pattern, unless the context's keepPlaying
    };
    struct Action
    {
        Step step;
        double seconds = 0;
    };
    enum class SoundCondition { Never, MacroSoundOption, MacroSoundOptionAndClickSounds };

    const char *name;
    int sleepBeforeFileMs = 0;
    QList<Action> perCommand;
    double allowance = 0.1;
    double minimumWait = 0.05;
    bool roundToTwoDecimals = false;
    // False where the stored pause is not used, so it cannot end the play.
    bool readsPause = true;
    SoundCondition sound = SoundCondition::Never;
    // Waited once after the wake pattern, before the first command.
    double waitBeforeCommands = 0;
    // What a wait below the minimum becomes, when not the minimum itself.
    std::optional<double> shortWait = std::nullopt;
    // A pause text that is no number (or empty) counts as 0 s instead of ending the play.
    bool noNumberPauseIsZero = false;

    static const PlayerVariant &commandLine();
    static const PlayerVariant &runWindow();
    static const PlayerVariant &recorderList();
    static const PlayerVariant &test();
    // The timers' player: a rounded pause less 0.12 s, at least 0.16 s.
    static const PlayerVariant &timer();
    // The loop timer's pass: every frame twice; a pause less 0.55 s, below 1 s it becomes 1.05 s.
    static const PlayerVariant &loop();

    // The wait after a command with this stored pause.
    double waitFor(double storedPause) const;
};

// The indicator light a play switches on and off around each command;
// whoever shows the light connects to lit.
class PlayIndicator final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void show(bool on) { Q_EMIT lit(on); }

Q_SIGNALS:
    void lit(bool on);
};

// What a player touches besides the port: the waits, the indicator light,
// and the sounds with the switches they depend on.
struct PlayerContext
{
    X10Sender &sender;
    Waiter &waiter;
    // None: no light.
    PlayIndicator *indicator = nullptr;
    // The "Macro sends command" sound and the click sounds' master switch;
    // none: no sound.
    EventSounds *sounds = nullptr;
    // Where "Sound on each command in macro" is kept; none: on.
    const SettingsStore *settings = nullptr;
    // The first command goes without the command sound: a timer's start sound has just played.
    bool quietFirstCommand = false;
    // Asked by the Check step before each command.
    std::function<bool()> keepPlaying = [] { return true; };
};

// "Sound on each command in macro" as the context's settings keep it; on
// where there are none.
bool commandSoundOption(const PlayerContext &context);

enum class PlayResult { Completed, FileUnreadable, BadLine, Stopped };

// How a play ended. A play that did not complete says where and why, so
// that no caller reports part of a macro as the whole.
struct PlayOutcome
{
    PlayResult result = PlayResult::Completed;
    // The line (from 1) a BadLine stopped at; for an unreadable file, the
    // line that could not be read, or 0 when the file did not open.
    qsizetype line = 0;
    // Why, in words: the system's reason for an unreadable file, else what
    // is wrong with the line, which is quoted cut short.
    QString reason;

    bool failed() const { return result == PlayResult::FileUnreadable || result == PlayResult::BadLine; }
};

// Plays a macro file: the wake pattern, then each command with its pause,
// then the return pattern. The file is read a line at a time between the
// waits, so the first command goes out at once however big the file is. A
// file that cannot be read, or a line that is not 16 data bits (or whose
// pause is no number, or that has more than blanks after its closing quote,
// or that is longer than any command), ends the play at that point: what was
// sent stays sent and no return pattern follows; so does a Check step whose
// keepPlaying says no. With fixedPause, every command waits that long
// instead of its stored pause.
PlayOutcome playMacro(const QString &path, const PlayerVariant &variant, const PlayerContext &context,
                      std::optional<double> fixedPause = std::nullopt);

// A failed play in one sentence for a message to the user, naming the file
// and the line; empty for a play that completed or was stopped.
QString playFailureText(const QString &path, const PlayOutcome &outcome);
