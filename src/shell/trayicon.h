#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class EventSounds;
class MainPreferences;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// TRB's icon in the notification area, standing in for the main window while
// that is hidden. Where no notification area exists the window is minimised
// instead, since a hidden window would have no way back.
class TrayIcon final : public QObject
{
    Q_OBJECT

public:
    // An empty availability asks the desktop.
    TrayIcon(MainPreferences &preferences, EventSounds &sounds, std::function<bool()> available = {},
             QObject *parent = nullptr);
    ~TrayIcon() override;
    Q_DISABLE_COPY_MOVE(TrayIcon)

    // The window the icon stands in for, and the menu the icon opens.
    void setWindow(QWidget *window, QMenu *menu);

    bool inTray() const { return m_inTray; }
    void sendToTray();
    void restoreFromTray();
    // Shows the window, from the tray when it is there.
    void showWindow();
    // The window was minimised the ordinary way.
    void minimized() { m_inTray = false; }
    // The caption and whether the timers are on; follows the preference.
    QString toolTip() const;
    void showTimers();
    // Built on the first trip to the tray.
    QSystemTrayIcon *icon() const { return m_icon; }
    void hideIcon();

private:
    void activated(int reason);
    void resizeSound();

    MainPreferences &m_preferences;
    EventSounds &m_sounds;
    std::function<bool()> m_available;
    QPointer<QWidget> m_window;
    QPointer<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    bool m_inTray = false;
};
