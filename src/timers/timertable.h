#pragma once

#include "macros/commandlineplayer.h"
#include "timers/sunrule.h"

#include <QObject>
#include <QString>

#include <array>

// One of the seven timers: entries 0 to 5 are Timer 1 to Timer 6, entry 6
// the loop timer.
struct TimerEntry
{
    QString macroName;
    // Derived from macroName: a bare name lies in the program folder.
    QString macroPath;
    // As composed by the clock setter, e.g. "7:05:00 PM" or "19:05:00".
    QString startTime;
    bool enabled = false;
    bool weekdaysOnly = false;
    bool weekendsOnly = false;
    // Timer 1 to 6 may start by the sun instead of at startTime.
    SunRule sun;

    friend bool operator==(const TimerEntry &, const TimerEntry &) = default;
};

// TRB's schedule. Every change goes through the setters, which keep the
// rules: never both day filters, a timer needs a macro (and, but for the
// loop, a time or a sun rule) to stay on, the path follows the name. timersChanged tells
// whether the table differs from what was last loaded or saved.
class TimerTable final : public QObject, public LoopTimerSwitch
{
    Q_OBJECT

public:
    static constexpr int Count = 7;
    static constexpr int Loop = 6;

    explicit TimerTable(const QString &programFolder, QObject *parent = nullptr);

    const TimerEntry &entry(int index) const { return m_entries.at(index); }
    QString programFolder() const { return m_programFolder; }

    void setMacroName(int index, const QString &name);
    void setStartTime(int index, const QString &time);
    void setEnabled(int index, bool enabled);
    void setWeekdaysOnly(int index, bool on);
    void setWeekendsOnly(int index, bool on);
    // The loop has no start, so it keeps a clock rule.
    void setSunRule(int index, const SunRule &rule);
    // Empties name and time, back to a clock time, and unchecks On, M-F and S-S.
    void clear(int index);

    bool flashMainWindow() const { return m_flashMainWindow; }
    void setFlashMainWindow(bool on);

    // LoopTimerSwitch: the loop timer's On box and the changed flag.
    bool loopEnabled() const override { return m_entries[Loop].enabled; }
    void setLoopEnabled(bool enabled) override { setEnabled(Loop, enabled); }
    bool timersChanged() const override { return m_timersChanged; }
    void setTimersChanged(bool changed) override;

    // The path a macro name stands for: a bare name lies in the program folder.
    static QString pathFor(const QString &macroName, const QString &programFolder);

Q_SIGNALS:
    void entryChanged(int index);
    void loopEnabledChanged(bool enabled);

private:
    void changed(int index);
    void enforceMacroAndTime();

    QString m_programFolder;
    std::array<TimerEntry, Count> m_entries;
    bool m_flashMainWindow = false;
    bool m_timersChanged = false;
};
