/*
 * Lists the .cro files of the program folder and plays, tests or deletes the selected one. Play
 * and Test both build a path from the folder and the selected name and pass it to playMacro with a
 * different player variant, Test adding the scroll-bar pause in seconds; tellFailure turns a
 * failed outcome into one message. refresh rebuilds the list after each delete and on the Refresh
 * button, keeping the selection by name. The Editor button stays hidden until setEditorPath finds
 * a file at its path, and the collected labels are handed to the owning window as drag handles.
 */
#include "macrolistpanel.h"

#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/usermessages.h"
#include "sounds/eventsounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

MacroListPanel::MacroListPanel(const PlayerContext &player, EventSounds &sounds, UserMessages &messages,
                               const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
    , m_sounds(sounds)
    , m_messages(messages)
    , m_programFolder(programFolder)
{
    // build has to run first, because refresh fills m_files.
    build();
    refresh();
}

void MacroListPanel::build()
{
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setAccessibleName(tr("Macro files"));
    Tooltips::setTip(m_files, tr(" Double Click Macro to Run "));
    // A double click plays with the recorder-list variant; the Test button uses the test variant
    // instead.
    connect(m_files, &QListWidget::itemDoubleClicked, this, &MacroListPanel::playSelected);

    auto *hint = new QLabel(tr("Press Test to send Macro with quick pause between each command.            "), this);
    hint->setObjectName(QStringLiteral("Label5"));
    hint->setWordWrap(true);
    Tooltips::setTip(hint, tr(" Set the command pause time with the scroll bar below "));

    QPushButton *test =
        namedButton(this, "cmdCroSend", tr("&Test"), tr("Runs selected macro with the selected pause between each command"));
    connect(test, &QPushButton::clicked, this, &MacroListPanel::testSelected);

    m_testPause = new QScrollBar(Qt::Vertical, this);
    m_testPause->setObjectName(QStringLiteral("VScroll1"));
    // Focusable, so the arrow keys set the pause as the mouse does.
    m_testPause->setFocusPolicy(Qt::StrongFocus);
    m_testPause->setAccessibleName(tr("Test pause"));
    // Range 1 to 60 seconds: the arrow keys move it by 1, a page step by 5.
    m_testPause->setRange(MinimumTestPause, MaximumTestPause);
    m_testPause->setSingleStep(1);
    m_testPause->setPageStep(TestPauseLargeStep);
    m_testPause->setValue(MinimumTestPause);
    // Connected only after the starting value is set, so building plays no click.
    connect(m_testPause, &QScrollBar::valueChanged, this, &MacroListPanel::testPauseChanged);
    m_sleep = new QLabel(this);
    m_sleep->setObjectName(QStringLiteral("lblSleep"));
    auto *speed = new QLabel(tr("<-- Set test speed with scroll bar."), this);
    speed->setObjectName(QStringLiteral("Label3"));
    speed->setWordWrap(true);
    // Written by hand because the first value was set before valueChanged was connected; the pad
    // gives two digits, so 1 shows as "01 sec" and 60 as "60 sec".
    m_sleep->setText(QStringLiteral("%1 sec").arg(m_testPause->value(), 2, 10, QLatin1Char('0')));

    QPushButton *remove = namedButton(this, "Command1", tr("Delete"), tr("Delete selected macro"));
    connect(remove, &QPushButton::clicked, this, &MacroListPanel::deleteSelected);
    QPushButton *refreshButton = namedButton(this, "cmdRefresh", tr("Refresh"));
    connect(refreshButton, &QPushButton::clicked, this, [this] {
        clickSound();
        refresh();
    });
    m_editorButton = namedButton(this, "cmdEditor", tr("Editor"));
    // Hidden until setEditorPath finds an existing file.
    m_editorButton->hide();
    connect(m_editorButton, &QPushButton::clicked, this, [this] {
        clickSound();
        Q_EMIT editorRequested();
    });

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_files, 0, 0, 6, 1);
    grid->addWidget(hint, 0, 1, 1, 3);
    grid->addWidget(test, 1, 1);
    grid->addWidget(m_testPause, 1, 2, 2, 1);
    grid->addWidget(m_sleep, 1, 3);
    grid->addWidget(speed, 2, 3);
    grid->addWidget(remove, 3, 1);
    grid->addWidget(refreshButton, 4, 1);
    grid->addWidget(m_editorButton, 5, 1);
    grid->setColumnStretch(0, 1);
    // Returned by dragHandles so the window can be dragged by these three labels.
    m_dragHandles = {hint, m_sleep, speed};
}

