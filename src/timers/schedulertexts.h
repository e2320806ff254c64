#pragma once

#include <QString>

struct PlayOutcome;

// What the scheduler writes to the timer log and the status panes. Index 0
// to 5 is Timer 1 to Timer 6; t0 is when a run started, now when the text is
// written, both as clock texts.
namespace SchedulerText {

// A timer set by the sun names its rule, e.g. "sunset +15".
QString startEntry(int index, const QString &macroName, const QString &now, const QString &rule = {});
// A timer set by the sun that has no start today, and why.
QString noStartEntry(int index, const QString &macroName, const QString &rule, const QString &why,
                     const QString &now);
QString endEntry(int index, const QString &now);
QString missingFileEntry(int index, const QString &macroName, const QString &now);
QString runningPane(int index, const QString &macroName, const QString &t0);
QString endedPane(int index, const QString &macroName, const QString &t0, const QString &now);
// A run whose macro stopped at a line it could not play, or could not be read.
QString stoppedEntry(int index, const QString &now, const PlayOutcome &outcome);
QString stoppedPane(int index, const QString &macroName, const QString &t0, const QString &now,
                    const PlayOutcome &outcome);

QString loopRunningPane(const QString &macroName, const QString &t0);
QString loopHaltedPane(const QString &macroName, const QString &t0, const QString &now);
// The loop halted because its macro stopped at a line or could not be read.
QString loopStoppedEntry(const QString &macroName, const QString &now, const PlayOutcome &outcome);
QString loopStoppedPane(const QString &macroName, const QString &t0, const QString &now,
                        const PlayOutcome &outcome);
QString loopWeekendStopPane(const QString &macroName);
QString loopWeekdayStopPane(const QString &macroName);

QString masterEntry(bool on, const QString &now);

} // namespace SchedulerText
