#pragma once

#include <QObject>
#include <QString>

class EventSounds;
class Waiter;
class X10Sender;
struct QuickButtonSettings;

// Group On and Off as the main window's buttons run them, and the two timed
// uses of a group: the T button's On-delay-Off and the quick routine. Around
// the sending it plays the click, while the main window is visible and the
// click sounds are on, and announces the sending and where the focus goes.
class GroupSwitch final : public QObject
{
    Q_OBJECT

public:
    GroupSwitch(const QString &programFolder, X10Sender &sender, Waiter &waiter, EventSounds &sounds,
                QObject *parent = nullptr);

    // Whether the main window is visible, kept up to date by its owner.
    void setMainWindowVisible(bool visible) { m_mainWindowVisible = visible; }

    void switchOn(int index);
    void switchOff(int index);
    // On, an event-processing wait, Off; other commands may run inside the wait.
    void switchOnFor(int index, double seconds);
    // The quick routine: nothing happens for a stored group that is not 1 to 6.
    void runQuick(const QuickButtonSettings &settings);

Q_SIGNALS:
    // On: a group's frames are about to go out (the indicator flashes); off: they went.
    void sending(bool on);
    // The keyboard focus goes back to the visible main window.
    void focusMainWindowRequested();

private:
    void run(int index, bool on);
    void focusMainWindow();

    QString m_programFolder;
    X10Sender &m_sender;
    Waiter &m_waiter;
    EventSounds &m_sounds;
    bool m_mainWindowVisible = false;
};
