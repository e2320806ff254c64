#pragma once

#include "editor/editordocument.h"
#include "platform/gui/usermessages.h"

#include <QWidget>

#include <array>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey QuillmarkL{"Settings", "QuillmarkL", "1000"};
inline constexpr SettingKey QuillmarkT{"Settings", "QuillmarkT", "1000"};
} // namespace SettingKeys

class DesktopLauncher;
class EventSounds;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class SecondsDialog;
class SettingsStore;
class UserMessages;

// What the editor window uses for the whole run.
struct EditorServices
{
    EventSounds &sounds;
    SettingsStore &settings;
    UserMessages &messages;
    // Opens the help page and starts TRB.
    DesktopLauncher &desktop;
    QString programFolder;
};

// frmMain: Quillmark's one window. The macro files of a folder on the left,
// the macro in the editor as six parallel columns on the right, the edit
// boxes and buttons under them and a tips box across the bottom. The rules
// live in EditorDocument and the entry rules; this shows them.
class EditorWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WidthTwips = 7890;
    static constexpr int HeightTwips = 4860;

    explicit EditorWindow(const EditorServices &services, QWidget *parent = nullptr);
    ~EditorWindow() override;
    Q_DISABLE_COPY_MOVE(EditorWindow)

    EditorDocument &document() { return m_document; }
    int currentRow() const { return m_currentRow; }
    QString tips() const;
    // The report of the macro in the editor, as printed.
    QString buildReport();

    // The "Save Macro As" and "select a folder" dialogs.
    static FileDialogLook saveLook();
    static FileDialogLook folderLook();

Q_SIGNALS:
    void soundSetupRequested();
    void printRequested(const QString &report);
    void previewRequested(const QString &report);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Box { House, Unit, Action, Pause, ItemNumber, BoxCount };
    enum class SaveResult { Saved, Cancelled, Failed };

    void build();
    QWidget *buildFilePanel();
    QWidget *buildItemColumns();
    QWidget *buildEditArea();
    void buildMenu();
    void setTips(const QString &text);
    void boxFocused(Box box);
    void boxLeft(Box box);
    void boxReturn(Box box);
    void optionChosen(int option);
    void listClicked(int row);
    void listDoubleClicked(QListView *list);
    void lineUp();
    void sndToEdit();
    void addOrReplace();
    void deleteItem();
    void clearAll();
    void askSeconds();
    void refreshFiles();
    void fileClicked(const QString &name);
    void loadFile(const QString &name);
    void save();
    SaveResult saveAs();
    void selectFolder();
    void deleteMacro();
    void runInTrb();
    void startTrb(const QString &macroPath);
    void showLoadedName();
    void printReport();
    void previewReport();
    void popupMenu(const QPoint &globalPosition);
    void clickSound();
    void moveSound();
    int selectedRow() const;

    EditorServices m_services;
    EditorDocument m_document;
    int m_currentRow = 0;
    std::array<QLineEdit *, BoxCount> m_boxes{};
    std::array<QListView *, EditorItems::ColumnCount> m_lists{};
    QButtonGroup *m_options = nullptr;
    QListWidget *m_files = nullptr;
    QLabel *m_loadedLabel = nullptr;
    QLabel *m_runtime = nullptr;
    QLabel *m_tips = nullptr;
    QLabel *m_menuLabel = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_help = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_soundsOn = nullptr;
    SecondsDialog *m_secondsDialog = nullptr;
};
