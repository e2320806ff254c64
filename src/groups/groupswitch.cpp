#include "groupswitch.h"

#include "groups/groupsender.h"
#include "store/quickbuttonsettings.h"
#include "x10/waiter.h"

GroupSwitch::GroupSwitch(const QString &programFolder, X10Sender &sender, Waiter &waiter, GroupSwitchHooks hooks)
    : m_programFolder(programFolder)
    , m_sender(sender)
    , m_waiter(waiter)
    , m_hooks(std::move(hooks))
{
}

bool GroupSwitch::mainWindowVisible() const
{
    return m_hooks.mainWindowVisible && m_hooks.mainWindowVisible();
}

bool GroupSwitch::clickSoundsOn() const
{
    return m_hooks.clickSoundsOn && m_hooks.clickSoundsOn();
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
    if (clickSoundsOn() && mainWindowVisible() && m_hooks.playClick)
        m_hooks.playClick();
    if (m_hooks.flashing)
        m_hooks.flashing(true);
    if (on)
        Groups::switchOn(m_programFolder, index, m_sender, m_waiter);
    else
        Groups::switchOff(m_programFolder, index, m_sender, m_waiter);
    if (mainWindowVisible() && m_hooks.focusMainWindow)
        m_hooks.focusMainWindow();
    if (m_hooks.flashing)
        m_hooks.flashing(false);
}

void GroupSwitch::switchOnFor(int index, double seconds)
{
    switchOn(index);
    m_waiter.waitSeconds(seconds);
    switchOff(index);
}

void GroupSwitch::runQuick(const QuickButtonSettings &settings)
{
    const std::optional<int> index = settings.groupIndex();
    if (!index)
        return;
    if (mainWindowVisible() && m_hooks.focusMainWindow)
        m_hooks.focusMainWindow();
    const double seconds = settings.secondsBeforeOff();
    switchOn(*index);
    if (seconds == 0)
        return;
    m_waiter.waitSeconds(seconds);
    switchOff(*index);
    if (clickSoundsOn() && m_hooks.playClick)
        m_hooks.playClick();
}
