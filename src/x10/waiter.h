#pragma once

class QString;

// Pauses between commands. A wait processes window events, so other handlers
// (and whole sequences) run nested inside it; a sleep blocks and processes none.
class Waiter
{
public:
    virtual ~Waiter() = default;

    // Returns after that many seconds; 0 or less returns at once, processing nothing.
    virtual void waitSeconds(double seconds) = 0;
    virtual void sleepMs(int milliseconds) = 0;
};

// A pause text such as "02.5" as seconds; a text that is no number waits 0.
double secondsFromText(const QString &text);
