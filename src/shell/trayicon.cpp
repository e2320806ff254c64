/*
 * Moves the main window between the notification area and the screen. sendToTray hides the window
 * behind an icon built on first use, restoreFromTray hides the icon and brings the window forward,
 * and a single or double click on the icon restores it. m_inTray records which state holds, so
 * showWindow knows which way to bring the window back. setWindow must run before sendToTray or
 * restoreFromTray, since both use the window it sets.
 */
#include "trayicon.h"

#include "panel/mainpreferences.h"
#include "shell/mainwindow.h"
#include "shell/pictures.h"
#include "sounds/eventsounds.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(MainPreferences &preferences, EventSounds &sounds, std::function<bool()> available,
                   QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_sounds(sounds)
    , m_available(available ? std::move(available) : [] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::setWindow(QWidget *window, QMenu *menu)
{
    m_window = window;
    m_menu = menu;
}

QString TrayIcon::toolTip() const
{
    // Tool tips are cut to 63 characters, so a longer caption with its timers state loses its end.
    return (MainWindow::Caption + (m_preferences.timersOn() ? tr(" (Timers ON)") : tr(" (Timers OFF)"))).left(63);
}

void TrayIcon::showTimers()
{
    if (m_icon)
        m_icon->setToolTip(toolTip());
}

void TrayIcon::sendToTray()
{
    // With no notification area the window is minimised instead, and m_inTray stays false so
    // showWindow just shows it.
    if (!m_available()) {
        m_inTray = false;
        m_window->showMinimized();
        return;
    }
    if (m_preferences.soundsOn())
        resizeSound();
    // The icon is made once and kept; later trips only refresh its tip and show it.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(Pictures::programIcon(), this);
        m_icon->setObjectName(QStringLiteral("trayIcon"));
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
    }
    m_icon->setToolTip(toolTip());
    m_icon->show();
    m_inTray = true;
    m_window->hide();
}

void TrayIcon::restoreFromTray()
{
    if (m_icon) {
        if (m_preferences.soundsOn())
            resizeSound();
        m_icon->hide();
    }
    m_inTray = false;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void TrayIcon::showWindow()
{
    if (m_inTray)
        restoreFromTray();
    else
        m_window->show();
}

void TrayIcon::hideIcon()
{
    if (m_icon)
        m_icon->hide();
}

void TrayIcon::activated(int reason)
{
    // A single or double click restores the window; a context request only plays a click, and only
    // while the window is visible.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        restoreFromTray();
    else if (reason == QSystemTrayIcon::Context && m_window->isVisible())
        m_sounds.playIfEnabled(TrbSound::ButtonClick);
}

void TrayIcon::resizeSound()
{
    m_sounds.playIfEnabled(TrbSound::ResizeWindow);
}
