/*
 * Wraps a MacroRecorder in the macro setup window: buttons call into the recorder, and its
 * recordingChanged, counterChanged and pauseRefused signals drive what the window shows. The Rec
 * button is checkable, but its state is rewritten from isRecording after each click and each
 * recording change, so it always matches the recorder. The lower half is a MacroListPanel sharing
 * the player, sounds, messages and program folder, re-read on each open and after each save. What
 * the window cannot do itself, showing or focusing the main window, resetting the recorder text,
 * turning the flash off, help and the editor, goes out as signals, and m_closing marks the
 * stretches in which the window itself ends recording.
 */
#include "macrorecorderwindow.h"

#include "macros/gui/macrolistpanel.h"
#include "macros/macrorecorder.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/windowdragger.h"
#include "platform/gui/windowposition.h"
#include "sounds/eventsounds.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Rec swaps between these captions; the & marks the Alt letter, so Alt+R records and Alt+C
// cancels.
const QString kRecCaption = QStringLiteral("&Rec");
const QString kCancelCaption = QStringLiteral("&Cancel");

} // namespace

MacroRecorderWindow::MacroRecorderWindow(MacroRecorder &recorder, const RecorderWindowServices &services,
                                         QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_recorder(recorder)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmMcrSetup"));
    setWindowTitle(QStringLiteral("   Setup Macros"));
    build();

    // Connected after build, because these slots use m_counter, m_rec and m_back.
    connect(&m_recorder, &MacroRecorder::recordingChanged, this, &MacroRecorderWindow::showRecording);
    connect(&m_recorder, &MacroRecorder::counterChanged, this, &MacroRecorderWindow::showCounter);
    connect(&m_recorder, &MacroRecorder::pauseRefused, this, &MacroRecorderWindow::refusePause);
    // Run once here so the button matches the recorder's state from the start and the window opens
    // at its stored place.
    showRecButton();
    restorePosition();
}

MacroRecorderWindow::~MacroRecorderWindow() = default;

QLabel *MacroRecorderWindow::addLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    // Every label made this way becomes a drag handle for the WindowDragger set up at the end of
    // build.
    m_dragHandles << label;
    return label;
}

void MacroRecorderWindow::build()
{
    m_rec = namedButton(this, "Check3", kRecCaption);
    m_rec->setCheckable(true);
    connect(m_rec, &QPushButton::clicked, this, &MacroRecorderWindow::recClicked);
    m_back = namedButton(this, "cmdBack", tr("&Back"), tr("Deletes the last recorded command"));
    connect(m_back, &QPushButton::clicked, this, &MacroRecorderWindow::back);
    m_backHint = addLabel("Label2", tr("   Use the back button to delete the last      command"));
    m_backHint->setWordWrap(true);
    // Back and its hint show only while recording; showRecording switches them.
    m_back->hide();
    m_backHint->hide();

    QLabel *howTo = addLabel("Label4", tr(" Press Rec and then press the command buttons on the main window to create "
                                          "macro.  When finished, press the Save button."));
    howTo->setWordWrap(true);
    QLabel *counterCaption = addLabel("lblNumOfCmdsLbl", tr("Number of Commands Recorded "));
    // Starts with the recorder's current counterText rather than a fixed number.
    m_counter = addLabel("lblNumOfCmds", m_recorder.counterText());

    QPushButton *startOverButton =
        namedButton(this, "cmdRemovegr", tr("Start &Over"), tr("Clear recorded commands and start over"));
    connect(startOverButton, &QPushButton::clicked, this, &MacroRecorderWindow::startOver);
    QPushButton *saveButton = namedButton(this, "cmdSavegr", tr("&Save"), tr("Save macro"));
    // The lambda drops save's result; only closeEvent uses it.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    QPushButton *exitButton = namedButton(this, "cmdQuitgr", tr("E&xit "), tr("Exit macro setup"));
    connect(exitButton, &QPushButton::clicked, this, &MacroRecorderWindow::exitClicked);
    QPushButton *help = namedButton(this, "cmdHelp", tr("&Help"));
    connect(help, &QPushButton::clicked, this, [this] {
        clickSound();
        Q_EMIT helpRequested(QStringLiteral("trbHelp.html#MacroMnu"));
    });

    m_list = new MacroListPanel(m_services.player, m_services.sounds, m_services.messages, m_services.programFolder,
                                this);
    // Set again in open, so an editor file that appears later is picked up on the next open.
    m_list->setEditorPath(m_services.editorPath);
    connect(m_list, &MacroListPanel::editorRequested, this, &MacroRecorderWindow::editorRequested);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_rec, 0, 0);
    grid->addWidget(m_back, 0, 1);
    grid->addWidget(m_backHint, 0, 2, 1, 2);
    grid->addWidget(howTo, 1, 0, 1, 4);
    grid->addWidget(counterCaption, 2, 0, 1, 2);
    grid->addWidget(m_counter, 2, 2, 1, 2);
    grid->addWidget(startOverButton, 3, 0);
    grid->addWidget(saveButton, 3, 1);
    grid->addWidget(exitButton, 3, 2);
    grid->addWidget(help, 3, 3);
    grid->addWidget(m_list, 4, 0, 1, 4);
    grid->setRowStretch(4, 1);

    auto *dragger = new WindowDragger(this);
    dragger->addHandles(m_dragHandles + m_list->dragHandles());
}

