#pragma once

#include <QString>

// The two boxes of the pause-time dialog, the pause text they make and the
// checks the dialog runs when a box is left and on Continue.
class PauseEntry
{
public:
    enum class Box { Minutes, Seconds };
    enum class Outcome { Accepted, TooShort, MinutesNotANumber, SecondsNotANumber };

    static constexpr int MinutesMaxLength = 2;
    static constexpr int SecondsMaxLength = 3;
    // The bounds the recorder accepts, inclusive: 99 minutes and 99 seconds at most.
    static constexpr double MinimumPause = 0.2;
    static constexpr double MaximumPause = 99 * 60 + 99;

    QString minutes() const { return m_minutes; }
    QString seconds() const { return m_seconds; }
    QString text(Box box) const { return box == Box::Minutes ? m_minutes : m_seconds; }
    // Longer texts are cut to the box's length.
    void setMinutes(const QString &text);
    void setSeconds(const QString &text);

    // Minutes × 60 plus seconds, padded with "0" to four characters; an empty
    // box counts as 0. Empty while a box holds something that is no number.
    QString pauseText() const;

    // Leaving a box: an empty box becomes "0". False when it holds no number.
    bool leave(Box box);
    // Continue: empty boxes become "0", then the verdict.
    Outcome finish();

    // A number of at least 0 with "." as decimal separator.
    static bool isNumber(const QString &text);
    // Whether the recorder takes a pause text: 0.2 to 6039 seconds.
    static bool inRange(const QString &pauseText);

    static QString notANumberHint(Box box);
    static QString clickHint(Box box);
    static QString tooShortMessage();
    static QString rangeMessage();

private:
    static double valueOf(const QString &text);

    QString m_minutes = QStringLiteral("00");
    QString m_seconds = QStringLiteral("01");
};
