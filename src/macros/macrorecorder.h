#pragma once

#include "macros/macrofile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PauseSource;

// The macro recorder without its window: the recording flag, the recorded
// lines, the counter and the trigger that records each command the main
// window publishes, asking for the pause after it.
class MacroRecorder final : public QObject
{
    Q_OBJECT

public:
    explicit MacroRecorder(PauseSource &pauses, QObject *parent = nullptr);

    bool isRecording() const { return m_recording; }
    // Turning it on empties the list; turning it off sets the counter to 0
    // and dismisses an open pause question.
    void setRecording(bool on);
    // Another recorder takes the presses: recording stops and dismisses an
    // open pause question, but the commands and the counter stay for a save
    // or the unsaved-commands question.
    void endRecordingKeepingCommands();
    // The Rec button went down or up; returns whether it stays down.
    // Releasing it while recorded commands are counted asks confirmDiscard
    // first: a "no" keeps recording, the commands and the button down.
    // Pressing it while kept commands are counted asks the same: a "no"
    // keeps them and the button up.
    bool recButtonToggled(bool down, const std::function<bool()> &confirmDiscard);

    const QList<MacroLine> &lines() const { return m_lines; }
    int counter() const { return m_counter; }
    QString counterText() const { return QString::number(m_counter); }
    // The counter is 0 after a save, so this means "recorded and not saved".
    bool hasUnsavedCommands() const { return m_counter != 0; }
    // The last recorder text published by the main window.
    QString commandText() const { return m_commandText; }

    // The recording trigger: each change of the main window's recorder text.
    // While recording, a text greater than "0" that is 16 data bits is
    // recorded with the pause asked for; an out-of-range pause is refused
    // through pauseRefused and asked again.
    void commandTextChanged(const QString &text);
    // Removes the last recorded command, if any.
    void back();
    void startOver();
    // Writes every line; on success recording stops. On failure the lines
    // stay and recording goes on.
    bool save(const QString &path, QString *error = nullptr);

    // Whether a published text is a command to record.
    static bool isRecordable(const QString &text);

Q_SIGNALS:
    void recordingChanged(bool on);
    void counterChanged(const QString &counterText);
    void pauseRefused(const QString &message);

private:
    std::optional<QString> askPauseInRange();
    void setCounter(int count);

    PauseSource &m_pauses;
    QList<MacroLine> m_lines;
    QString m_commandText;
    int m_counter = 0;
    bool m_recording = false;
    bool m_asking = false;
};