void MacroRecorderWindow::open()
{
    m_list->setEditorPath(m_services.editorPath);
    m_list->refresh();
    // A visible window stays where the user moved it; only a hidden one is put back at its stored
    // place.
    if (!isVisible())
        restorePosition();
    show();
    raise();
    activateWindow();
}

void MacroRecorderWindow::setAside()
{
    // Hiding instead of closing skips closeEvent's question and position save; m_closing keeps
    // showRecording from clicking or calling up the main window while recording ends, and the
    // recorded commands are kept.
    hide();
    m_closing = true;
    m_recorder.endRecordingKeepingCommands();
    m_closing = false;
}

void MacroRecorderWindow::recClicked(bool down)
{
    // The recorder decides what the toggle means; the lambda is how it asks before recorded
    // commands are discarded, returning true only for Yes.
    m_recorder.recButtonToggled(down, [this] {
        return m_services.messages.ask(this, tr("Discard Recorded Commands?"),
                                       tr("Are you sure you want to discard the recorded commands"),
                                       QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    });
    // Set from the recorder afterwards, whatever the click did to the button's checked state.
    showRecButton();
}

// The button follows the recording flag, so a save releases it as well.
void MacroRecorderWindow::showRecButton()
{
    const bool down = m_recorder.isRecording();
    m_rec->setChecked(down);
    m_rec->setText(down ? kCancelCaption : kRecCaption);
}

void MacroRecorderWindow::showRecording(bool on)
{
    if (!m_closing) {
        clickSound();
        Q_EMIT showMainWindowRequested();
    }
    showRecButton();
    QPalette palette = m_counter->palette();
    // Red while recording, black otherwise.
    palette.setColor(QPalette::WindowText, on ? Qt::red : Qt::black);
    m_counter->setPalette(palette);
    m_back->setVisible(on);
    m_backHint->setVisible(on);
    // Starting a recording only asks for the recorder text reset; ending one turns the flash off
    // and may bring this window forward.
    if (on) {
        Q_EMIT recorderTextResetRequested();
        return;
    }
    Q_EMIT flashOffRequested();
    // A hidden window, or one being set aside or closed, is not activated again.
    if (isVisible() && !m_closing)
        activateWindow();
}

void MacroRecorderWindow::showCounter(const QString &text)
{
    m_counter->setText(text);
    m_services.sounds.playIfEnabled(TrbSound::ItemGetsRecorded);
    // Back to this window after the pause question.
    if (m_recorder.isRecording() && isVisible())
        activateWindow();
}

void MacroRecorderWindow::refusePause(const QString &message)
{
    m_services.messages.inform(this, message);
}

void MacroRecorderWindow::back()
{
    clickSound();
    m_recorder.back();
}

void MacroRecorderWindow::startOver()
{
    m_recorder.startOver();
    Q_EMIT flashOffRequested();
}

bool MacroRecorderWindow::save()
{
    // Opens in the program folder; an empty path means the user cancelled, which counts as not
    // saved.
    const QString path = m_services.messages.chooseFileToSave(this, saveLook(), m_services.programFolder, {});
    bool saved = false;
    if (!path.isEmpty()) {
        QString error;
        saved = m_recorder.save(path, &error);
        if (!saved) {
            m_services.messages.inform(this, tr("The macro was not saved to %1\n%2\nThe recorded commands are kept.")
                                                 .arg(QDir::toNativeSeparators(path), error));
        }
    }
    // The flash goes off and the list is re-read whether or not a file was written.
    Q_EMIT flashOffRequested();
    m_list->refresh();
    return saved;
}

void MacroRecorderWindow::exitClicked()
{
    clickSound();
    // With a counter of zero there is nothing to lose and no question; otherwise anything but Ok
    // keeps the window open.
    if (m_recorder.counter() > 0
        && m_services.messages.ask(this, tr("Macro Not Saved !"), tr("Quit without saving?"),
                                   QMessageBox::Ok | QMessageBox::Cancel)
               != QMessageBox::Ok) {
        return;
    }
    Q_EMIT flashOffRequested();
    // startOver clears the commands and emits flashOffRequested a second time.
    startOver();
    m_recorder.setRecording(false);
    Q_EMIT focusMainWindowRequested();
    // close goes through closeEvent, which also stores the window's place.
    close();
}

// Escape while recording is the Cancel the Rec button shows.
void MacroRecorderWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape while recording counts; Shift+Escape, or Escape while not recording, goes
    // to QWidget's default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_recorder.isRecording())
        m_rec->click();
    else
        QWidget::keyPressEvent(event);
}

