#pragma once

#include "macros/pausesource.h"

#include <QList>

#include <functional>

// Answers the recorder's pause questions from a script, in turn; an empty
// entry, or the end of the script, leaves a question unanswered. Counts the
// questions and the dismissals.
class ScriptedPauses final : public PauseSource
{
public:
    void answer(const std::optional<QString> &pauseText) { m_answers.append(pauseText); }

    std::optional<QString> askPause() override
    {
        ++m_asked;
        if (onAsk)
            onAsk();
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }
    void dismiss() override { ++m_dismissed; }

    int asked() const { return m_asked; }
    int dismissed() const { return m_dismissed; }
    // Runs inside each question, as events do while the real dialog is open.
    std::function<void()> onAsk;

private:
    QList<std::optional<QString>> m_answers;
    int m_asked = 0;
    int m_dismissed = 0;
};
