/*
 * Shows the group recorder and saves what it records as one of six numbered group files. The
 * window drives the GroupRecorder held in its services: buttons call setRecording, clear and
 * resetCounter, and the recorder's recordingChanged and counterChanged signals come back to
 * showRecording and showCounter, which repaint the Rec button and the counter and play sounds.
 * Other windows are reached only through signals, such as clearing the main window's command texts
 * or setting the macro recorder aside. open loads the position and the first group once per
 * showing, and closeEvent stops recording, stores the position and clears m_loaded so the next
 * open loads again.
 */
#include "grouprecorderwindow.h"

#include "groups/grouprecorder.h"
#include "groups/groupsender.h"
#include "panel/mainpreferences.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/windowposition.h"
#include "sounds/eventsounds.h"
#include "store/settingsrowkeeper.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Longest description the name box accepts; its tooltip states the same 30 characters.
constexpr int kNameLength = 30;

// Changes one colour role on a copy of the widget's palette and sets the copy back, so the other
// roles keep their values.
void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

GroupRecorderWindow::GroupRecorderWindow(const GroupRecorderServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmGrpSave"));
    setWindowTitle(tr("Setup Groups"));
    build();
    connect(&m_services.recorder, &GroupRecorder::recordingChanged, this, &GroupRecorderWindow::showRecording);
    connect(&m_services.recorder, &GroupRecorder::counterChanged, this, &GroupRecorderWindow::showCounter);
}

void GroupRecorderWindow::build()
{
    auto *grid = new QGridLayout(this);
    auto *selectLabel = new QLabel(tr("Select Number to Save Group As"), this);
    grid->addWidget(selectLabel, 0, 0);
    auto *groupColumn = new QVBoxLayout;
    // One radio button per slot of m_groups, six in all; captions count from 1 while the index and
    // object name count from 0, so "Group #1" is index 0.
    for (int index = 0; index < int(m_groups.size()); ++index) {
        m_groups[index] = new QRadioButton(tr("Group #%1").arg(index + 1), this);
        m_groups[index]->setObjectName(QStringLiteral("optGrSelect(%1)").arg(index));
        // The captured index lets each button select its own group and load that group's stored
        // name into the box.
        connect(m_groups[index], &QRadioButton::clicked, this, [this, index] { selectGroup(index); });
        groupColumn->addWidget(m_groups[index]);
    }
    grid->addLayout(groupColumn, 1, 0, 4, 1);

    grid->addWidget(new QLabel(tr("Enter Description For Group"), this), 0, 1, 1, 2);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtGrName"));
    m_name->setAccessibleName(tr("Group description"));
    m_name->setMaxLength(kNameLength);
    Tooltips::setTip(m_name, tr("Enter group description here (30 characters max)."));
    // The filter selects the whole name on focus or double click; see eventFilter.
    m_name->installEventFilter(this);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Current number of commands to add to group:"), this), 2, 1);
    m_counter = new QLabel(QStringLiteral("0"), this);
    m_counter->setObjectName(QStringLiteral("lblGrpCounter"));
    QFont bold = m_counter->font();
    bold.setBold(true);
    m_counter->setFont(bold);
    grid->addWidget(m_counter, 2, 2);

    m_rec = namedButton(this, "chkRec", tr("Rec."), tr("Start Recording"));
    m_rec->setCheckable(true);
    setTextColour(m_rec, QPalette::ButtonText, Qt::red);
    m_save = namedButton(this, "cmdSaveGr", tr("&Save Group"),
                         tr("Save recorded commands and label to selected group number"));
    // Save stays off until recording is on; showRecording and startOver switch it on.
    m_save->setEnabled(false);
    auto *startOverButton = namedButton(this, "cmdStartOver", tr("Start &Over"), tr("Clear recorded commands"));
    auto *labelOnly = namedButton(this, "cmdLabelOnly", tr("Update &Label"),
                                  tr("Update group label without changing commands"));
    auto *exitButton = namedButton(this, "cmdExit", tr("E&xit"), tr("Exit this window"));
    auto *help = namedButton(this, "cmdHelp", tr("&Help"));
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_rec, 0, 0);
    buttons->addWidget(m_save, 0, 1);
    buttons->addWidget(startOverButton, 1, 0);
    buttons->addWidget(labelOnly, 1, 1);
    buttons->addWidget(exitButton, 2, 0);
    buttons->addWidget(help, 2, 1);
    grid->addLayout(buttons, 3, 1, 2, 2);

    // The button only asks the recorder; its checked state and caption are set in showRecording,
    // which is connected to recordingChanged.
    connect(m_rec, &QPushButton::clicked, this, [this](bool down) { m_services.recorder.setRecording(down); });
    connect(m_save, &QPushButton::clicked, this, &GroupRecorderWindow::saveGroup);
    connect(startOverButton, &QPushButton::clicked, this, &GroupRecorderWindow::startOver);
    connect(labelOnly, &QPushButton::clicked, this, &GroupRecorderWindow::updateLabel);
    connect(exitButton, &QPushButton::clicked, this, &GroupRecorderWindow::exitClicked);
    const auto openHelp = [this] { Q_EMIT helpRequested(QStringLiteral("trbHelp.html#RecordGroup")); };
    connect(help, &QPushButton::clicked, this, openHelp);
    // Escape opens the group help page, as Help does, rather than closing the window.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, openHelp);
}