void MacroRecorderWindow::closeEvent(QCloseEvent *event)
{
    if (m_recorder.hasUnsavedCommands()) {
        // Yes closes without saving; No tries a save and closes only if it succeeds, so No
        // followed by a cancelled save dialog leaves the window open.
        const auto answer = m_services.messages.ask(
            this, tr("Macro Not Saved!"),
            tr("You have commands recorded in the Macro Recorder.\nDo you want to quit without saving?"),
            QMessageBox::Yes | QMessageBox::No);
        // A save that was cancelled or failed keeps the window and its commands.
        if (answer != QMessageBox::Yes && !save()) {
            event->ignore();
            return;
        }
    }
    // A closed window records nothing more and keeps nothing recorded.
    m_closing = true;
    // m_closing is set around both calls so the recordingChanged they may cause neither clicks nor
    // calls up the main window.
    m_recorder.startOver();
    m_recorder.setRecording(false);
    m_closing = false;
    // A hidden window stored its place when it was closed, or never had one.
    if (isVisible() && !isMinimized())
        savePosition();
    event->accept();
}

FileDialogLook MacroRecorderWindow::saveLook()
{
    return {QStringLiteral("dlgSave"), tr("Save Macro As"), {QStringLiteral("*.cro")}, QStringLiteral("cro")};
}

void MacroRecorderWindow::restorePosition()
{
    // Only the left and top are stored and restored, under McrMainLeft and McrMainTop; the size is
    // not.
    WindowPosition::restore(this, m_services.settings, SettingKeys::McrMainLeft, SettingKeys::McrMainTop);
}

void MacroRecorderWindow::savePosition()
{
    WindowPosition::save(this, m_services.settings, SettingKeys::McrMainLeft, SettingKeys::McrMainTop);
}

void MacroRecorderWindow::clickSound()
{
    m_services.sounds.playIfEnabled(TrbSound::ButtonClick);
}
