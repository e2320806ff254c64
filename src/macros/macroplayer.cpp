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

double PlayerVariant::waitFor(double storedPause) const
{
    double wait = storedPause - allowance;
    if (roundToTwoDecimals)
        wait = std::round(wait * 100) / 100;
    return std::max(wait, minimumWait);
}

PlayResult playMacro(const QString &path, const PlayerVariant &variant, const PlayerContext &context,
                     std::optional<double> fixedPause)
{
    context.sender.sendWake();
    if (variant.sleepBeforeFileMs > 0)
        context.waiter.sleepMs(variant.sleepBeforeFileMs);
    const std::optional<QList<MacroLine>> lines = MacroFile::read(path);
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

    for (const MacroLine &line : *lines) {
        double storedPause = 0;
        for (const Action &action : variant.perCommand) {
            switch (action.step) {
            case Step::Sound:
                if (context.playCommandSound && soundAllowed())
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
                if (!line.hasValidDataBits() || (variant.readsPause && !pause))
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
