/*
 * Ends the run in a fixed order: this run's state is written to the settings first, then
 * closingWindows lets the other windows close, then the tray icon is hidden and the event loop is
 * told to quit.
 */
#include "trbshutdown.h"

#include "panel/mainpreferences.h"
#include "panel/unitpanel.h"
#include "shell/trayicon.h"
#include "sounds/eventsounds.h"
#include "store/settingsrowkeeper.h"

#include <QCoreApplication>

TrbShutdown::TrbShutdown(const TrbServices &services, const MainState &state, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
}

void TrbShutdown::run()
{
    // The windows closing now make no sound.
    m_services.sounds.setPath(TrbSound::ResizeWindow, QStringLiteral("none"));
    // Stored before the signal, so this state is written before any window reacts to closing.
    storeState();
    Q_EMIT closingWindows();
    m_state.tray.hideIcon();
    QCoreApplication::quit();
}

void TrbShutdown::storeState()
{
    SettingKeys::CurrentVersion.write(m_services.settings, QCoreApplication::applicationVersion());
    SettingKeys::CurrentExePath.write(m_services.settings, m_services.programFolder);
    const UnitPanel &panel = m_state.unitPanel;
    // A panel with no house selected stores an empty house code instead of a number.
    const QString house = panel.houseIndex() == UnitPanel::NoHouse ? QString() : QString::number(panel.houseIndex());
    const QString minimizeText = m_state.preferences.minimizeText();
    const bool bank = panel.bank();
    const bool timers = m_state.preferences.timersOn();
    // Every value is read first, then all four are written to the row in one change.
    m_services.row.change([&](SettingsRow &row) {
        row.housCode = house;
        row.twoCheck4 = minimizeText;
        row.shiftG = SettingsRow::flagText(bank);
        row.check1 = SettingsRow::flagText(timers);
    });
}