// The main window is shown, its texts cleared and the macro recorder set aside before recording
// starts, so the two recorders never take the same presses.
void GroupRecorderWindow::open()
{
    clickSound();
    Q_EMIT showMainWindowRequested();
    Q_EMIT recorderCommandTextClearRequested();
    Q_EMIT macroRecorderAsideRequested();
    // Position and first group are restored only on the first open after a close, so opening again
    // while shown keeps the selected group and its name.
    if (!m_loaded)
        load();
    // Recording is turned on before clear, so the window opens ready to take presses with an empty
    // list.
    m_services.recorder.setRecording(true);
    m_services.recorder.clear();
    Q_EMIT groupCommandTextClearRequested();
    show();
    // The hint box appears only when the tooltip preference is on, after the window is shown so it
    // has a visible parent.
    if (m_services.preferences.tooltipsOn()) {
        m_services.messages.ask(this, tr("Groups"),
                                tr("Press the 'ON' button for each device to add to the Group.  Then use the "
                                   "'Setup Groups' window to finish"),
                                QMessageBox::Ok);
    }
    raise();
    activateWindow();
}

void GroupRecorderWindow::load()
{
    // Set first, so a later open before a close skips the restore.
    m_loaded = true;
    WindowPosition::restore(this, m_services.settings, SettingKeys::GrpMainLeft, SettingKeys::GrpMainTop);
    // Index 0 is "Group #1"; its stored name fills the box.
    selectGroup(0);
    Q_EMIT groupCommandTextClearRequested();
}

void GroupRecorderWindow::selectGroup(int index)
{
    m_selected = index;
    m_groups[index]->setChecked(true);
    // Replaces any unsaved text in the box with the name stored in the settings row for this
    // index.
    m_name->setText(m_services.row.row().grpName.at(index));
}

void GroupRecorderWindow::showRecording(bool on)
{
    m_rec->setChecked(on);
    m_rec->setText(on ? tr("Cancel Rec") : tr("&Rec."));
    Tooltips::setTip(m_rec, on ? tr("Cancel Recording") : tr("Start Recording"));
    // The counter is red while recording and black otherwise.
    setTextColour(m_counter, QPalette::WindowText, on ? Qt::red : Qt::black);
    m_save->setEnabled(on);
    // The macro recorder is disabled while this one records and enabled again when it stops.
    Q_EMIT macroRecorderEnableRequested(!on);
    if (on) {
        // Turning on clicks only with nothing recorded yet; turning off clicks unless a close is
        // under way, which m_closing marks.
        if (m_services.recorder.counter() == 0)
            clickSound();
        Q_EMIT groupCommandTextClearRequested();
    } else if (!m_closing) {
        clickSound();
    }
}

