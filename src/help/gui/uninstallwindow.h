#pragma once

#include <QDialog>

#include <array>
#include <functional>

class FileAssociation;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class SettingsStore;
class UserMessages;
class Waiter;

// What removing the program does to the rest of TRB.
struct UninstallHooks
{
    // Closes the recorders, port setup, timers and run-macro windows and the tray icon.
    std::function<void()> closeProgramWindows;
    // Ends TRB without writing its settings back.
    std::function<void()> endProgram;
    // The settings were deleted: TRB stores nothing more in this run.
    std::function<void()> settingsDeleted;
};

// frmUnst, "Remove Torlund": deletes TRB's settings and file association,
// the user's macro, timer and group files, and takes TRB off the desktop;
// and resets the database location or the window positions.
class UninstallWindow final : public QDialog
{
    Q_OBJECT

public:
    struct Services
    {
        SettingsStore &settings;
        FileAssociation &association;
        UserMessages &messages;
        Waiter &waiter;
        QString programFolder;
    };

    UninstallWindow(const Services &services, UninstallHooks hooks, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(UninstallWindow)

    // The menu entry: opens with nothing chosen.
    void openFresh();

private:
    void build();
    void fullRemoval();
    void customRemoval();
    void uninstall();
    void resetDatabase();
    void resetPositions();
    void explain(const QString &text);

    Services m_services;
    UninstallHooks m_hooks;
    QButtonGroup *m_options = nullptr;
    std::array<QCheckBox *, 3> m_items{};
    QLabel *m_explanation = nullptr;
    QPushButton *m_uninstall = nullptr;
};
