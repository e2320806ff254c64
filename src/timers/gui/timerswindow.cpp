/*
 * Builds the timers setup window and keeps it in step with the shared timer table, the master
 * switch and the timer log. The constructor lays out the left column (macro list, clock setter,
 * location, loop timer), the title line with its clock and the "_" and "X" labels, the rows panel
 * and the bottom buttons, then wires each row to rowAction, which edits the table and pushes the
 * result to the log panes through refreshStatus. Leaving goes three ways: closeAndSave saves when
 * changed, exitAndDiscard unloads and reads the files again, and unload at program end. A 250 ms
 * timer runs only while the window is shown, redrawing the clock and rereading today's sun starts
 * when the date changes.
 */
#include "timerswindow.h"

#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/windowdragger.h"
#include "platform/gui/windowposition.h"
#include "sounds/eventsounds.h"
#include "timers/gui/locationentry.h"
#include "timers/gui/starttimewidget.h"
#include "timers/gui/sunstartcontrols.h"
#include "timers/gui/timerinfowindow.h"
#include "timers/gui/timerlook.h"
#include "timers/gui/timeroptionspanel.h"
#include "timers/gui/timerrowspanel.h"
#include "timers/timerclock.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"
#include "timers/timerstarts.h"
#include "timers/timercontrol.h"
#include "timers/timertable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Interval of the clock redraw; the seconds shown lag the system time by at most a quarter second.
constexpr int kClockMs = 250;
// The macro list is this many text lines of its own font tall, so its height follows the font
// size.
constexpr int kListLines = 7;

} // namespace

// build() must run before the masterChanged connection and before showLoaded(), since both write
// to m_master and the other widgets; the clock timer is only started in showEvent.
TimersWindow::TimersWindow(const TimersWindowServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("FrmTimers"));
    build();
    // Whenever TimerControl reports a change of the master switch, the button and the caption here
    // follow it.
    connect(&m_services.timers, &TimerControl::masterChanged, this, &TimersWindow::showMaster);
    m_clockTimer.setInterval(kClockMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &TimersWindow::showClock);
    // TRB loaded the table and wrote the panes as it started, and its timers
    // may be running now: the window shows them as they are.
    showLoaded();
}

TimersWindow::~TimersWindow() = default;

// Each label made here is collected in m_dragHandles, which build() hands to the WindowDragger
// once all widgets exist.
QLabel *TimersWindow::addLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    m_dragHandles << label;
    return label;
}

// The left column spans both grid rows, the title line and the rows panel share the right column,
// and the bottom panel spans both columns.
void TimersWindow::build()
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(buildLeft(), 0, 0, 2, 1);
    layout->addLayout(buildTitleLine(), 0, 1);
    layout->addWidget(buildRows(), 1, 1);
    layout->addWidget(buildBottom(), 2, 0, 1, 2);
    // Must follow both buildLeft() and buildRows(): the loop row is put into m_rows by the first,
    // the other rows by the second.
    wireRows();

    // Created last, when every drag handle, the clock setter's included, has been collected.
    auto *dragger = new WindowDragger(this);
    dragger->addHandles(m_dragHandles + m_clockSetter->dragHandles());

    // Never smaller than the window was meant to be, but as large as the
    // fonts need.
    const double dpi = logicalDpiX();
    const QSize hint = sizeHint();
    // For example, at 96 dpi the 7845 by 4680 twips (1440 to the inch) come to about 523 by 312
    // pixels; a larger size hint from big fonts wins.
    setFixedSize(std::max(hint.width(), Twips::toPixels(WidthTwips, dpi)),
                 std::max(hint.height(), Twips::toPixels(HeightTwips, dpi)));
}

