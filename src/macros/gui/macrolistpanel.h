#pragma once

#include "macros/macroplayer.h"

#include <QWidget>


class EventSounds;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class UserMessages;

// The macro-file half of the recorder window: the list of the program
// folder's macros (File1) with Test, Delete, Refresh and Editor, and the
// scroll bar that sets the pause of the test player.
class MacroListPanel final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinimumTestPause = 1;
    static constexpr int MaximumTestPause = 60;
    static constexpr int TestPauseLargeStep = 5;

    MacroListPanel(const PlayerContext &player, EventSounds &sounds, UserMessages &messages,
                   const QString &programFolder, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(MacroListPanel)

    // The editor button shows only while a file is at the editor's path.
    void setEditorPath(const QString &path);
    // Re-reads the macro list, keeping the selected name where it still exists.
    void refresh();
    QString selectedName() const;
    int testPause() const;
    // Labels by which the window is dragged.
    QList<QWidget *> dragHandles() const;

Q_SIGNALS:
    void editorRequested();

private:
    void build();
    void playSelected();
    void testSelected();
    // Says once that a play stopped short, and where; nothing for a play that completed.
    void tellFailure(const QString &path, const PlayOutcome &outcome);
    void deleteSelected();
    void testPauseChanged(int seconds);
    QString selectedPath() const;
    void clickSound();

    PlayerContext m_player;
    EventSounds &m_sounds;
    UserMessages &m_messages;
    QString m_programFolder;
    QListWidget *m_files = nullptr;
    QScrollBar *m_testPause = nullptr;
    QLabel *m_sleep = nullptr;
    QPushButton *m_editorButton = nullptr;
    QList<QWidget *> m_dragHandles;
};
