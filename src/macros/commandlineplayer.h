#pragma once

#include "macroplayer.h"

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

// The switch while no timer table is loaded: it only remembers what it is told.
class StandaloneLoopTimerSwitch final : public LoopTimerSwitch
{
public:
    bool loopEnabled() const override { return m_enabled; }
    void setLoopEnabled(bool enabled) override { m_enabled = enabled; }
    bool timersChanged() const override { return m_changed; }
    void setTimersChanged(bool changed) override { m_changed = changed; }

private:
    bool m_enabled = false;
    bool m_changed = false;
};

// Plays a macro handed over from the command line or another TRB. The loop
// timer stays off for the whole play, so its macro cannot run in between, and
// comes back as it was afterwards, also when the play fails.
PlayResult playFromCommandLine(const QString &path, const PlayerContext &context, LoopTimerSwitch &loopTimer);
