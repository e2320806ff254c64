#pragma once

#include "x10/controllines.h"

#include <string>

// Control lines and pacer in one, logging every step as text: "R1" RTS on,
// "D0" DTR off, "." a held state. Reserves its log up front so that
// recording allocates nothing while a frame is sent.
class LineRecorder final : public ControlLines, public LinePacer
{
public:
    LineRecorder() { m_log.reserve(1 << 16); }

    void setRts(bool on) override
    {
        m_rts = on;
        m_log += on ? "R1" : "R0";
        noteState();
    }
    void setDtr(bool on) override
    {
        m_dtr = on;
        m_log += on ? "D1" : "D0";
        noteState();
    }
    void holdState() override { m_log += '.'; }

    bool rts() const { return m_rts; }
    bool dtr() const { return m_dtr; }
    bool bothLinesWereDown() const { return m_bothDown; }
    const std::string &log() const { return m_log; }
    void clear() { m_log.clear(); }

private:
    void noteState() { m_bothDown = m_bothDown || (!m_rts && !m_dtr); }

    std::string m_log;
    bool m_rts = false;
    bool m_dtr = false;
    bool m_bothDown = false;
};
