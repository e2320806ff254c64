#pragma once

#include "sounds/soundsetup.h"

#include <QDialog>

#include <memory>

class EventSounds;
class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class UserMessages;

// frmPrefSetup, "Sounds": assigns, tries, silences and restores the sound
// file of each event of one program. Shown paths come into force only through
// Apply or Restore; Cancel, Esc and the close box drop the rest.
class SoundSetupWindow final : public QDialog
{
    Q_OBJECT

public:
    // The two programs' windows differ in size, in the name of the None
    // button and in when they click, reread and sound on closing.
    enum class Program { Trb, Quillmark };

    SoundSetupWindow(Program program, EventSounds &sounds, UserMessages &messages, QWidget *parent = nullptr);
    ~SoundSetupWindow() override;
    Q_DISABLE_COPY_MOVE(SoundSetupWindow)

    // The menu entry: opens on the paths in force, or raises the open window.
    void openFromMenu();

    // Browse's open dialog for an event, set up but not shown.
    static std::unique_ptr<QFileDialog> makeBrowseDialog(QWidget *parent, const QString &eventCaption,
                                                         const QString &folder);

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void select(int event);
    void showShownPath(int event);
    void showChangedFlag(bool changed);
    void browse();
    void restore();
    void applyOrClose();
    void playClick();
    int selected() const;
    int resizeSound() const;
    bool isTrb() const { return m_program == Program::Trb; }

    Program m_program;
    EventSounds &m_sounds;
    UserMessages &m_messages;
    SoundSetup m_setup;
    QListWidget *m_list = nullptr;
    QLabel *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_none = nullptr;
    QPushButton *m_applyOrClose = nullptr;
};
