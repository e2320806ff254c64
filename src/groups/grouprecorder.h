#pragma once

#include <QObject>
#include <QStringList>

// The group recorder's rules: while recording, every unit On command the main
// window publishes is added to the group being recorded. The counter shows
// how many were added and goes back to 0 when recording stops; the list is
// kept until recording starts again.
class GroupRecorder final : public QObject
{
    Q_OBJECT

public:
    explicit GroupRecorder(QObject *parent = nullptr);

    bool recording() const { return m_recording; }
    // Starting clears the list; stopping sets the counter to 0.
    void setRecording(bool on);
    QStringList entries() const { return m_entries; }
    int counter() const { return m_counter; }
    // Clears the list and the counter without changing the recording flag.
    void clear();
    void resetCounter();

    // The main window's group command text changed: a text greater than "0"
    // is recorded while recording is on.
    void commandTextChanged(const QString &text);

Q_SIGNALS:
    void recordingChanged(bool on);
    void counterChanged(int count);

private:
    void setCounter(int count);

    bool m_recording = false;
    QStringList m_entries;
    int m_counter = 0;
};
