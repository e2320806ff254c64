#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey GrpMainLeft{"Settings", "GrpMainLeft", "500"};
inline constexpr SettingKey GrpMainTop{"Settings", "GrpMainTop", "500"};
} // namespace SettingKeys

class EventSounds;
class GroupRecorder;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;
class UserMessages;

// What the group recorder window uses of the rest of TRB for the whole run.
struct GroupRecorderServices
{
    GroupRecorder &recorder;
    EventSounds &sounds;
    SettingsStore &settings;
    UserMessages &messages;
    QString programFolder;
};

// What the window does to the main window and the macro recorder; an empty
// hook does nothing.
struct GroupRecorderHooks
{
    // Shows the main window and moves its focus to the focus sink.
    std::function<void()> showMainWindow;
    std::function<void()> focusMainWindow;
    // Empties the main window's group command text, and its recorder command text.
    std::function<void()> clearGroupCommandText;
    std::function<void()> clearRecorderCommandText;
    // Hides the macro recorder and ends its recording, keeping what it recorded.
    std::function<void()> setMacroRecorderAside;
    // Off: a visible macro recorder window stops taking input; on: it takes it again.
    std::function<void(bool)> enableMacroRecorder;
    std::function<QString(int)> groupName;
    std::function<void(int, const QString &)> setGroupName;
    std::function<bool()> tooltipsOn;
    // Opens the help page at an address such as "trbHelp.html#RecordGroup".
    std::function<void(const QString &)> openHelp;
};

// frmGrpSave: records the unit On commands pressed on the main window as one
// of the six groups, and names the groups. The recording rules live in
// GroupRecorder; this shows them and saves.
class GroupRecorderWindow final : public QWidget
{
    Q_OBJECT

public:
    GroupRecorderWindow(const GroupRecorderServices &services, GroupRecorderHooks hooks, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(GroupRecorderWindow)

    // "Setup Groups": shows the window with recording on.
    void open();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void selectGroup(int index);
    void showRecording(bool on);
    void showCounter(int count);
    void saveGroup();
    void updateLabel();
    void startOver();
    void exitClicked();
    void clickSound();
    static void call(const std::function<void()> &hook);

    GroupRecorderServices m_services;
    GroupRecorderHooks m_hooks;
    std::array<QRadioButton *, 6> m_groups{};
    QLineEdit *m_name = nullptr;
    QPushButton *m_rec = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_counter = nullptr;
    int m_selected = 0;
    bool m_loaded = false;
    // Set while the window closes: recording stops without a sound.
    bool m_closing = false;
};
