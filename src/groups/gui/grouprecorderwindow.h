#pragma once

#include <QWidget>

#include <array>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey GrpMainLeft{"Settings", "GrpMainLeft", "500"};
inline constexpr SettingKey GrpMainTop{"Settings", "GrpMainTop", "500"};
} // namespace SettingKeys

class EventSounds;
class GroupRecorder;
class MainPreferences;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsRowKeeper;
class SettingsStore;
class UserMessages;

// What the group recorder window uses of the rest of TRB for the whole run.
struct GroupRecorderServices
{
    GroupRecorder &recorder;
    EventSounds &sounds;
    SettingsStore &settings;
    UserMessages &messages;
    // Keeps the group names.
    SettingsRowKeeper &row;
    // Whether tooltips are on.
    const MainPreferences &preferences;
    QString programFolder;
};

// frmGrpSave: records the unit On commands pressed on the main window as one
// of the six groups, and names the groups. The recording rules live in
// GroupRecorder; this shows them and saves.
class GroupRecorderWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit GroupRecorderWindow(const GroupRecorderServices &services, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(GroupRecorderWindow)

    // "Setup Groups": shows the window with recording on.
    void open();

Q_SIGNALS:
    // The main window shows and its focus sink takes the focus.
    void showMainWindowRequested();
    void focusMainWindowRequested();
    // The main window's group command text, and its recorder command text, empty.
    void groupCommandTextClearRequested();
    void recorderCommandTextClearRequested();
    // The macro recorder hides and ends its recording, keeping what it recorded.
    void macroRecorderAsideRequested();
    // Off: a visible macro recorder window stops taking input, both recorders
    // would take the same presses; on: it takes it again.
    void macroRecorderEnableRequested(bool on);
    // A help page at an address such as "trbHelp.html#RecordGroup".
    void helpRequested(const QString &page);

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
    void setGroupName(int index);
    void clickSound();

    GroupRecorderServices m_services;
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
