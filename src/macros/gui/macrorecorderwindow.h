#pragma once

#include "macros/macroplayer.h"

#include <QWidget>

#include <functional>
#include <memory>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey McrMainLeft{"Settings", "McrMainLeft", "500"};
inline constexpr SettingKey McrMainTop{"Settings", "McrMainTop", "500"};
} // namespace SettingKeys

class EventSounds;
class MacroListPanel;
class MacroRecorder;
class QFileDialog;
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
};

// What the recorder window does to the main window and beyond; an empty hook
// does nothing, except where a real default is named.
struct RecorderWindowHooks
{
    std::function<void()> showMainWindow;
    // Gives the main window the focus if it is visible.
    std::function<void()> focusMainWindow;
    std::function<void()> flashOff;
    // Sets the main window's published recorder text back to "0".
    std::function<void()> resetRecorderText;
    // The path to save to, or empty when cancelled; empty: the "Save Macro As" dialog.
    std::function<QString(QWidget *parent)> chooseSavePath;
    // Empty: quillmark beside this program, started detached in the program folder.
    QString editorPath;
    std::function<void()> startEditor;
    // Opens the help page at an address such as "trbHelp.html#MacroMnu".
    std::function<void(const QString &)> openHelp;
};

// frmMcrSetup: records the commands sent from the main window's unit panel
// as a macro and lists, tests, plays and deletes the macros of the program
// folder. The recording rules live in MacroRecorder; this shows them.
class MacroRecorderWindow final : public QWidget
{
    Q_OBJECT

public:
    MacroRecorderWindow(MacroRecorder &recorder, const RecorderWindowServices &services,
                        RecorderWindowHooks hooks = {}, QWidget *parent = nullptr);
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

    // The "Save Macro As" dialog, set up but not shown.
    static std::unique_ptr<QFileDialog> makeSaveDialog(QWidget *parent, const QString &programFolder);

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
    static void call(const std::function<void()> &hook);

    MacroRecorder &m_recorder;
    RecorderWindowServices m_services;
    RecorderWindowHooks m_hooks;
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
