#pragma once

#include "macros/macroplayer.h"

// The loop timer's enable switch and the timers-changed flag, which a play
// started from outside suspends and puts back.
class LoopTimerSwitch
{
public:
    virtual ~LoopTimerSwitch() = default;

    virtual bool loopEnabled() const = 0;
    virtual void setLoopEnabled(bool enabled) = 0;
    virtual bool timersChanged() const = 0;
    virtual void setTimersChanged(bool changed) = 0;
};

// Plays a macro handed over from the command line or another TRB. The loop
// timer stays off for the whole play, so its macro cannot run in between, and
// comes back as it was afterwards, also when the play fails.
PlayOutcome playFromCommandLine(const QString &path, const PlayerContext &context, LoopTimerSwitch &loopTimer);
