#pragma once

#include <QString>

class EventSounds;
class SettingsRowKeeper;

// The main window's preferences and where each is kept: the click sounds in
// the settings store, the rest in fields of the settings row. Every change is
// stored at once.
class MainPreferences final
{
public:
    MainPreferences(SettingsRowKeeper &row, EventSounds &sounds);

    bool soundsOn() const;
    void setSoundsOn(bool on);
    // An empty field means tooltips are shown.
    bool tooltipsOn() const;
    void setTooltipsOn(bool on);
    bool quickButtonShown() const;
    void setQuickButtonShown(bool on);
    bool delayButtonsShown() const;
    void setDelayButtonsShown(bool on);
    bool timersOn() const;
    void setTimersOn(bool on);
    bool groupsExpanded() const;
    void setGroupsExpanded(bool on);

    // Two characters: minimize on start, then minimize sends to tray; "1" is on.
    QString minimizeText() const;
    bool minimizeOnStart() const { return minimizeText().at(0) == u'1'; }
    bool minimizeSendsToTray() const { return minimizeText().at(1) == u'1'; }
    void setMinimizeOnStart(bool on);
    void setMinimizeSendsToTray(bool on);

private:
    void setMinimizeCharacter(int position, bool on);

    SettingsRowKeeper &m_row;
    EventSounds &m_sounds;
};
