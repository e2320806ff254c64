#pragma once

#include <QString>

#include <optional>

// When a timer starts, beyond a clock time: a sun event, moved by an offset
// and, if asked, by a random amount within a window around it.
struct SunRule
{
    enum Event { Clock, Sunrise, Sunset, Dawn, Dusk };

    static constexpr int MaxOffsetMinutes = 180;
    static constexpr int MaxRandomMinutes = 60;

    Event event = Clock;
    // -180 to +180.
    int offsetMinutes = 0;
    // 0 to 60: the start moves by up to this many minutes either way.
    int randomMinutes = 0;

    bool isClock() const { return event == Clock; }

    // As kept in the timer files: empty for a clock time, else the event, the
    // offset with its sign and the window, e.g. "sunset +15 0", "dawn -30 20".
    QString fileText() const;
    // What a person reads: "sunset +15", "dawn -30 ±20", "clock".
    QString description() const;
    // The event's word as in fileText(): "sunrise", "sunset", "dawn", "dusk".
    static QString eventWord(Event event);

    // The file form back; empty text is a clock time. Nothing for any text
    // that is not exactly that form within the ranges.
    static std::optional<SunRule> parse(const QString &text);

    friend bool operator==(const SunRule &, const SunRule &) = default;
};