void GroupRecorderWindow::showCounter(int count)
{
    m_counter->setText(QString::number(count));
    // Each new count plays the recorded sound, except while the window closes.
    if (!m_closing)
        m_services.sounds.playIfEnabled(TrbSound::ItemGetsRecorded);
}

void GroupRecorderWindow::saveGroup()
{
    clickSound();
    // An empty name is replaced by whatever the prompt returns, and that text is later stored as
    // the group's name.
    if (m_name->text().isEmpty()) {
        m_name->setText(m_services.messages.askText(
            this, tr("Name Group"),
            tr("Please name your Group.  Name should be a short description to identify what the group "
               "contains.")));
    }
    const int index = m_selected;
    // An existing file for this index needs confirmation; any answer but Ok returns with
    // recording, the counter and the name unchanged.
    if (QFileInfo::exists(Groups::filePath(m_services.programFolder, index))
        && m_services.messages.ask(this, tr("Group %1 Already Exists!").arg(index + 1),
                                   tr("OK to overwrite existing group?"), QMessageBox::Ok | QMessageBox::Cancel)
               != QMessageBox::Ok) {
        return;
    }
    QString error;
    if (!Groups::write(m_services.programFolder, index, m_services.recorder.entries(), &error)) {
        // Nothing changes, so the user can free the space or the folder and save again.
        m_services.messages.inform(this, tr("Group %1 could not be saved.\n%2").arg(index + 1).arg(error));
        return;
    }
    // Only after the file is written are the name stored, recording stopped, Save disabled and the
    // counter reset.
    setGroupName(index);
    m_services.recorder.setRecording(false);
    m_save->setEnabled(false);
    m_services.recorder.resetCounter();
}

void GroupRecorderWindow::updateLabel()
{
    // Stores the box's text as the selected group's name without touching its file, then stops
    // recording.
    clickSound();
    setGroupName(m_selected);
    m_services.recorder.setRecording(false);
}

void GroupRecorderWindow::startOver()
{
    GroupRecorder &recorder = m_services.recorder;
    // The click plays only when recording is already on with nothing recorded yet.
    if (recorder.counter() == 0 && recorder.recording())
        clickSound();
    Q_EMIT groupCommandTextClearRequested();
    Q_EMIT recorderCommandTextClearRequested();
    // Cleared first, then recording starts again, and Save is enabled even before a press is
    // recorded.
    recorder.clear();
    recorder.setRecording(true);
    m_save->setEnabled(true);
}

void GroupRecorderWindow::exitClicked()
{
    clickSound();
    m_services.recorder.setRecording(false);
    Q_EMIT focusMainWindowRequested();
    // close() runs closeEvent, which stores the position and clears m_loaded.
    close();
}

void GroupRecorderWindow::closeEvent(QCloseEvent *event)
{
    // A closed recorder records nothing more: the macro recorder and the
    // unit On sounds are given back.
    m_closing = true;
    // The flag covers only this call, so it silences showRecording only when recordingChanged is
    // handled during setRecording.
    m_services.recorder.setRecording(false);
    m_closing = false;
    // A minimised window keeps the position stored before.
    if (!isMinimized())
        WindowPosition::save(this, m_services.settings, SettingKeys::GrpMainLeft, SettingKeys::GrpMainTop);
    // The next open restores the position and selects group 1 again.
    m_loaded = false;
    event->accept();
}

bool GroupRecorderWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the name box is handled; selectAll is queued so it runs after the press that gave the
    // focus has placed the cursor, which would otherwise undo the selection.
    if (watched == m_name && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonDblClick)) {
        // After the press that gave the focus has placed the cursor.
        QTimer::singleShot(0, m_name, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

// Stored in the settings row; the main window's label follows.
void GroupRecorderWindow::setGroupName(int index)
{
    const QString name = m_name->text();
    // Only the one name at this index is changed in the row.
    m_services.row.change([index, &name](SettingsRow &row) { row.grpName.at(index) = name; });
}

void GroupRecorderWindow::clickSound()
{
    m_services.sounds.playIfEnabled(TrbSound::ButtonClick);
}
