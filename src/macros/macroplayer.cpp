/*
 * Defines the fixed action list of each kind of player and the one loop that plays a macro by
 * running a variant's perCommand actions for each line of the file. playMacro sends the wake
 * pattern, opens the file through the streaming reader, and reads one line per pass. In every list
 * the Read step checks that line before any Send. The return pattern follows only when the file
 * ends with every line played. waitFor turns a stored pause into the real wait, and
 * playFailureText turns a failed outcome into a message for the user.
 */
#include "macroplayer.h"

#include "macros/macrofile.h"
#include "macros/macrofilereader.h"
#include "sounds/eventsounds.h"
#include "sounds/soundevents.h"
#include "x10/waiter.h"
#include "x10/x10sender.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MacroPlayer", text);
}

using Step = PlayerVariant::Step;
using Action = PlayerVariant::Action;

} // namespace

const PlayerVariant &PlayerVariant::commandLine()
{
    // The positional values follow the struct's field order: name, sleepBeforeFileMs, perCommand,
    // allowance, minimumWait, roundToTwoDecimals, readsPause, sound. Here the sound comes before
    // the light, and the minimum wait is 0.15 s.
    static const PlayerVariant variant{
        "command line", 0,
        {{Step::Sound}, {Step::Wait, 0.05}, {Step::Lit}, {Step::Read}, {Step::Send}, {Step::Wait, 0.05},
         {Step::Idle}, {Step::PauseWait}},
        0.1, 0.15, false, true, SoundCondition::MacroSoundOptionAndClickSounds};
    return variant;
}

const PlayerVariant &PlayerVariant::runWindow()
{
    static const PlayerVariant variant{
        "run window", 0,
        {{Step::Wait, 0.05}, {Step::Lit}, {Step::Sound}, {Step::Read}, {Step::Send}, {Step::Wait, 0.05},
         {Step::Idle}, {Step::PauseWait}},
        0.1, 0.05, false, true, SoundCondition::MacroSoundOptionAndClickSounds};
    return variant;
}

const PlayerVariant &PlayerVariant::recorderList()
{
    static const PlayerVariant variant{
        "recorder list", 0,
        {{Step::Wait, 0.05}, {Step::Lit}, {Step::Sound}, {Step::Read}, {Step::Send}, {Step::Wait, 0.05},
         {Step::Idle}, {Step::PauseWait}},
        0.1, 0.15, false, true, SoundCondition::MacroSoundOption};
    return variant;
}

const PlayerVariant &PlayerVariant::test()
{
    // Sleeps 250 ms before the file is opened and sends each frame twice, 0.2 s apart. readsPause
    // is false, so a pause text that is no number never ends the play, and with no allowance or
    // minimum the stored pause is waited as it is.
    static const PlayerVariant variant{
        "test", 250,
        {{Step::Lit}, {Step::Sound}, {Step::Read}, {Step::Send}, {Step::Wait, 0.2}, {Step::Send}, {Step::Idle},
         {Step::PauseWait}},
        0, 0, false, false, SoundCondition::MacroSoundOption};
    return variant;
}

const PlayerVariant &PlayerVariant::timer()
{
    static const PlayerVariant variant{
        .name = "timer",
        .perCommand = {{Step::Wait, 0.05}, {Step::Sound}, {Step::Lit}, {Step::Read}, {Step::Send},
                       {Step::Wait, 0.05}, {Step::Idle}, {Step::PauseWait}},
        .allowance = 0.12,
        .minimumWait = 0.16,
        .roundToTwoDecimals = true,
        .sound = SoundCondition::MacroSoundOption,
    };
    return variant;
}

const PlayerVariant &PlayerVariant::loop()
{
    // Check comes first, so a stop takes effect before the light or the frame of the next line.
    // The sound is left at Never.
    static const PlayerVariant variant{
        .name = "loop",
        .perCommand = {{Step::Check}, {Step::Lit}, {Step::Read}, {Step::Send}, {Step::Wait, 0.2}, {Step::Idle},
                       {Step::Send}, {Step::Wait, 0.1}, {Step::Lit}, {Step::Wait, 0.2}, {Step::Idle},
                       {Step::PauseWait}},
        .allowance = 0.55,
        .minimumWait = 1,
        .waitBeforeCommands = 1,
        .shortWait = 1.05,
        .noNumberPauseIsZero = true,
    };
    return variant;
}

double PlayerVariant::waitFor(double storedPause) const
{
    // Timer, stored 1.0: 1.0 - 0.12 = 0.88, which is kept. Stored 0.3456: 0.2256 rounds to 0.23.
    // Stored 0.2: 0.08 is below 0.16, and with no short wait it becomes 0.16. Loop, stored 1.2:
    // 0.65 is below 1, so it becomes 1.05.
    double wait = storedPause - allowance;
    if (roundToTwoDecimals)
        wait = std::round(wait * 100) / 100;
    return wait < minimumWait ? shortWait.value_or(minimumWait) : wait;
}

