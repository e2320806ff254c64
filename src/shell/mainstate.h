#pragma once

class MainPreferences;
class TrayIcon;
class UnitPanel;

// What the main window shows, owned by TRB's composition root for the run.
struct MainState
{
    UnitPanel &unitPanel;
    MainPreferences &preferences;
    TrayIcon &tray;
};
