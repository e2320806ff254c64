#include "macrorecorder.h"

#include "macros/pauseentry.h"
#include "macros/pausesource.h"

namespace {

const QString kReset = QStringLiteral("0");

} // namespace

MacroRecorder::MacroRecorder(PauseSource &pauses, QObject *parent)
    : QObject(parent)
    , m_pauses(pauses)
{
}

void MacroRecorder::setRecording(bool on)
{
    if (on == m_recording)
        return;
    m_recording = on;
    if (on) {
        m_lines.clear();
        setCounter(0);
        // The main window's text goes back to "0" as well, so the first
        // command is recorded even if it repeats the last one sent.
        m_commandText = kReset;
    } else {
        setCounter(0);
        m_pauses.dismiss();
    }
    Q_EMIT recordingChanged(on);
}

void MacroRecorder::endRecordingKeepingCommands()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_pauses.dismiss();
    Q_EMIT recordingChanged(false);
}

bool MacroRecorder::recButtonToggled(bool down, const std::function<bool()> &confirmDiscard)
{
    if (down != m_recording && m_counter != 0) {
        if (!confirmDiscard || !confirmDiscard()) {
            setCounter(int(m_lines.size()));
            return m_recording;
        }
        m_lines.clear();
    }
    setRecording(down);
    return m_recording;
}

bool MacroRecorder::isRecordable(const QString &text)
{
    if (QString::compare(text, kReset) <= 0)
        return false;
    // Anything else would make a line no player can send.
    return MacroLine{text, QString()}.hasValidDataBits();
}

void MacroRecorder::commandTextChanged(const QString &text)
{
    if (text == m_commandText)
        return;
    m_commandText = text;
    // A command published while the pause question is open cannot come from
    // the panel, which the modal question blocks; it is not recorded.
    if (!m_recording || m_asking || !isRecordable(text))
        return;
    const std::optional<QString> pause = askPauseInRange();
    if (!pause || !m_recording)
        return;
    m_lines.append({text, *pause});
    setCounter(int(m_lines.size()));
}

std::optional<QString> MacroRecorder::askPauseInRange()
{
    m_asking = true;
    std::optional<QString> pause;
    for (;;) {
        pause = m_pauses.askPause();
        if (!pause || !m_recording || PauseEntry::inRange(*pause))
            break;
        Q_EMIT pauseRefused(PauseEntry::rangeMessage());
    }
    m_asking = false;
    return pause;
}

void MacroRecorder::back()
{
    if (!m_lines.isEmpty())
        m_lines.removeLast();
    setCounter(int(m_lines.size()));
}

void MacroRecorder::startOver()
{
    m_lines.clear();
    setCounter(0);
}

bool MacroRecorder::save(const QString &path, QString *error)
{
    if (!MacroFile::write(path, m_lines, error))
        return false;
    setRecording(false);
    // Also when recording had already ended with the commands kept.
    setCounter(0);
    return true;
}

void MacroRecorder::setCounter(int count)
{
    if (count == m_counter)
        return;
    m_counter = count;
    Q_EMIT counterChanged(counterText());
}