bool commandSoundOption(const PlayerContext &context)
{
    return !context.settings || SettingKeys::TimerMsound.isOn(*context.settings);
}

PlayOutcome playMacro(const QString &path, const PlayerVariant &variant, const PlayerContext &context,
                      std::optional<double> fixedPause)
{
    // The wake pattern goes out before the file is opened, so an unreadable file still gets the
    // wake pattern but no return pattern.
    context.sender.sendWake();
    if (variant.sleepBeforeFileMs > 0)
        context.waiter.sleepMs(variant.sleepBeforeFileMs);
    MacroFileReader reader(path, MacroFile::LongestCommandLine);
    const bool opened = reader.open();
    // Also when the file cannot be read, so a loop that plays it over and over still paces itself.
    if (variant.waitBeforeCommands > 0)
        context.waiter.waitSeconds(variant.waitBeforeCommands);
    if (!opened)
        return {PlayResult::FileUnreadable, 0, reader.errorString()};

    // Read at each command: the options may change while a long macro plays.
    const auto macroSoundOption = [&] { return commandSoundOption(context); };
    const auto soundAllowed = [&] {
        switch (variant.sound) {
        case PlayerVariant::SoundCondition::Never:
            return false;
        case PlayerVariant::SoundCondition::MacroSoundOption:
            return macroSoundOption();
        case PlayerVariant::SoundCondition::MacroSoundOptionAndClickSounds:
            return macroSoundOption() && context.sounds->masterOn();
        }
        return false;
    };
    // With noNumberPauseIsZero the pause text is not checked, and value_or(0) at the Read step
    // makes it 0 s. In the loop this gives 0 - 0.55, which is below 1, so the wait is 1.05 s.
    const bool pauseRequired = variant.readsPause && !variant.noNumberPauseIsZero;

    bool firstCommand = true;
    MacroFileLine line;
    for (;;) {
        // One line at a time, after the last command's pause.
        const MacroFileReader::Status status = reader.next(line);
        if (status == MacroFileReader::Status::End)
            break;
        if (status == MacroFileReader::Status::ReadError)
            return {PlayResult::FileUnreadable, line.number + 1, reader.errorString()};
        const MacroLine command = MacroFile::splitField(line.field);
        double storedPause = 0;
        // Only the first line of the file can be quiet, and only when the context asks for it.
        const bool quiet = firstCommand && context.quietFirstCommand;
        firstCommand = false;
        for (const Action &action : variant.perCommand) {
            switch (action.step) {
            case Step::Check:
                // A keepPlaying that was set to an empty function counts as keep playing. A stop
                // returns no line and no reason, and skips the return pattern.
                if (context.keepPlaying && !context.keepPlaying())
                    return {PlayResult::Stopped};
                break;
            case Step::Sound:
                if (!quiet && context.sounds && soundAllowed())
                    context.sounds->play(TrbSound::MacroSendsCommand);
                break;
            case Step::Wait:
                context.waiter.waitSeconds(action.seconds);
                break;
            case Step::Lit:
            case Step::Idle:
                if (context.indicator)
                    context.indicator->show(action.step == Step::Lit);
                break;
            case Step::Read:
                // Never send a frame built from anything but 16 binary digits.
                if (std::optional<QString> problem = line.commandProblem(pauseRequired))
                    return {PlayResult::BadLine, line.number, *problem};
                storedPause = command.pause().value_or(0);
                break;
            case Step::Send:
                context.sender.sendDataBits(command.dataBits);
                break;
            case Step::PauseWait:
                // A fixed pause replaces waitFor entirely, so no allowance, rounding or minimum
                // applies to it.
                context.waiter.waitSeconds(fixedPause ? *fixedPause : variant.waitFor(storedPause));
                break;
            }
        }
    }
    // Reached only when the reader reports the end. Every early return above leaves out the return
    // pattern.
    context.sender.frmReturn();
    return {PlayResult::Completed};
}

QString playFailureText(const QString &path, const PlayOutcome &outcome)
{
    switch (outcome.result) {
    case PlayResult::FileUnreadable:
        // A line number above 0 means the file opened and then failed partway, so some commands
        // may have been sent. A line number of 0 means the file never opened.
        if (outcome.line > 0)
            return tr("The macro %1 stopped at line %2, which could not be read: %3. Only the commands before "
                      "it were sent.")
                .arg(path, QString::number(outcome.line), outcome.reason);
        return tr("The macro file %1 cannot be read: %2. None of it was sent.").arg(path, outcome.reason);
    case PlayResult::BadLine:
        return tr("The macro %1 stopped at line %2: %3. Only the commands before that line were sent.")
            .arg(path, QString::number(outcome.line), outcome.reason);
    case PlayResult::Completed:
    case PlayResult::Stopped:
        break;
    }
    return {};
}
