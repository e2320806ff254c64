#pragma once

#include <QDialog>

#include <array>

class FileAssociation;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class SettingsStore;
class UserMessages;
class Waiter;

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

    explicit UninstallWindow(const Services &services, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(UninstallWindow)

    // The menu entry: opens with nothing chosen.
    void openFresh();

Q_SIGNALS:
    // The settings were deleted: TRB stores nothing more in this run.
    void settingsDeleted();
    // The recorders, port setup, timers and run-macro windows and the tray icon close.
    void closeProgramWindowsRequested();
    // TRB ends without writing its settings back.
    void endProgramRequested();

private:
    void build();
    void fullRemoval();
    void customRemoval();
    void uninstall();
    void resetDatabase();
    void resetPositions();
    void explain(const QString &text);

    Services m_services;
    QButtonGroup *m_options = nullptr;
    std::array<QCheckBox *, 3> m_items{};
    QLabel *m_explanation = nullptr;
    QPushButton *m_uninstall = nullptr;
};
