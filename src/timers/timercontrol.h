#pragma once

#include <QObject>
#include <QString>

// The timers as TRB's windows and its command channel work them: run by this
// process, or by the service a window is attached to.
class TimerControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Timer 1 to 6 run while it is on; the loop timer has its own switch.
    virtual bool masterOn() const = 0;
    // Does nothing when the switch is already so.
    virtual void setMasterOn(bool on) = 0;
    // Plays a macro once with the timer player (a double-click in the timers
    // window's list); a play that stops short is announced by listPlayFailed.
    virtual void playFromList(const QString &macroName) = 0;
    // For the end of the program: whatever this process runs of the timers
    // stops for good.
    virtual void stop() = 0;

Q_SIGNALS:
    void masterChanged(bool on);
    // The indicator light of a run, and of the loop's passes while "Flash" is on.
    void indicatorChanged(bool lit);
    // The main window's blinking "Timer Running" label.
    void timerRunningChanged(bool running);
    // For the user, once: a macro played from the timers window's list stopped short.
    void listPlayFailed(const QString &message);
};
