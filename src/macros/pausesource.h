#pragma once

#include <QString>

#include <optional>

// Where the recorder gets the pause after each recorded command: the
// pause-time dialog, or a script in tests.
class PauseSource
{
public:
    virtual ~PauseSource() = default;

    // The pause text entered, or nothing when the question went away unanswered.
    virtual std::optional<QString> askPause() = 0;
    // Recording stopped: a question still open goes away unanswered.
    virtual void dismiss() = 0;
};
