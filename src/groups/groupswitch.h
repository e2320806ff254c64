#pragma once

#include <QString>

#include <functional>

class Waiter;
class X10Sender;
struct QuickButtonSettings;

// What switching a group does around the sending: the click sound, the
// flashing indicator and the main window's focus. An empty hook does nothing.
struct GroupSwitchHooks
{
    std::function<bool()> mainWindowVisible;
    // "Sound on button clicks".
    std::function<bool()> clickSoundsOn;
    std::function<void()> playClick;
    // On: the indicator flashes; off: it stops and shows the idle picture.
    std::function<void(bool)> flashing;
    // Moves the keyboard focus to the main window's focus sink.
    std::function<void()> focusMainWindow;
};

// Group On and Off as the main window's buttons run them, and the two timed
// uses of a group: the T button's On-delay-Off and the quick routine.
class GroupSwitch final
{
public:
    GroupSwitch(const QString &programFolder, X10Sender &sender, Waiter &waiter, GroupSwitchHooks hooks);

    void switchOn(int index);
    void switchOff(int index);
    // On, an event-processing wait, Off; other commands may run inside the wait.
    void switchOnFor(int index, double seconds);
    // The quick routine: nothing happens for a stored group that is not 1 to 6.
    void runQuick(const QuickButtonSettings &settings);

private:
    void run(int index, bool on);
    bool mainWindowVisible() const;
    bool clickSoundsOn() const;

    QString m_programFolder;
    X10Sender &m_sender;
    Waiter &m_waiter;
    GroupSwitchHooks m_hooks;
};
