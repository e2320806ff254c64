#include "mainpreferences.h"

#include "sounds/eventsounds.h"
#include "store/settingsrowkeeper.h"

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isOn(const QString &field)
{
    return field == u"1";
}

} // namespace

MainPreferences::MainPreferences(SettingsRowKeeper &row, EventSounds &sounds)
    : m_row(row)
    , m_sounds(sounds)
{
}

bool MainPreferences::soundsOn() const
{
    return m_sounds.masterOn();
}

void MainPreferences::setSoundsOn(bool on)
{
    m_sounds.setMasterOn(on);
}

bool MainPreferences::tooltipsOn() const
{
    return m_row.row().check4 != u"0";
}

void MainPreferences::setTooltipsOn(bool on)
{
    m_row.change([on](SettingsRow &row) { row.check4 = flag(on); });
}

bool MainPreferences::quickButtonShown() const
{
    return isOn(m_row.row().check3);
}

void MainPreferences::setQuickButtonShown(bool on)
{
    m_row.change([on](SettingsRow &row) { row.check3 = flag(on); });
}

bool MainPreferences::delayButtonsShown() const
{
    return isOn(m_row.row().check5);
}

void MainPreferences::setDelayButtonsShown(bool on)
{
    m_row.change([on](SettingsRow &row) { row.check5 = flag(on); });
}

bool MainPreferences::timersOn() const
{
    return isOn(m_row.row().check1);
}

void MainPreferences::setTimersOn(bool on)
{
    m_row.change([on](SettingsRow &row) { row.check1 = flag(on); });
}

bool MainPreferences::groupsExpanded() const
{
    return isOn(m_row.row().check6);
}

void MainPreferences::setGroupsExpanded(bool on)
{
    m_row.change([on](SettingsRow &row) { row.check6 = flag(on); });
}

// A stored text shorter than two characters, or with anything but "1" in a
// place, reads as off there.
QString MainPreferences::minimizeText() const
{
    const QString stored = m_row.row().twoCheck4;
    QString text = QStringLiteral("00");
    for (int i = 0; i < 2 && i < stored.size(); ++i)
        text[i] = stored.at(i) == u'1' ? u'1' : u'0';
    return text;
}

void MainPreferences::setMinimizeOnStart(bool on)
{
    setMinimizeCharacter(0, on);
}

void MainPreferences::setMinimizeSendsToTray(bool on)
{
    setMinimizeCharacter(1, on);
}

void MainPreferences::setMinimizeCharacter(int position, bool on)
{
    QString text = minimizeText();
    text[position] = on ? u'1' : u'0';
    m_row.change([&text](SettingsRow &row) { row.twoCheck4 = text; });
}
