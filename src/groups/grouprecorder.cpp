/*
 * Records group entries while recording is on. The counter follows the list's size and is
 * announced only when it really changes.
 */
#include "grouprecorder.h"

GroupRecorder::GroupRecorder(QObject *parent)
    : QObject(parent)
{
}

void GroupRecorder::setRecording(bool on)
{
    if (on == m_recording)
        return;
    m_recording = on;
    if (on)
        m_entries.clear();
    else
        setCounter(0);
    Q_EMIT recordingChanged(on);
}

void GroupRecorder::clear()
{
    m_entries.clear();
    setCounter(0);
}

void GroupRecorder::resetCounter()
{
    setCounter(0);
}

void GroupRecorder::commandTextChanged(const QString &text)
{
    // Compared as strings: an empty text and "0" are skipped, while "00" or "1" are recorded.
    if (!m_recording || text <= QStringLiteral("0"))
        return;
    m_entries << text;
    setCounter(int(m_entries.size()));
}

void GroupRecorder::setCounter(int count)
{
    if (count == m_counter)
        return;
    m_counter = count;
    Q_EMIT counterChanged(count);
}
