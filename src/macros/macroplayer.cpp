#include "macroplayer.h"

#include "macrofile.h"
#include "waiter.h"
#include "x10sender.h"

#include <algorithm>
#include <cmath>

namespace {

using Step = PlayerVariant::Step;
using Action = PlayerVariant::Action;

} // namespace

const PlayerVariant &PlayerVariant::commandLine()
{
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
    double wait = storedPause - allowance;
    if (roundToTwoDecimals)
        wait = std::round(wait * 100) / 100;
    return wait < minimumWait ? shortWait.value_or(minimumWait) : wait;
}

PlayResult playMacro(const QString &path, const PlayerVariant &variant, const PlayerContext &context,
                     std::optional<double> fixedPause)
{
    context.sender.sendWake();
    if (variant.sleepBeforeFileMs > 0)
        context.waiter.sleepMs(variant.sleepBeforeFileMs);
    const std::optional<QList<MacroLine>> lines = MacroFile::read(path);
    // Also when the file cannot be read, so a loop that plays it over and over still paces itself.
    if (variant.waitBeforeCommands > 0)
        context.waiter.waitSeconds(variant.waitBeforeCommands);
    if (!lines)
        return PlayResult::FileUnreadable;

    const auto soundAllowed = [&] {
        switch (variant.sound) {
        case PlayerVariant::SoundCondition::Never:
            return false;
        case PlayerVariant::SoundCondition::MacroSoundOption:
            return context.macroSoundOption();
        case PlayerVariant::SoundCondition::MacroSoundOptionAndClickSounds:
            return context.macroSoundOption() && context.clickSoundsOn();
        }
        return false;
    };

    bool firstCommand = true;
    for (const MacroLine &line : *lines) {
        double storedPause = 0;
        const bool quiet = firstCommand && context.quietFirstCommand;
        firstCommand = false;
        for (const Action &action : variant.perCommand) {
            switch (action.step) {
            case Step::Check:
                if (context.keepPlaying && !context.keepPlaying())
                    return PlayResult::Stopped;
                break;
            case Step::Sound:
                if (!quiet && context.playCommandSound && soundAllowed())
                    context.playCommandSound();
                break;
            case Step::Wait:
                context.waiter.waitSeconds(action.seconds);
                break;
            case Step::Lit:
            case Step::Idle:
                if (context.indicator)
                    context.indicator(action.step == Step::Lit);
                break;
            case Step::Read: {
                // Never send a frame built from anything but 16 binary digits.
                const std::optional<double> pause = line.pause();
                if (!line.hasValidDataBits() || (variant.readsPause && !pause && !variant.noNumberPauseIsZero))
                    return PlayResult::BadLine;
                storedPause = pause.value_or(0);
                break;
            }
            case Step::Send:
                context.sender.sendDataBits(line.dataBits);
                break;
            case Step::PauseWait:
                context.waiter.waitSeconds(fixedPause ? *fixedPause : variant.waitFor(storedPause));
                break;
            }
        }
    }
    context.sender.frmReturn();
    return PlayResult::Completed;
}
