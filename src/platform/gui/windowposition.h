#pragma once

class QWidget;
class SettingsStore;
struct SettingKey;

// A window's position kept under two keys of the settings store, in twips.
// Every restored position lands on a screen the user can see.
namespace WindowPosition {

// A window whose position was never stored stays where it was put, on screen.
void restore(QWidget *window, const SettingsStore &settings, const SettingKey &left, const SettingKey &top);
// Where the keys are absent their default values place the window.
void restoreOrDefault(QWidget *window, const SettingsStore &settings, const SettingKey &left, const SettingKey &top);
void save(const QWidget *window, SettingsStore &settings, const SettingKey &left, const SettingKey &top);

// Moves a window whose title bar would be mostly off every screen onto the
// nearest screen's free area; a window the user can grab stays exactly where it is.
void keepOnScreen(QWidget *window);
// The same for every window shown now, as when the stored positions are forgotten.
void keepAllOnScreen();

} // namespace WindowPosition
