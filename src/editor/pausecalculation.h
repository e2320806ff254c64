#pragma once

#include <QString>

// The pause dialog's arithmetic, redone on every change of either box:
// minutes (fractions allowed) in seconds plus whole seconds.
class PauseCalculation final
{
public:
    enum class Refusal { None, Minutes, Seconds };

    // The boxes as they read now; a box that is no number is refused, and
    // the caller empties it.
    Refusal update(const QString &minutes, const QString &seconds);
    // The seconds as text; "1" before any entry.
    QString result() const { return m_result; }

private:
    QString m_result = QStringLiteral("1");
};
