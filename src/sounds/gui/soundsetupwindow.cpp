/*
 * Builds and runs the non-modal sound window over a SoundSetup, which holds each event's shown
 * path and the changed flag. The list's selection drives the path label and enables Browse, Play
 * and None. Browse, None and Restore change shown paths through SoundSetup, whose signals refresh
 * the label and switch the Apply/Close button's text. Apply stores the paths through EventSounds.
 * Cancel, Esc and the close box leave edits unapplied, and openFromMenu drops them on the next
 * opening. isTrb checks decide when each of the two programs plays its click and resize sounds.
 */
#include "soundsetupwindow.h"

#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"
#include "sounds/eventsounds.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kWaveFiles = QStringLiteral("Sound Files (*.wav)");

} // namespace

// The window hints give a title bar with minimize and close buttons but no maximize button.
SoundSetupWindow::SoundSetupWindow(Program program, EventSounds &sounds, UserMessages &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_program(program)
    , m_sounds(sounds)
    , m_messages(messages)
    , m_setup(sounds)
{
    setObjectName(QStringLiteral("frmPrefSetup"));
    setWindowTitle(tr("Sounds"));
    setModal(false);
    build();

    // These are connected only after build, because both slots write to widgets that build
    // creates.
    connect(&m_setup, &SoundSetup::shownPathChanged, this, &SoundSetupWindow::showShownPath);
    connect(&m_setup, &SoundSetup::changedFlagChanged, this, &SoundSetupWindow::showChangedFlag);
    // Quillmark only: finished fires on accept and reject alike, so Close, Cancel, Esc and the
    // close box all play the resize sound while the master switch is on.
    if (!isTrb())
        connect(this, &QDialog::finished, this, [this] { m_sounds.playIfEnabled(resizeSound()); });
    // The window starts with Close on the button and no row selected, so Browse, Play and None are
    // disabled and the label is empty.
    showChangedFlag(false);
    select(-1);
}

SoundSetupWindow::~SoundSetupWindow() = default;

void SoundSetupWindow::build()
{
    auto *frame = new QGroupBox(tr("Sound Events"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(tr("Sound events"));
    // Captions are added in table order, so a row number equals its event index, which selected()
    // relies on.
    for (int event = 0; event < m_setup.eventCount(); ++event)
        m_list->addItem(m_setup.caption(event));
    // Every event in view without scrolling.
    m_list->setMinimumHeight(m_list->sizeHintForRow(0) * m_list->count() + 2 * m_list->frameWidth());
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_list);

    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("lblSnd"));
    m_path->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A long path is cut off rather than widening the fixed window.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_browse = namedButton(this, "Command1", tr("&Browse"), tr(" Select a new sound"));
    m_play = namedButton(this, "Command2", tr("&Play"), tr(" Play selected sound"));
    // Only this button's object name differs between the two programs.
    m_none = namedButton(this, isTrb() ? "Command5" : "cmdNone", tr("&None"), tr("Remove sound from event"));
    QPushButton *restoreButton = namedButton(this, "Command3", tr("&Restore"), tr("Restore all sounds to default"));
    // The text is left empty here; the constructor's showChangedFlag(false) sets it to Close.
    m_applyOrClose = namedButton(this, "Command4", QString());
    QPushButton *cancel = namedButton(this, "cmdCancel", tr("Cancel"), tr(" Close "));

    // The list frame spans rows 0 to 3 beside the four buttons, the path label runs full width
    // below them, and Apply/Close and Cancel sit right-aligned on the last row.
    auto *grid = new QGridLayout(this);
    grid->addWidget(frame, 0, 0, 4, 1);
    grid->addWidget(m_browse, 0, 1);
    grid->addWidget(m_play, 1, 1);
    grid->addWidget(m_none, 2, 1);
    grid->addWidget(restoreButton, 3, 1);
    grid->addWidget(m_path, 4, 0, 1, 2);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(m_applyOrClose);
    closing->addWidget(cancel);
    grid->addLayout(closing, 5, 0, 1, 2);

    // Enter presses nothing here; only Esc has a meaning (Cancel).
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    connect(m_list, &QListWidget::currentRowChanged, this, &SoundSetupWindow::select);
    // A click acts on release, as Browse should.
    connect(m_browse, &QPushButton::clicked, this, &SoundSetupWindow::browse);
    // Play tries the shown path, applied or not; playFile skips "none" and files that do not
    // exist.
    connect(m_play, &QPushButton::clicked, this, [this] { m_sounds.playFile(m_setup.shownPath(selected())); });
    // None changes only the shown path; the event goes silent after Apply.
    connect(m_none, &QPushButton::clicked, this, [this] { m_setup.silence(selected()); });
    connect(restoreButton, &QPushButton::clicked, this, &SoundSetupWindow::restore);
    connect(m_applyOrClose, &QPushButton::clicked, this, &SoundSetupWindow::applyOrClose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The designed size is in twips (4800 twips is 3⅓ inches) and is converted at the screen's
    // logical DPI; where the layout's size hint is larger, the hint wins.
    const QSize designed = isTrb() ? QSize(4800, 2145) : QSize(4785, 1980);
    setFixedSize(sizeHint().expandedTo(
        QSize(Twips::toPixels(designed.width(), logicalDpiX()), Twips::toPixels(designed.height(), logicalDpiY()))));
}

void SoundSetupWindow::openFromMenu()
{
    // A visible window, minimized included, keeps its unapplied edits and selection; only a hidden
    // window is reset. Quillmark first rereads the stored files, so reset shows those.
    if (!isVisible()) {
        if (!isTrb())
            m_sounds.loadPaths();
        m_setup.reset();
        // Clearing the row signals only if a row was selected, so select(-1) refreshes the label
        // and buttons in either case.
        m_list->setCurrentRow(-1);
        select(-1);
    }
    // showNormal also restores a minimized window, and changeEvent answers that with the resize
    // sound.
    showNormal();
    raise();
    activateWindow();
}

std::unique_ptr<QFileDialog> SoundSetupWindow::makeBrowseDialog(QWidget *parent, const QString &eventCaption,
                                                                const QString &folder)
{
    auto dialog = std::make_unique<QFileDialog>(parent, tr("Sound Event - ") + eventCaption, folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Only one existing file can be accepted.
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Any file may be chosen; wave files are offered first.
    dialog->setNameFilters({tr("All Files (*)"), kWaveFiles});
    dialog->selectNameFilter(kWaveFiles);
    dialog->selectFile(QStringLiteral("*.wav"));
    return dialog;
}

void SoundSetupWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Minimizing and restoring play the resize sound while the master switch is on. A state change
    // of a hidden, unminimized window stays silent.
    if (event->type() == QEvent::WindowStateChange && (isVisible() || isMinimized()))
        m_sounds.playIfEnabled(resizeSound());
}

void SoundSetupWindow::select(int event)
{
    // -1 means no row. This is also the currentRowChanged slot, which passes -1 when the current
    // row is cleared.
    const bool chosen = event >= 0;
    m_path->setText(m_setup.shownPath(event));
    m_browse->setEnabled(chosen);
    m_play->setEnabled(chosen);
    m_none->setEnabled(chosen);
}

void SoundSetupWindow::showShownPath(int event)
{
    // SoundSetup reports every changed event, for example each one during restoreDefaults, but the
    // label shows only the selected event.
    if (event == selected())
        m_path->setText(m_setup.shownPath(event));
}

void SoundSetupWindow::showChangedFlag(bool changed)
{
    // Apply shows while edits are unapplied and Close otherwise, matching what applyOrClose does
    // on a press.
    m_applyOrClose->setText(changed ? tr("&Apply") : tr("&Close"));
    Tooltips::setTip(m_applyOrClose, changed ? tr(" Apply Changes ") : tr(" Close "));
}

void SoundSetupWindow::browse()
{
    const int event = selected();
    // TRB clicks before the file dialog opens; Quillmark clicks after it closes, whether or not a
    // file was chosen.
    if (isTrb())
        playClick();
    // The dialog opens in the folder of the event's default file.
    const QString programFolder = QFileInfo(m_sounds.defaultPath(event)).path();
    const std::unique_ptr<QFileDialog> dialog = makeBrowseDialog(this, m_setup.caption(event), programFolder);
    // An accepted dialog with no selected file counts as nothing chosen.
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    if (!isTrb())
        playClick();
    if (chosen)
        m_setup.setShownPath(event, dialog->selectedFiles().constFirst());
}

void SoundSetupWindow::restore()
{
    const QMessageBox::StandardButton answer =
        m_messages.ask(this, tr("Restore Default?"),
                       tr("Are you sure you want to restore All of the sound file to the default?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default. Declining clicks only in Quillmark; agreeing clicks only in TRB, before
    // the restore.
    if (answer != QMessageBox::Yes) {
        if (!isTrb())
            playClick();
        return;
    }
    if (isTrb())
        playClick();
    // restoreDefaults applies and stores at once, so Cancel cannot undo a restore.
    m_setup.restoreDefaults();
}

void SoundSetupWindow::applyOrClose()
{
    // This TRB click respects the master switch, unlike playClick.
    if (isTrb())
        m_sounds.playIfEnabled(TrbSound::ButtonClick);
    // Apply keeps the window open. Only the Close face accepts, which in Quillmark also plays the
    // resize sound through finished.
    if (m_setup.isChanged())
        m_setup.apply();
    else
        accept();
}

// The click of Browse and Restore sounds whatever the master switch says.
void SoundSetupWindow::playClick()
{
    m_sounds.play(isTrb() ? int(TrbSound::ButtonClick) : int(QuillmarkSound::ButtonClick));
}

int SoundSetupWindow::selected() const
{
    return m_list->currentRow();
}

int SoundSetupWindow::resizeSound() const
{
    // Each program's own enum is needed: ResizeWindow is 1 in TRB's table but 2 in Quillmark's.
    return isTrb() ? int(TrbSound::ResizeWindow) : int(QuillmarkSound::ResizeWindow);
}