QWidget *TimersWindow::buildLeft()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    QLabel *instruction =
        addLabel(panel, "lblInstruction",
                 tr("Select Macro from list and Set time.  Press the \"--->\" button to add timer OR \"T\" to set "
                    "Time, \"M\" for Macro."));
    instruction->setWordWrap(true);
    column->addWidget(instruction);

    m_files = new QListWidget(panel);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setAccessibleName(tr("Macro files"));
    m_files->setFixedHeight(m_files->fontMetrics().height() * kListLines);
    // A double-clicked file name goes straight to TimerControl to be played, without touching the
    // table.
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_services.timers.playFromList(item->text()); });
    column->addWidget(m_files);

    QPushButton *refresh = namedButton(panel, "cmdRefresh", tr("Refresh"), tr("Refresh macro list"));
    // The selection survives the refresh when the file is still there (see refreshList).
    connect(refresh, &QPushButton::clicked, this, [this] {
        refreshList();
        focusList();
    });
    column->addWidget(refresh, 0, Qt::AlignLeft);

    m_clockSetter = new StartTimeWidget(m_services.clock, panel);
    column->addWidget(m_clockSetter);
    column->addWidget(buildLocation(panel));
    column->addStretch();

    // The loop timer's row goes into m_rows at TimerTable::Loop, so wireRows and the other loops
    // over m_rows treat it like any other row.
    auto *loopFrame = new LoopTimerFrame(m_services.table, panel);
    m_rows[TimerTable::Loop] = loopFrame->row();
    m_dragHandles << loopFrame->dragHandles();
    column->addWidget(loopFrame);
    return panel;
}

QLayout *TimersWindow::buildTitleLine()
{
    auto *line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(addLabel(this, "lblSystemTime", tr("Current System Time")));
    line->addSpacing(8);
    m_clock = addLabel(this, "Label3", QString());
    // Wide enough for the longest time text plus 8 pixels, so the label keeps its width as the
    // seconds change.
    m_clock->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 PM")) + 8);
    m_clock->setFrameShape(QFrame::Panel);
    m_clock->setFrameShadow(QFrame::Sunken);
    m_clock->setAlignment(Qt::AlignCenter);
    line->addWidget(m_clock);
    line->addStretch();
    m_minimize = new QLabel(QStringLiteral("_"), this);
    m_minimize->setObjectName(QStringLiteral("lblMin"));
    m_exit = new QLabel(QStringLiteral("X"), this);
    m_exit->setObjectName(QStringLiteral("lblExit"));
    // Fixed tips: these stand in for the title bar's buttons.
    m_minimize->setToolTip(tr(" Minimize "));
    m_exit->setToolTip(tr(" Close "));
    // The filter lets eventFilter paint these labels red on hover and act on a left-button
    // release.
    for (QLabel *label : {m_minimize, m_exit}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->installEventFilter(this);
        line->addWidget(label);
    }
    return line;
}

QWidget *TimersWindow::buildLocation(QWidget *parent)
{
    m_location = new LocationEntry(m_services.settings, parent);
    m_dragHandles << m_location->dragHandles();
    // A new location changes the sun-based starts, so today's starts are worked out again.
    connect(m_location, &LocationEntry::locationChanged, this, &TimersWindow::showTodayStarts);
    connect(m_location, &LocationEntry::refused, this,
            [this](const QString &message) { m_services.messages.inform(this, message); });
    return m_location;
}

QWidget *TimersWindow::buildRows()
{
    auto *panel = new TimerRowsPanel(m_services.table, TodayStarts{m_services.starts, m_services.clock}, this);
    m_dragHandles << panel->dragHandles();
    // Rows 0 to RowCount - 1 come from the panel; the loop row was already stored by buildLeft.
    for (int i = 0; i < TimerRowsPanel::RowCount; ++i)
        m_rows[i] = panel->row(i);
    return panel;
}

void TimersWindow::wireRows()
{
    // Every row's requests carry its own index() into rowAction, so one handler serves all rows.
    for (TimerRow *row : m_rows) {
        connect(row, &TimerRow::actionRequested, this,
                [this, row](TimerRow::Action action) { rowAction(row->index(), action); });
        connect(row, &TimerRow::enableClicked, this, [this] {
            clickSoundIfVisible();
            refreshStatus();
        });
        connect(row, &TimerRow::statusChanged, this, &TimersWindow::refreshStatus);
        connect(row, &TimerRow::focusListRequested, this, &TimersWindow::focusList);
        // Only rows with sun controls can ask for a location; they get a message and the focus
        // goes to the latitude box.
        if (!row->sun())
            continue;
        connect(row->sun(), &SunStartControls::locationNeeded, this, [this] {
            m_services.messages.inform(
                this, tr("Sun times need this place's latitude and longitude: enter them under \"Location\" first."));
            m_location->latitudeBox()->setFocus();
        });
    }
}

void TimersWindow::showTodayStarts()
{
    // The date is kept so that showClock can tell when midnight has passed and call this again.
    m_startsDay = m_services.clock.now().date();
    for (TimerRow *row : m_rows) {
        if (row->sun())
            row->sun()->showToday();
    }
}

