/*
 * Runs group commands for the main window. Each send is wrapped in the sending signals, a click
 * while the window is visible, and a focus request.
 */
#include "groupswitch.h"

#include "groups/groupsender.h"
#include "sounds/eventsounds.h"
#include "sounds/soundevents.h"
#include "store/quickbuttonsettings.h"
#include "x10/waiter.h"

GroupSwitch::GroupSwitch(const QString &programFolder, X10Sender &sender, Waiter &waiter, EventSounds &sounds,
                         QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
    , m_sender(sender)
    , m_waiter(waiter)
    , m_sounds(sounds)
{
}

void GroupSwitch::focusMainWindow()
{
    if (m_mainWindowVisible)
        Q_EMIT focusMainWindowRequested();
}

void GroupSwitch::switchOn(int index)
{
    run(index, true);
}

void GroupSwitch::switchOff(int index)
{
    run(index, false);
}

void GroupSwitch::run(int index, bool on)
{
    if (m_mainWindowVisible)
        m_sounds.playIfEnabled(TrbSound::ButtonClick);
    Q_EMIT sending(true);
    if (on)
        Groups::switchOn(m_programFolder, index, m_sender, m_waiter);
    else
        Groups::switchOff(m_programFolder, index, m_sender, m_waiter);
    // Focus is requested before sending(false), and only while the main window is visible.
    focusMainWindow();
    Q_EMIT sending(false);
}

void GroupSwitch::switchOnFor(int index, double seconds)
{
    // On and Off each run in full, so each plays its own click and emits its own sending pair.
    switchOn(index);
    m_waiter.waitSeconds(seconds);
    switchOff(index);
}

void GroupSwitch::runQuick(const QuickButtonSettings &settings)
{
    const std::optional<int> index = settings.groupIndex();
    if (!index)
        return;
    focusMainWindow();
    const double seconds = settings.secondsBeforeOff();
    switchOn(*index);
    // A stored 0 seconds leaves the group on, with no Off and no closing click.
    if (seconds == 0)
        return;
    m_waiter.waitSeconds(seconds);
    switchOff(*index);
    m_sounds.playIfEnabled(TrbSound::ButtonClick);
}
