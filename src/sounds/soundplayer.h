#pragma once

class QString;

// Starts playing a sound file and returns at once, without looping. A sound
// still playing is cut off by the next one.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    virtual void play(const QString &path) = 0;
};
