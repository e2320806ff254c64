#pragma once

#include "macros/macroplayer.h"
#include "platform/gui/usermessages.h"

#include <QWidget>

#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey McrMainLeft{"Settings", "McrMainLeft", "500"};
inline constexpr SettingKey McrMainTop{"Settings", "McrMainTop", "500"};
} // namespace SettingKeys

class EventSounds;
class MacroListPanel;
class MacroRecorder;
class QLabel;
class QPushButton;
class SettingsStore;
class UserMessages;

// What the recorder window uses of the rest of TRB for the whole run.
struct RecorderWindowServices
{
    PlayerContext player;
    EventSounds &sounds;
    SettingsStore &settings;
    UserMessages &messages;
    QString programFolder;
    // The macro editor; the Editor button shows while a file is there.
    QString editorPath;
};

// frmMcrSetup: records the commands sent from the main window's unit panel
// as a macro and lists, tests, plays and deletes the macros of the program
// folder. The recording rules live in MacroRecorder; this shows them.
class MacroRecorderWindow final : public QWidget
{
    Q_OBJECT

public:
    MacroRecorderWindow(MacroRecorder &recorder, const RecorderWindowServices &services, QWidget *parent = nullptr);
    ~MacroRecorderWindow() override;
    Q_DISABLE_COPY_MOVE(MacroRecorderWindow)

    // The "Setup Macros" button and menu entry: re-reads the macro list,
    // restores the stored position and shows the window.
    void open();
    // The group recorder takes the presses: hides the window and ends
    // recording quietly, keeping what was recorded for Save or the question
    // when the window closes.
    void setAside();
    // Save: asks for a path and writes the recorded lines; true when written.
    bool save();

    // The "Save Macro As" dialog.
    static FileDialogLook saveLook();

Q_SIGNALS:
    void showMainWindowRequested();
    // The main window takes the focus if it is visible.
    void focusMainWindowRequested();
    void flashOffRequested();
    // The main window's published recorder text goes back to "0".
    void recorderTextResetRequested();
    void editorRequested();
    // A help page at an address such as "trbHelp.html#MacroMnu".
    void helpRequested(const QString &page);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    QLabel *addLabel(const char *name, const QString &text);
    void recClicked(bool down);
    void showRecording(bool on);
    void showCounter(const QString &text);
    void showRecButton();
    void back();
    void startOver();
    void exitClicked();
    void refusePause(const QString &message);
    void restorePosition();
    void savePosition();
    void clickSound();

    MacroRecorder &m_recorder;
    RecorderWindowServices m_services;
    MacroListPanel *m_list = nullptr;
    QPushButton *m_rec = nullptr;
    QPushButton *m_back = nullptr;
    QLabel *m_backHint = nullptr;
    QLabel *m_counter = nullptr;
    QList<QWidget *> m_dragHandles;
    // Set while the window closes or is set aside: the recorder stops without
    // sound or showing the main window.
    bool m_closing = false;
};
