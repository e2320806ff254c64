#pragma once

#include <QMenu>

class MainPreferences;

// The main window's popup menu, in its order, with the preference toggles
// wired to where each is stored. Entries that open other windows are exposed
// as actions for their owners to connect.
class MainMenu final : public QMenu
{
    Q_OBJECT

public:
    MainMenu(MainPreferences &preferences, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(MainMenu)

    // Sets every check mark from the stored preferences.
    void syncChecks();
    void setQuickButtonCaption(const QString &caption);
    void setEditorAvailable(bool available);

    QAction *quickRun = nullptr;
    QAction *runMacro = nullptr;
    QAction *timerLog = nullptr;
    QAction *macroEditor = nullptr;
    QAction *setupGroup = nullptr;
    QAction *setupMacro = nullptr;
    QAction *setupTimer = nullptr;
    QAction *setupQuick = nullptr;
    QAction *port = nullptr;
    QAction *setupSounds = nullptr;
    QAction *virtualFireCracker = nullptr;
    QAction *sound = nullptr;
    QAction *toolTips = nullptr;
    QAction *showQuick = nullptr;
    QAction *showDelay = nullptr;
    QAction *minimizeToTray = nullptr;
    QAction *minimizeOnStart = nullptr;
    QAction *associate = nullptr;
    QAction *uninstall = nullptr;
    QAction *exit = nullptr;
    QAction *help = nullptr;
    QAction *about = nullptr;
    QAction *cancel = nullptr;

Q_SIGNALS:
    // A preference changed: the window shows its effect.
    void preferencesChanged();

private:
    QAction *entry(QMenu *menu, const char *name, const QString &text);
    QAction *toggle(QMenu *menu, const char *name, const QString &text, void (MainPreferences::*store)(bool));

    MainPreferences &m_preferences;
};
