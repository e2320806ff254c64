/*
 * Builds the text the scheduler writes to the timer log and its status panes, from a zero-based
 * timer index, a macro name, clock texts and, for a stopped run, a play outcome. Log entries end
 * with CR LF, and all but missingFileEntry also begin with one so that each starts on a fresh
 * line. Pane texts have no trailing line end: a title line, then a status line indented by a tab
 * while running or five blanks once finished. Loop timer texts use their own unnumbered title.
 * Stopped texts describe the outcome through stopPlace for panes and stopReason for the log.
 */
#include "schedulertexts.h"

#include "macros/macroplayer.h"

namespace SchedulerText {

namespace {

// Every line of the log ends in CR LF as written here, whatever the platform.
const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");
// Indents the status line of a finished run, where a running one uses the tab.
const QString kFiveBlanks = QStringLiteral("     ");

// "Timer 3 : (name)"
QString titled(int index, const QString &macroName)
{
    // The index is zero-based: index 2 with macro "Lights" gives "Timer 3 : (Lights)".
    return QStringLiteral("Timer %1 : (").arg(index + 1) + macroName + QLatin1Char(')');
}

QString loopTitled(const QString &macroName)
{
    return QStringLiteral("Loop Timer : (") + macroName + QLatin1Char(')');
}

QString started(int index)
{
    // The trailing blank lets a clock text or "at " follow directly: index 0 gives ": T1 Started
    // ".
    return QStringLiteral(": T%1 Started ").arg(index + 1);
}

// Where the macro stopped, for a pane: "line 3" or "file unreadable".
QString stopPlace(const PlayOutcome &outcome)
{
    // A line number above zero means the macro stopped at that line; zero or less means the file
    // itself could not be read.
    if (outcome.line > 0)
        return QStringLiteral("line %1").arg(outcome.line);
    return QStringLiteral("file unreadable");
}

// Where and why, for the log.
QString stopReason(const PlayOutcome &outcome)
{
    if (outcome.result == PlayResult::BadLine)
        return QStringLiteral("line %1: ").arg(outcome.line) + outcome.reason;
    if (outcome.line > 0)
        return QStringLiteral("line %1 unreadable: ").arg(outcome.line) + outcome.reason;
    return QStringLiteral("file unreadable: ") + outcome.reason;
}

QString errorLine(const PlayOutcome &outcome)
{
    return kTab + QStringLiteral(": ERROR (") + stopReason(outcome) + QStringLiteral(") ") + kCrLf;
}

} // namespace

QString startEntry(int index, const QString &macroName, const QString &now, const QString &rule)
{
    // A clock timer passes an empty rule and gets no parenthesis; "sunset +15" gives " (sunset
    // +15)".
    const QString byRule = rule.isEmpty() ? QString() : QStringLiteral(" (") + rule + QLatin1Char(')');
    // Index 0, macro "Lights", now "7:05:09 PM" and no rule give "\r\nTimer 1 : (Lights)\r\n\t: T1
    // Started at 7:05:09 PM\r\n".
    return kCrLf + titled(index, macroName) + kCrLf + kTab + started(index) + QStringLiteral("at ") + now + byRule
           + kCrLf;
}

QString noStartEntry(int index, const QString &macroName, const QString &rule, const QString &why,
                     const QString &now)
{
    // Here the rule is put in parentheses even when it is empty.
    return kCrLf + titled(index, macroName) + kCrLf + kTab + QStringLiteral(": T%1 Not Started Today (").arg(index + 1)
           + rule + QStringLiteral("): ") + why + QStringLiteral(" ") + now + kCrLf;
}

QString endEntry(int index, const QString &now)
{
    return kCrLf + kTab + QStringLiteral(": T%1 Ended at ").arg(index + 1) + now + kCrLf;
}

QString missingFileEntry(int index, const QString &macroName, const QString &now)
{
    // The tab stands alone on its line, so the ERROR text starts a line of its own; the two
    // closing CR LFs leave a blank line after the entry.
    return titled(index, macroName) + kCrLf + kTab + kCrLf + QStringLiteral(": ERROR (File Not Found) ") + now + kCrLf
           + kCrLf;
}

QString runningPane(int index, const QString &macroName, const QString &t0)
{
    return titled(index, macroName) + kCrLf + kTab + started(index) + t0 + QStringLiteral(" ...running!");
}

QString endedPane(int index, const QString &macroName, const QString &t0, const QString &now)
{
    return titled(index, macroName) + kCrLf + kFiveBlanks + QStringLiteral(": Started ") + t0
           + QStringLiteral(": Ended ") + now;
}

QString stoppedEntry(int index, const QString &now, const PlayOutcome &outcome)
{
    return kCrLf + kTab + QStringLiteral(": T%1 Stopped at ").arg(index + 1) + now + kCrLf + errorLine(outcome);
}

QString stoppedPane(int index, const QString &macroName, const QString &t0, const QString &now,
                    const PlayOutcome &outcome)
{
    return titled(index, macroName) + kCrLf + kFiveBlanks + QStringLiteral(": Started ") + t0
           + QStringLiteral(": Stopped ") + now + QStringLiteral(" (") + stopPlace(outcome) + QLatin1Char(')');
}

QString loopRunningPane(const QString &macroName, const QString &t0)
{
    return loopTitled(macroName) + kCrLf + kTab + QStringLiteral(": Loop Started ") + t0
           + QStringLiteral(" ...running!");
}

QString loopHaltedPane(const QString &macroName, const QString &t0, const QString &now)
{
    return loopTitled(macroName) + kCrLf + kFiveBlanks + QStringLiteral(": Started ") + t0
           + QStringLiteral(": Halted ") + now;
}

QString loopStoppedEntry(const QString &macroName, const QString &now, const PlayOutcome &outcome)
{
    return kCrLf + loopTitled(macroName) + kCrLf + kTab + QStringLiteral(": Loop Halted at ") + now + kCrLf
           + errorLine(outcome);
}

QString loopStoppedPane(const QString &macroName, const QString &t0, const QString &now, const PlayOutcome &outcome)
{
    // Reuses the halted pane, so a stopped loop differs from a halted one only by the appended
    // place.
    return loopHaltedPane(macroName, t0, now) + QStringLiteral(" (") + stopPlace(outcome) + QLatin1Char(')');
}

QString loopWeekendStopPane(const QString &macroName)
{
    return loopTitled(macroName) + kCrLf + kFiveBlanks
           + QStringLiteral("Set for Weekdays only: Stopped for Weekend ");
}

QString loopWeekdayStopPane(const QString &macroName)
{
    return loopTitled(macroName) + kCrLf + kFiveBlanks
           + QStringLiteral("Set for Weekends only: Stopped for Weekdays ");
}

QString masterEntry(bool on, const QString &now)
{
    const QString what = on ? QStringLiteral("Master Timer Enabled ") : QStringLiteral("Master Timer Disabled ");
    // The clock text sits alone on the tab-indented line below the switch state.
    return kCrLf + what + kCrLf + kTab + now + kCrLf;
}

} // namespace SchedulerText
