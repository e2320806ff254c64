#pragma once

#include <QString>

// The delay dialog's arithmetic: whole minutes and seconds as typed, the
// minutes in seconds, and the delay in seconds as text.
class DelayEntry final
{
public:
    // The minutes box was left: false when it holds no number, and the box
    // is then to be emptied; an empty box counts 0.
    bool setMinutes(const QString &text);
    // The seconds box changed or was left: seconds round to the nearest
    // whole number, halves to the even one. False when it holds no number;
    // the delay then counts 0 seconds.
    bool setSeconds(const QString &text);

    QString delay() const { return m_delay; }

private:
    void recompute();

    QString m_minutesText;
    QString m_minutesInSeconds = QStringLiteral("0");
    double m_seconds = 0;
    QString m_delay = QStringLiteral("0");
};
