/*
 * Holds the seven timer entries and changes them only through setters. Each setter ignores a write
 * that changes nothing, emits entryChanged, and raises the changed flag. setEnabled also applies
 * the macro-and-time rule to every entry again, signals all of them, and emits loopEnabledChanged
 * when the loop's On state flips. An entry's macroPath is recomputed from its name whenever the
 * name is set.
 */
#include "timertable.h"

#include <QDir>

namespace {
// Only this many leading characters of the name and the folder are compared when deciding whether
// a name already starts in the program folder.
constexpr int kComparedPrefix = 60;
}

TimerTable::TimerTable(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
{
    // Entries start with an empty name. With a nonempty folder, each path therefore starts as the
    // folder followed by '/'.
    for (TimerEntry &entry : m_entries)
        entry.macroPath = pathFor(QString(), m_programFolder);
}

QString TimerTable::pathFor(const QString &macroName, const QString &programFolder)
{
    // A full path, or one that already starts in the program folder, stands as it is.
    if (QDir::isAbsolutePath(macroName) || macroName.left(kComparedPrefix) == programFolder.left(kComparedPrefix))
        return macroName;
    return programFolder + QLatin1Char('/') + macroName;
}

void TimerTable::setMacroName(int index, const QString &name)
{
    TimerEntry &entry = m_entries[index];
    if (entry.macroName == name)
        return;
    entry.macroName = name;
    entry.macroPath = pathFor(name, m_programFolder);
    changed(index);
}

void TimerTable::setStartTime(int index, const QString &time)
{
    if (m_entries[index].startTime == time)
        return;
    m_entries[index].startTime = time;
    changed(index);
}

void TimerTable::setEnabled(int index, bool enabled)
{
    if (m_entries[index].enabled == enabled)
        return;
    // Read before the change so loopEnabledChanged fires only on a real flip. That flip can also
    // come from enforceMacroAndTime turning the loop off.
    const bool loopWasOn = loopEnabled();
    m_entries[index].enabled = enabled;
    // A timer needs a macro (and, but for the loop, a time) to stay on.
    enforceMacroAndTime();
    // Every entry is signalled, not only index, because enforcement may have switched off others.
    for (int i = 0; i < Count; ++i)
        Q_EMIT entryChanged(i);
    setTimersChanged(true);
    if (loopEnabled() != loopWasOn)
        Q_EMIT loopEnabledChanged(loopEnabled());
}

void TimerTable::enforceMacroAndTime()
{
    for (int i = 0; i < Count; ++i) {
        TimerEntry &entry = m_entries[i];
        // The loop needs only a macro. Timer 1 to 6 may have an empty start time while a sun rule
        // is set.
        if (entry.macroName.isEmpty() || (i != Loop && entry.startTime.isEmpty() && entry.sun.isClock()))
            entry.enabled = false;
    }
}

void TimerTable::setWeekdaysOnly(int index, bool on)
{
    TimerEntry &entry = m_entries[index];
    if (entry.weekdaysOnly == on)
        return;
    entry.weekdaysOnly = on;
    // Checking one day filter unchecks the other. Unchecking one leaves the other as it is.
    if (on)
        entry.weekendsOnly = false;
    changed(index);
}

void TimerTable::setWeekendsOnly(int index, bool on)
{
    TimerEntry &entry = m_entries[index];
    if (entry.weekendsOnly == on)
        return;
    entry.weekendsOnly = on;
    if (on)
        entry.weekdaysOnly = false;
    changed(index);
}

void TimerTable::setSunRule(int index, const SunRule &rule)
{
    // Ignores the loop, so it always keeps a clock rule.
    if (index == Loop || m_entries[index].sun == rule)
        return;
    m_entries[index].sun = rule;
    changed(index);
}

void TimerTable::clear(int index)
{
    // Each setter signals only if its value actually changed. setEnabled(false) is a no-op when
    // the entry is already off. The last line marks the table changed even when nothing differed.
    setMacroName(index, QString());
    setStartTime(index, QString());
    setSunRule(index, SunRule{});
    setEnabled(index, false);
    setWeekdaysOnly(index, false);
    setWeekendsOnly(index, false);
    setTimersChanged(true);
}

void TimerTable::setFlashMainWindow(bool on)
{
    if (m_flashMainWindow == on)
        return;
    m_flashMainWindow = on;
    setTimersChanged(true);
}

void TimerTable::setTimersChanged(bool changed)
{
    // Stores the flag without a signal.
    m_timersChanged = changed;
}

void TimerTable::changed(int index)
{
    Q_EMIT entryChanged(index);
    setTimersChanged(true);
}
