#pragma once

#include <QString>

// The two output control lines that clock and power the FireCracker.
class ControlLines
{
public:
    virtual ~ControlLines() = default;

    virtual void setRts(bool on) = 0;
    virtual void setDtr(bool on) = 0;
    // The system's reason once a line change has failed; empty while every change took.
    virtual QString failure() const { return {}; }
};

// Keeps each line state long enough for the device to see it.
class LinePacer
{
public:
    virtual ~LinePacer() = default;

    // Called right after a line state is complete; returns when it may change.
    virtual void holdState() = 0;
};
