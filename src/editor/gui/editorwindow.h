#pragma once

#include "editor/editordocument.h"

#include <QWidget>

#include <array>
#include <functional>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey QuillmarkL{"Settings", "QuillmarkL", "1000"};
inline constexpr SettingKey QuillmarkT{"Settings", "QuillmarkT", "1000"};
} // namespace SettingKeys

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
    QString programFolder;
};

// What the editor asks of the desktop and of its other windows; an empty
// hook falls back to the desktop's own dialog or action.
struct EditorHooks
{
    // The path to save the macro to, or empty when cancelled.
    std::function<QString(QWidget *parent, const QString &folder, const QString &name)> chooseSavePath;
    // Any file of the folder to list, or empty when cancelled.
    std::function<QString(QWidget *parent, const QString &folder)> chooseFolderFile;
    // Opens a file with the program the desktop associates with it.
    std::function<bool(const QString &path)> openDocument;
    // Starts the program on its own, leaving it running after Quillmark;
    // false with the system's reason in error when it cannot start.
    std::function<bool(const QString &program, const QStringList &arguments, QString *error)> startProgram;
    std::function<void()> showSoundSetup;
    std::function<void(const QString &report)> print;
    std::function<void(const QString &report)> preview;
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

    EditorWindow(const EditorServices &services, EditorHooks hooks = {}, QWidget *parent = nullptr);
    ~EditorWindow() override;
    Q_DISABLE_COPY_MOVE(EditorWindow)

    EditorDocument &document() { return m_document; }
    int currentRow() const { return m_currentRow; }
    QString tips() const;
    // The report of the macro in the editor, as printed.
    QString buildReport();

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
    EditorHooks m_hooks;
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