void MacroListPanel::setEditorPath(const QString &path)
{
    // An empty path hides the button without a file lookup; a path to a missing file hides it too.
    m_editorButton->setVisible(!path.isEmpty() && QFileInfo::exists(path));
}

void MacroListPanel::refresh()
{
    // Taken before clear, which deletes the items the name is read from.
    const QString selected = selectedName();
    m_files->clear();
    const QDir folder(m_programFolder);
    // Name filters ignore case, so "X.CRO" is listed as well.
    m_files->addItems(folder.entryList({QStringLiteral("*.cro")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    const QList<QListWidgetItem *> again = m_files->findItems(selected, Qt::MatchExactly);
    // If the file is gone, or nothing was selected, the list is left with nothing selected.
    if (!selected.isEmpty() && !again.isEmpty())
        m_files->setCurrentItem(again.first());
}

QString MacroListPanel::selectedName() const
{
    const QListWidgetItem *item = m_files->currentItem();
    // A current item that is not selected counts as no selection and gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

int MacroListPanel::testPause() const
{
    return m_testPause->value();
}

QList<QWidget *> MacroListPanel::dragHandles() const
{
    return m_dragHandles;
}

QString MacroListPanel::selectedPath() const
{
    // With nothing selected this names the folder, which no player can read.
    return m_programFolder + QLatin1Char('/') + selectedName();
}

void MacroListPanel::playSelected()
{
    const QString path = selectedPath();
    tellFailure(path, playMacro(path, PlayerVariant::recorderList(), m_player));
}

void MacroListPanel::testSelected()
{
    if (!commandSoundOption(m_player))
        clickSound();
    const QString path = selectedPath();
    // The pause goes to the player as a double, for example 5.0 when the scroll bar shows "05
    // sec".
    tellFailure(path, playMacro(path, PlayerVariant::test(), m_player, double(testPause())));
}

void MacroListPanel::tellFailure(const QString &path, const PlayOutcome &outcome)
{
    if (!outcome.failed())
        return;
    // With nothing selected the path names the folder; say what the user can do about it.
    m_messages.inform(window(), selectedName().isEmpty() ? tr("Select a macro in the list first: nothing was played.")
                                                         : playFailureText(path, outcome));
}

void MacroListPanel::deleteSelected()
{
    clickSound();
    const QString name = selectedName();
    // With no selection nothing is asked, but the list is still re-read so it matches the folder.
    if (name.isEmpty()) {
        refresh();
        return;
    }
    const auto answer = m_messages.ask(window(), tr("Confirm Delete"),
                                       tr("Are you sure you want to delete the selected macro, (") + name + u')',
                                       QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        // In the program folder, whatever the working folder is.
        QFile::remove(QDir(m_programFolder).filePath(name));
        // Played only for a confirmed delete; Cancel plays no sound.
        m_sounds.playIfEnabled(TrbSound::ResizeWindow);
    }
    refresh();
}

void MacroListPanel::testPauseChanged(int seconds)
{
    clickSound();
    m_sleep->setText(QStringLiteral("%1 sec").arg(seconds, 2, 10, QLatin1Char('0')));
}

void MacroListPanel::clickSound()
{
    m_sounds.playIfEnabled(TrbSound::ButtonClick);
}
