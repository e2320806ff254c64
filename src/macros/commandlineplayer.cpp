/*
 * Saves both loop-timer flags, turns the loop off, plays with the command-line variant, then
 * restores both flags from the saved values.
 */
#include "commandlineplayer.h"

PlayOutcome playFromCommandLine(const QString &path, const PlayerContext &context, LoopTimerSwitch &loopTimer)
{
    const bool wasEnabled = loopTimer.loopEnabled();
    const bool wasChanged = loopTimer.timersChanged();
    loopTimer.setLoopEnabled(false);
    const PlayOutcome outcome = playMacro(path, PlayerVariant::commandLine(), context);
    loopTimer.setLoopEnabled(wasEnabled);
    loopTimer.setTimersChanged(wasChanged);
    return outcome;
}
