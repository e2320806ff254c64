/*
 * Maps each main-window preference onto where it is stored. Sounds go through EventSounds, and
 * every other flag lives in one field of the settings row held by SettingsRowKeeper. The two
 * minimize options share the twoCheck4 field. Getters read the row on each call, so nothing is
 * cached here.
 */
#include "mainpreferences.h"

#include "sounds/eventsounds.h"
#include "store/settingsrowkeeper.h"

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
    // Unlike the other flags, which use SettingsRow::isOn, this tests only for "0", so any other
    // text reads as on.
    return m_row.row().check4 != u"0";
}

void MainPreferences::setTooltipsOn(bool on)
{
    m_row.setFlag(&SettingsRow::check4, on);
}

bool MainPreferences::quickButtonShown() const
{
    return SettingsRow::isOn(m_row.row().check3);
}

void MainPreferences::setQuickButtonShown(bool on)
{
    m_row.setFlag(&SettingsRow::check3, on);
}

bool MainPreferences::delayButtonsShown() const
{
    return SettingsRow::isOn(m_row.row().check5);
}

void MainPreferences::setDelayButtonsShown(bool on)
{
    m_row.setFlag(&SettingsRow::check5, on);
}

bool MainPreferences::timersOn() const
{
    return SettingsRow::isOn(m_row.row().check1);
}

void MainPreferences::setTimersOn(bool on)
{
    m_row.setFlag(&SettingsRow::check1, on);
}

bool MainPreferences::groupsExpanded() const
{
    return SettingsRow::isOn(m_row.row().check6);
}

void MainPreferences::setGroupsExpanded(bool on)
{
    m_row.setFlag(&SettingsRow::check6, on);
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
    // The normalised pair is read first, so the other position keeps its value: a stored "1" reads
    // as "10", and only the given position is replaced before the pair is written back.
    text[position] = SettingsRow::flagText(on).at(0);
    m_row.change([&text](SettingsRow &row) { row.twoCheck4 = text; });
}
