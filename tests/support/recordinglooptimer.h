#pragma once

#include "macros/commandlineplayer.h"

// A loop timer switch that only remembers what it is told.
class RecordingLoopTimer final : public LoopTimerSwitch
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