QWidget *TimersWindow::buildBottom()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    m_options = new TimerOptionsPanel(m_services.settings, m_services.table, panel);
    m_dragHandles << m_options->dragHandles();
    connect(m_options, &TimerOptionsPanel::soundOptionClicked, this, &TimersWindow::clickSoundIfVisible);
    connect(m_options, &TimerOptionsPanel::flashClicked, this, &TimersWindow::focusList);
    // The options take column 0 over both grid rows, and the stretching column 1 pushes the
    // buttons to the right.
    grid->addWidget(m_options, 0, 0, 2, 1);
    grid->setColumnStretch(1, 1);

    m_master = namedButton(panel, "Check2", tr("Timers Off"),
                         tr("Turns the selected timers ON or OFF (does NOT change the loop timer)"));
    m_master->setCheckable(true);
    // Toggled, not clicked, so that the keyboard and assistive tools switch
    // the timers too; showing the switch toggles the button to its state.
    connect(m_master, &QPushButton::toggled, this, [this](bool on) {
        // showMasterButton calls setChecked, which emits toggled again; by then on equals
        // masterOn(), so this guard stops masterClicked from running a second time.
        if (on != m_services.timers.masterOn())
            masterClicked(on);
    });
    m_manual = new QCheckBox(tr("Allow Manual"), panel);
    m_manual->setObjectName(QStringLiteral("Check4"));
    Tooltips::setTip(m_manual, tr("Select to manually enter time or macros"));
    // Sound, the rows' manual entry and the list focus all follow the box, whether by mouse or
    // keyboard.
    connect(m_manual, &QCheckBox::toggled, this, [this](bool on) {
        clickSoundIfVisible();
        setManualEntry(on);
        focusList();
    });
    QPushButton *statusLog = namedButton(panel, "cmdStatusDump", tr("Status / Log"));
    connect(statusLog, &QPushButton::clicked, this, [this] {
        clickSound();
        Q_EMIT logRequested();
    });
    QPushButton *howTo = namedButton(panel, "Command5", tr("How to Use"), tr("Shows some tips and comments"));
    connect(howTo, &QPushButton::clicked, this, [this] {
        clickSoundIfVisible();
        focusList();
        showInformation();
    });
    QPushButton *help = namedButton(panel, "cmdHelp", tr("&Help"));
    connect(help, &QPushButton::clicked, this, [this] {
        clickSoundIfVisible();
        Q_EMIT helpRequested(QStringLiteral("trbHelp.html#TimersMnu"));
    });
    QPushButton *discard = namedButton(panel, "Check3", tr("Exit and Discard Changes"),
                                     tr("Disables, unloads and closes the timers (any changes will be discarded)"));
    connect(discard, &QPushButton::clicked, this, &TimersWindow::exitAndDiscard);
    QPushButton *save = namedButton(panel, "Command3", tr("Close and Save"), tr("Close and save the current settings"));
    connect(save, &QPushButton::clicked, this, &TimersWindow::closeAndSave);

    grid->addWidget(m_master, 0, 2);
    grid->addWidget(m_manual, 0, 3);
    grid->addWidget(statusLog, 0, 4);
    grid->addWidget(howTo, 0, 5);
    grid->addWidget(help, 1, 2);
    grid->addWidget(discard, 1, 3, 1, 2);
    grid->addWidget(save, 1, 5);
    return panel;
}

void TimersWindow::reload()
{
    // As a window loaded afresh: an empty table, untouched rows, then the files.
    TimerTable &table = m_services.table;
    // Every entry, the loop timer's included, is cleared before the files are read, so entries the
    // files leave out stay empty.
    for (int i = 0; i < TimerTable::Count; ++i)
        table.clear(i);
    table.setFlashMainWindow(false);
    for (TimerRow *row : m_rows)
        row->resetLook();
    TimerFiles::load(table);
    showLoaded();
    // showLoaded leaves the log panes alone, so they are written again here from the table just
    // read.
    refreshStatus();
}

