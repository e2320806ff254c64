#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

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

// What a player touches besides the port: the waits, the indicator light and
// the sound, and the two switches the sound depends on.
struct PlayerContext
{
    X10Sender &sender;
    Waiter &waiter;
    std::function<void(bool lit)> indicator = {};
    std::function<void()> playCommandSound = {};
    std::function<bool()> macroSoundOption = [] { return true; };
    std::function<bool()> clickSoundsOn = [] { return true; };
    // The first command goes without the command sound: a timer's start sound has just played.
    bool quietFirstCommand = false;
    // Asked by the Check step before each command.
    std::function<bool()> keepPlaying = [] { return true; };
};

enum class PlayResult { Completed, FileUnreadable, BadLine, Stopped };

// Plays a macro file: the wake pattern, then each command with its pause,
// then the return pattern. A file that cannot be read, or a line that is not
// 16 data bits (or whose pause is no number), ends the play silently at that
// point: what was sent stays sent and no return pattern follows; so does a
// Check step whose keepPlaying says no. With fixedPause, every command waits
// that long instead of its stored pause.
PlayResult playMacro(const QString &path, const PlayerVariant &variant, const PlayerContext &context,
                     std::optional<double> fixedPause = std::nullopt);