void TimersWindow::showLoaded()
{
    restorePosition();
    m_options->load();
    m_location->load();
    showTodayStarts();
    {
        // Blocked so that unchecking does not run the toggled handler with its sound and focus
        // change; the rows are set just below instead.
        const QSignalBlocker quiet(m_manual);
        m_manual->setChecked(false);
    }
    setManualEntry(false);

    m_clockSetter->syncToSystemTime();
    refreshList();
    // The master switch sets its captions when it changes; one already on was
    // switched on as TRB started, before this window was first wanted.
    const bool masterOn = m_services.timers.masterOn();
    showMasterButton(masterOn);
    // A window loaded with the master off shows the plain Caption; DisabledCaption only appears
    // once showMaster switches it off.
    setWindowTitle(masterOn ? EnabledCaption : Caption);
    // Last, so that unloadFor does not offer to save the table just shown.
    m_services.table.setTimersChanged(false);
}

void TimersWindow::open()
{
    // showNormal restores a minimised window; raise and activateWindow then bring it in front with
    // the focus.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TimersWindow::unload()
{
    // With ProgramEnd a failed save is only reported and the window closes anyway, so this call
    // always unloads.
    unloadFor(Ending::ProgramEnd);
}

bool TimersWindow::unloadFor(Ending ending)
{
    TimerTable &table = m_services.table;
    // The question is asked only when the table changed, the save only tried on Yes; false is
    // returned only when saveOnUnload refuses, which happens only for Discard. Answering No drops
    // the changes.
    if (table.timersChanged()
        && m_services.messages.ask(this, tr("Timers have Changed!"), tr("Save Changes to Timers before closing?"),
                                   QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && !saveOnUnload(ending)) {
        return false;
    }
    // A minimised window's geometry is not stored, so the last normal position is kept.
    if (!isMinimized())
        savePosition();
    Q_EMIT hiddenLogUnloadRequested();
    // Cleared whether the changes were saved or dropped, so the next unload does not ask again.
    table.setTimersChanged(false);
    if (m_info)
        m_info->close();
    hide();
    Q_EMIT focusMainWindowRequested();
    return true;
}

// True means the window may close: after a successful save, always at program end, or when the
// user agrees to lose the changes (default No).
bool TimersWindow::saveOnUnload(Ending ending)
{
    QString error;
    if (saveTimerFiles(&error))
        return true;
    if (ending == Ending::ProgramEnd) {
        m_services.messages.inform(
            this,
            tr("The timers were not saved.\n%1\nTRB is closing, so your changes to the timers are lost.").arg(error));
        return true;
    }
    return m_services.messages.ask(this, tr("Timers Not Saved"),
                                   tr("The timers were not saved.\n%1\nClose the timers anyway and lose your changes?")
                                       .arg(error),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Clear returns early since clearRow asks first, makes no click sound and calls refreshStatus
// itself; the other actions end with list focus and a status refresh.
void TimersWindow::rowAction(int index, TimerRow::Action action)
{
    switch (action) {
    // The macro is entered before the time; both come from what the list and the clock setter show
    // now.
    case TimerRow::Action::EnterBoth:
        clickSoundIfVisible();
        enterMacro(index);
        enterTime(index);
        break;
    case TimerRow::Action::EnterTime:
        clickSoundIfVisible();
        enterTime(index);
        break;
    case TimerRow::Action::EnterMacro:
        clickSoundIfVisible();
        enterMacro(index);
        break;
    case TimerRow::Action::Clear:
        clearRow(index);
        return;
    }
    focusList();
    refreshStatus();
}

void TimersWindow::enterMacro(int index)
{
    // With no selected macro in the list, an empty name is written.
    m_services.table.setMacroName(index, selectedMacro());
}

void TimersWindow::enterTime(int index)
{
    m_services.table.setStartTime(index, m_clockSetter->startTime());
}

void TimersWindow::clearRow(int index)
{
    TimerTable &table = m_services.table;
    // A row with neither macro nor time is left alone without a question.
    const TimerEntry &entry = table.entry(index);
    if (entry.macroName.isEmpty() && entry.startTime.isEmpty())
        return;
    // The loop timer is named as such; other rows count from 1, so index 0 reads "Timer 1".
    const QString timer = index == TimerTable::Loop ? tr("Loop Timer") : tr("Timer %1").arg(index + 1);
    if (m_services.messages.ask(this, tr("Clear Timer?"), tr("Are you sure you want to clear ") + timer + u'.',
                                QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        return;
    }
    table.clear(index);
    refreshStatus();
}

void TimersWindow::masterClicked(bool on)
{
    m_services.timers.setMasterOn(on);
    // Shows what TimerControl reports after the change, which is not necessarily the value asked
    // for.
    showMaster(m_services.timers.masterOn());
    if (isVisible())
        activateWindow();
}

void TimersWindow::showMaster(bool on)
{
    showMasterButton(on);
    setWindowTitle(on ? EnabledCaption : DisabledCaption);
}

void TimersWindow::showMasterButton(bool on)
{
    // Emits toggled when the state differs; the handler in buildBottom ignores it because the
    // state then matches masterOn().
    m_master->setChecked(on);
    m_master->setText(on ? tr("Timers ON") : tr("Timers Off"));
    TimerLook::paint(m_master, QPalette::ButtonText, on ? TimerLook::MasterOn : TimerLook::MasterOff);
}

void TimersWindow::setManualEntry(bool allowed)
{
    for (TimerRow *row : m_rows)
        row->setManualEntry(allowed);
}

bool TimersWindow::closeAndSave()
{
    clickSound();
    // An unchanged table is neither saved nor logged; the window just hides.
    if (m_services.table.timersChanged()) {
        QString error;
        if (!saveTimerFiles(&error)) {
            m_services.messages.inform(
                this, tr("The timers were not saved.\n%1\nYour changes are kept until you save them.").arg(error));
            // A failed save keeps the window and the edits; false tells the caller nothing was
            // closed.
            return false;
        }
        logSaved();
    }
    hide();
    return true;
}

void TimersWindow::exitAndDiscard()
{
    clickSoundIfVisible();
    // The master is switched off while the window unloads and the table is read again, and
    // switched back on afterwards in both outcomes.
    const bool masterWasOn = m_services.timers.masterOn();
    if (masterWasOn) {
        m_services.timers.setMasterOn(false);
        showMaster(false);
    }
    if (!unloadFor(Ending::Discard)) {
        // The user stays with the changes: the timers run as they did.
        if (masterWasOn) {
            m_services.timers.setMasterOn(true);
            showMaster(m_services.timers.masterOn());
        }
        return;
    }
    // The edits are gone: the table is read again from the files, and the
    // timers come back on if they were.
    reload();
    if (masterWasOn) {
        m_services.timers.setMasterOn(true);
        showMaster(m_services.timers.masterOn());
    }
}

bool TimersWindow::saveTimerFiles(QString *error)
{
    // The macro list is read again before writing, whether or not the save then succeeds.
    refreshList();
    if (!TimerFiles::save(m_services.table, error))
        return false;
    // Both signals are sent only after the files were written.
    Q_EMIT timersSaved();
    Q_EMIT focusMainWindowRequested();
    return true;
}

void TimersWindow::logSaved()
{
    TimerLog &log = m_services.log;
    const QDateTime now = m_services.clock.now();
    const QString time = TimerLogFile::timeText(now.time());
    log.append(QStringLiteral("\r\n=========* Saving Timers *=========\r\n") + TimerLogFile::dateText(now.date())
               + QStringLiteral(" at ") + time + QStringLiteral("\r\n"));
    // Only the rows of the rows panel are logged, not the loop timer; each also updates its pane
    // in TimerLog.
    for (int i = 0; i < TimerRowsPanel::RowCount; ++i) {
        const TimerEntry &entry = m_services.table.entry(i);
        const std::optional<StartPlan> today =
            entry.sun.isClock() ? std::nullopt : std::optional(m_services.starts.planFor(i, entry, now.date()));
        const TimerLog::Pane status = TimerLog::statusOf(m_services.table, i, today ? &*today : nullptr);
        log.setPane(i, status.text, status.colour);
        log.append(QStringLiteral("\r\n") + status.text);
    }
    log.append(QStringLiteral("====== Timers Saved ") + time + QStringLiteral(" ======\r\n"));
}

void TimersWindow::showInformation()
{
    // Made once and kept; m_info is a QPointer, so a destroyed info window is found null here and
    // made again.
    if (!m_info) {
        m_info = new TimerInfoWindow(m_services.programFolder, this);
        connect(m_info, &TimerInfoWindow::helpRequested, this, &TimersWindow::helpRequested);
        connect(m_info, &TimerInfoWindow::closed, this, [this] {
            if (isVisible())
                activateWindow();
            else
                Q_EMIT focusMainWindowRequested();
        });
        // The new window takes the tooltip setting this window has now.
        Tooltips::apply(m_info, Tooltips::areOn(this));
    }
    m_info->open();
}

QString TimersWindow::selectedMacro() const
{
    const QListWidgetItem *item = m_files->currentItem();
    // A current item counts only while it is also selected, else the result is empty.
    return item && item->isSelected() ? item->text() : QString();
}

void TimersWindow::refreshList()
{
    const QString selected = selectedMacro();
    m_files->clear();
    const QDir folder(m_services.programFolder);
    // Only files ending in ".cro" in the program folder are listed, sorted by name ignoring case.
    m_files->addItems(folder.entryList({QStringLiteral("*.cro")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    const QList<QListWidgetItem *> again = m_files->findItems(selected, Qt::MatchExactly);
    // The earlier selection is set again when an item with exactly the same text is still listed.
    if (!selected.isEmpty() && !again.isEmpty())
        m_files->setCurrentItem(again.first());
}

void TimersWindow::focusList()
{
    m_files->setFocus();
}

void TimersWindow::refreshStatus()
{
    // Today's date is passed so that sun-based rows show today's starts in the panes.
    m_services.log.refreshTimerStatus(m_services.table, &m_services.starts, m_services.clock.now().date());
}

void TimersWindow::hideByX()
{
    clickSound();
    Q_EMIT focusMainWindowRequested();
    hide();
    refreshList();
    // Clears the hover red, since the label may not get a Leave once the window is hidden.
    TimerLook::paint(m_exit, QPalette::WindowText, Qt::black);
}

void TimersWindow::minimizeByUnderscore()
{
    clickSound();
    showMinimized();
    refreshList();
    TimerLook::paint(m_minimize, QPalette::WindowText, Qt::black);
}

void TimersWindow::restorePosition()
{
    const double dpi = logicalDpiX();
    // Positions are stored in twips; the default 500 gives about 33 pixels at 96 dpi, and a stored
    // value that is not a number reads as 0.
    move(Twips::toPixels(SettingKeys::TimerMainLeft.read(m_services.settings).toInt(), dpi),
         Twips::toPixels(SettingKeys::TimerMainTop.read(m_services.settings).toInt(), dpi));
    WindowPosition::keepOnScreen(this);
}

void TimersWindow::savePosition()
{
    WindowPosition::save(this, m_services.settings, SettingKeys::TimerMainLeft, SettingKeys::TimerMainTop);
}

void TimersWindow::showClock()
{
    const QDateTime now = m_services.clock.now();
    m_clock->setText(TimeText::clockText(now.time()));
    // Passing midnight makes the sun rows show the new day's starts.
    if (now.date() != m_startsDay)
        showTodayStarts();
}

void TimersWindow::clickSound()
{
    m_services.sounds.playIfEnabled(TrbSound::ButtonClick);
}

void TimersWindow::clickSoundIfVisible()
{
    // Calls made while the window is hidden, such as from a reload, stay silent.
    if (isVisible())
        clickSound();
}

void TimersWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: hidden as "X" hides it, still loaded.
    Q_EMIT focusMainWindowRequested();
    refreshList();
    // Accepting hides the window; the table and any unsaved changes stay.
    event->accept();
}

void TimersWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The resize sound plays on each minimise, restore or maximise of a window that is shown or
    // minimised.
    if (event->type() == QEvent::WindowStateChange && (isVisible() || isMinimized()))
        m_services.sounds.playIfEnabled(TrbSound::ResizeWindow);
}

void TimersWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showClock();
    // The clock is drawn at once, so no blank or stale time shows for the first 250 ms.
    m_clockTimer.start();
}

void TimersWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // No clock updates or midnight checks run while the window is hidden.
    m_clockTimer.stop();
}

bool TimersWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // All other watched objects take the default path.
    if (label != m_exit && label != m_minimize)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        TimerLook::paint(label, QPalette::WindowText, Qt::red);
        break;
    case QEvent::Leave:
        // Leaving restores the palette's button text colour, not a fixed black.
        TimerLook::paint(label, QPalette::WindowText, palette().color(QPalette::ButtonText));
        break;
    case QEvent::MouseButtonRelease:
        // Only a left-button release acts and is consumed; other buttons fall through.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (label == m_exit)
                hideByX();
            else
                minimizeByUnderscore();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
