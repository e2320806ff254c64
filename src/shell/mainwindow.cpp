/*
 * Builds and runs TRB's frameless main window: a top bar of labels, a column of buttons, the unit
 * panel and the group panel, tied to the popup menu and the tray. User actions become signals for
 * the composition root. Preference and settings-row changes flow back through showPreferences and
 * showRowSettings. Three timers drive the clock, the blinking Timer Running indicator and the
 * delayed quick run. load runs once before the window shows. A port failure noticed while the
 * window is hidden waits in m_portNotice and is asked about after the next show.
 */
#include "mainwindow.h"

#include "groups/gui/quickbuttoncolour.h"
#include "panel/mainpreferences.h"
#include "panel/unitpanel.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/windowdragger.h"
#include "platform/gui/windowposition.h"
#include "platform/settingsstore.h"
#include "shell/associationcontroller.h"
#include "shell/grouppanel.h"
#include "shell/mainmenu.h"
#include "shell/pictures.h"
#include "shell/textcolour.h"
#include "shell/trayicon.h"
#include "shell/unitpanelwidget.h"
#include "sounds/eventsounds.h"
#include "store/quickbuttonsettings.h"
#include "store/settingsrowkeeper.h"
#include "x10/firecrackerport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

#include <utility>

namespace {

// The clock is refreshed four times a second, so the shown seconds never lag by much.
constexpr int kClockMs = 250;
// Blink period: the indicator text shows for 750 ms and is empty for the next 750 ms.
constexpr int kIndicateMs = 750;
// Delay between choosing the quick-run menu entry and the run, so the menu has closed first.
constexpr int kQuickMenuMs = 750;
const QString kTimersCaption = QStringLiteral("&Timers      ");
const QString kTimerRunning = QStringLiteral("Timer Running");

} // namespace

// Widgets come first, then the menu, then the timers and connections whose handlers use both.
MainWindow::MainWindow(const TrbServices &services, const MainState &state, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_services(services)
    , m_unitPanel(state.unitPanel)
    , m_preferences(state.preferences)
    , m_tray(state.tray)
{
    setObjectName(QStringLiteral("frmFire"));
    setWindowTitle(Caption);
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    setWindowIcon(Pictures::programIcon());
    build();
    wireMenu();

    m_clockTimer.setObjectName(QStringLiteral("tmrClock"));
    m_clockTimer.setParent(this);
    m_clockTimer.setInterval(kClockMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &MainWindow::showClock);
    m_clockTimer.start();
    // Filled at once so the clock is not blank for the first 250 ms.
    showClock();
    m_indicateTimer.setObjectName(QStringLiteral("tmrTindicate"));
    m_indicateTimer.setParent(this);
    m_indicateTimer.setInterval(kIndicateMs);
    connect(&m_indicateTimer, &QTimer::timeout, this, &MainWindow::blinkIndicator);
    m_quickTimer.setObjectName(QStringLiteral("tmrPanic"));
    m_quickTimer.setParent(this);
    m_quickTimer.setInterval(kQuickMenuMs);
    // Single shot: one menu choice gives one quickRequested.
    m_quickTimer.setSingleShot(true);
    connect(&m_quickTimer, &QTimer::timeout, this, &MainWindow::quickRequested);
    // Any change to the settings row refreshes the check marks and every widget fed from the row.
    connect(&services.row, &SettingsRowKeeper::changed, this, [this] {
        m_menu->syncChecks();
        showRowSettings();
    });
    // Keeps the Service and Port failed labels and the title in step with the port.
    connect(&services.port, &FireCrackerPort::stateChanged, this, &MainWindow::showPortState);
    // Queued: the failure is noticed in the middle of a macro, which goes on
    // while the question waits for its answer.
    connect(&services.port, &FireCrackerPort::lineChangeFailed, this, &MainWindow::portLinesFailed,
            Qt::QueuedConnection);
    showPortState();
}

MainWindow::~MainWindow() = default;

QWidget *MainWindow::focusSink() const
{
    return m_focus;
}

int MainWindow::twipsToPixels(int twips) const
{
    return Twips::toPixels(twips, logicalDpiX());
}

QLabel *MainWindow::addLabel(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        Tooltips::setTip(label, tip);
    return label;
}

// Order matters. buildButtonColumn creates m_focus before the unit panel widget is handed it.
// buildGroupPanel must run before its drag handles are collected.
void MainWindow::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(2);
    outer->addWidget(buildTopBar());

    auto *body = new QHBoxLayout;
    body->setSpacing(6);
    body->addWidget(buildButtonColumn());
    m_unitPanelWidget = new UnitPanelWidget(m_unitPanel, m_services.sounds, this);
    m_unitPanelWidget->setFocusSink(m_focus);
    connect(m_unitPanelWidget, &UnitPanelWidget::menuRequested, this,
            [this](const QPoint &at) { popupMenu(at, false); });
    body->addWidget(m_unitPanelWidget, 1);
    body->addWidget(buildGroupPanel());
    outer->addLayout(body, 1);

    // Dragging the clock, the corner picture or any handle of the two panels moves the frameless
    // window.
    m_dragHandles << m_clock << m_corner << m_unitPanelWidget->dragHandles() << m_groupPanel->dragHandles();
    (new WindowDragger(this))->addHandles(m_dragHandles);
    // The clock also opens the menu on a right press.
    m_clock->installEventFilter(this);
    // Hover labels turn red under the pointer and act on presses in eventFilter.
    for (QLabel *label : std::as_const(m_hoverLabels)) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
    // Starts at the collapsed width; setGroupsExpanded widens it.
    setFixedSize(twipsToPixels(CollapsedWidthTwips), twipsToPixels(HeightTwips));
}

QWidget *MainWindow::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // A left press on the icon triggers the menu's About entry through eventFilter.
    m_icon = addLabel(bar, "picIcon", QString(), tr("About Torlund"));
    m_icon->setPixmap(Pictures::programIcon().pixmap(QSize(18, 18), devicePixelRatio()));
    m_icon->setAccessibleName(tr("About Torlund"));
    m_icon->installEventFilter(this);
    m_clock = addLabel(bar, "lblClock", QString());
    // Hidden until setTimerRunning(true); a left press on it asks for the timer log.
    m_indicate = addLabel(bar, "lblIndicate", kTimerRunning);
    m_indicate->setAutoFillBackground(true);
    QPalette indicatePalette = m_indicate->palette();
    indicatePalette.setColor(QPalette::Window, Qt::black);
    indicatePalette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    m_indicate->setPalette(indicatePalette);
    m_indicate->hide();
    m_indicate->installEventFilter(this);
    // The text stays fixed. showPortState shows the label only while the port reports a failure,
    // and puts the failure in its tooltip.
    m_portState = addLabel(bar, "lblPortState", tr("Port failed"));
    m_portState->setAccessibleName(tr("Port failed"));
    setTextColour(m_portState, Qt::red);
    // Visible only while the port is relayed to the service.
    m_serviceState = addLabel(bar, "lblService", tr("Service"),
                              tr("Attached to TRB's service, which owns the port and runs the timers"));
    m_serviceState->setAccessibleName(tr("Attached to TRB's service"));
    setTextColour(m_serviceState, QColor(0, 128, 255));
    m_showGroups = addLabel(bar, "Label12", QStringLiteral("  ->"), tr(" Show Groups "));
    m_minimize = addLabel(bar, "lblMin", QStringLiteral("_"));
    m_exit = addLabel(bar, "lblExit", QStringLiteral("X"), tr(" Close Program "));
    m_hoverLabels << m_minimize << m_exit << m_showGroups;
    row->addWidget(m_icon);
    row->addWidget(m_clock);
    row->addWidget(m_indicate);
    row->addWidget(m_portState);
    row->addWidget(m_serviceState);
    row->addStretch();
    row->addWidget(m_showGroups);
    row->addSpacing(6);
    row->addWidget(m_minimize);
    row->addSpacing(4);
    row->addWidget(m_exit);
    return bar;
}

QWidget *MainWindow::buildButtonColumn()
{
    auto *column = new QWidget(this);
    column->setFixedWidth(60);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Its checked state mirrors the timers preference, kept by showTimersToggle.
    m_timers = namedButton(column, "Check1", kTimersCaption, QString());
    m_timers->setCheckable(true);
    m_timers->setAutoFillBackground(true);
    auto *macros = namedButton(column, "cmdMacro", tr("&Macros"), tr("Run a Macro"));
    auto *setup = namedButton(column, "cmdSetup", tr("&Setup"), tr("Menu for Setup, Preferences, Run, etc."));
    auto *help = namedButton(column, "cmdHelp", tr("&Help"), tr("Click for Help"));
    m_expand = namedButton(column, "ckbGroups", tr("&Expand"), tr("Expand to show Groups"));
    m_expand->setCheckable(true);
    // The caption comes from the settings row in showRowSettings; a right press opens quick setup
    // instead of a click.
    m_quick = namedButton(column, "cmdPanic", QString(), tr("Run 'Quick' or 'Panic' Routine"));
    m_quick->setAutoFillBackground(true);
    m_quick->installEventFilter(this);
    connect(m_quick, &QPushButton::clicked, this, &MainWindow::quickRequested);
    auto *exitButton = namedButton(column, "cmdExit", tr("E&xit"), tr(" Close Program "));
    for (QPushButton *button : {m_timers, macros, setup, help, m_expand, m_quick, exitButton})
        layout->addWidget(button);
    layout->addStretch();
    m_corner = addLabel(column, "Image1", QString());
    m_corner->setPixmap(Pictures::programIcon().pixmap(QSize(12, 12), devicePixelRatio()));
    layout->addWidget(m_corner, 0, Qt::AlignLeft);

    // Off screen: takes the keyboard focus so no visible button keeps it.
    m_focus = namedButton(this, "Focus", QString(), QString());
    // Placed outside the window's area so it can hold the focus without being seen.
    m_focus->setGeometry(-100, -100, 10, 10);
    // Out of the tab order: Tab never lands on a button nobody can see.
    m_focus->setFocusPolicy(Qt::NoFocus);

    // Toggled, not clicked: keyboard and assistive toggles change the setting
    // too. The window showing the setting toggles it to what it already holds.
    connect(m_timers, &QPushButton::toggled, this, [this](bool on) {
        // setTimersOn stores the value before showTimersToggle calls setChecked. The toggled
        // signal that call raises therefore finds the two equal and returns here instead of
        // looping.
        if (on == m_preferences.timersOn())
            return;
        setTimersOn(on);
        clickSound();
        afterAction();
    });
    connect(setup, &QPushButton::clicked, this, [this, setup] {
        clickSound();
        // The menu opens at the top-right corner of the Setup button.
        popupMenu(setup->mapToGlobal(QPoint(setup->width(), 0)), false);
    });
    connect(exitButton, &QPushButton::clicked, this, [this] {
        clickSound();
        close();
    });
    // Toggled, not clicked: an assistive tool's Toggle changes the state without a click.
    connect(m_expand, &QPushButton::toggled, this, [this](bool on) {
        // Same guard as the timers toggle: setGroupsExpanded stores the value first, then sets the
        // check.
        if (on == m_preferences.groupsExpanded())
            return;
        setGroupsExpanded(on);
        afterAction();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        // Focus moves off the button before help is asked for; the sound comes last.
        afterAction();
        Q_EMIT helpRequested(QStringLiteral("trbHelp.html#MainFormWindow"));
        clickSound();
    });
    connect(macros, &QPushButton::clicked, this, [this] {
        afterAction();
        Q_EMIT runMacroRequested();
        clickSound();
    });
    return column;
}

QWidget *MainWindow::buildGroupPanel()
{
    m_groupPanel = new GroupPanel(m_services.sounds, this);
    // The panel takes the width the window gains when expanded, converted from twips, less 8
    // pixels.
    m_groupPanel->setFixedWidth(twipsToPixels(ExpandedWidthTwips - CollapsedWidthTwips) - 8);
    connect(m_groupPanel, &GroupPanel::groupRequested, this, &MainWindow::groupRequested);
    // A press on a group's On or Off button lights the unit panel's indicator before the click is
    // sent.
    connect(m_groupPanel, &GroupPanel::groupPressed, this, [this] { showIndicator(true); });
    connect(m_groupPanel, &GroupPanel::groupDelayRequested, this, &MainWindow::groupDelayRequested);
    connect(m_groupPanel, &GroupPanel::groupRecorderRequested, this, &MainWindow::groupRecorderRequested);
    connect(m_groupPanel, &GroupPanel::macroSetupRequested, this, &MainWindow::setupMacros);
    connect(m_groupPanel, &GroupPanel::timersSetupRequested, this, &MainWindow::setupTimers);
    // The "x" collapses the window back to its narrow width.
    connect(m_groupPanel, &GroupPanel::hideRequested, this, [this] { setGroupsExpanded(false); });
    return m_groupPanel;
}

void MainWindow::wireMenu()
{
    m_menu = new MainMenu(m_preferences, this);
    // The controller gets the menu's Associate entry and a file association built on the settings
    // store.
    m_association = new AssociationController(FileAssociation(m_services.settings), m_menu->associate, this);
    // The tray shares this same menu.
    m_tray.setWindow(this, m_menu);
    connect(m_menu, &MainMenu::preferencesChanged, this, &MainWindow::showPreferences);
    connect(m_menu->exit, &QAction::triggered, this, &QWidget::close);
    // Choosing Setup Group also expands the window, so the groups being set up are visible.
    connect(m_menu->setupGroup, &QAction::triggered, this, [this] {
        Q_EMIT groupRecorderRequested();
        setGroupsExpanded(true);
    });
    // Runs once the menu is gone, as a click on the button would.
    connect(m_menu->quickRun, &QAction::triggered, &m_quickTimer, qOverload<>(&QTimer::start));
    connect(m_menu->port, &QAction::triggered, this, [this] {
        afterAction();
        Q_EMIT portSetupRequested();
    });
    connect(m_menu->runMacro, &QAction::triggered, this, &MainWindow::runMacroRequested);
    connect(m_menu->setupMacro, &QAction::triggered, this, &MainWindow::setupMacros);
    connect(m_menu->virtualFireCracker, &QAction::triggered, this, &MainWindow::monitorRequested);
    connect(m_menu->timerLog, &QAction::triggered, this, &MainWindow::timerLogRequested);
    connect(m_menu->setupTimer, &QAction::triggered, this, &MainWindow::setupTimers);
    connect(m_menu->about, &QAction::triggered, this, [this] {
        // From the tray the window stays hidden; only the About request goes out.
        if (!m_tray.inTray()) {
            show();
            afterAction();
        }
        Q_EMIT aboutRequested();
    });
    connect(m_menu->macroEditor, &QAction::triggered, this, &MainWindow::openMacroEditor);
    connect(m_menu->help, &QAction::triggered, this, [this] { Q_EMIT helpRequested(QStringLiteral("trbHelp.html")); });
}

void MainWindow::setupMacros()
{
    // Unlike clickSound, this plays whenever the sounds preference is on, whether or not the
    // window shows.
    if (m_preferences.soundsOn())
        m_services.sounds.play(TrbSound::ButtonClick);
    afterAction();
    Q_EMIT macroRecorderRequested();
}

void MainWindow::setupTimers()
{
    if (m_preferences.soundsOn())
        m_services.sounds.play(TrbSound::ButtonClick);
    Q_EMIT timersWindowRequested();
}

// Brings the window to its start-up state from the settings. Called before the first show, it
// keeps port messages silent.
void MainWindow::load()
{
    // Window load.
    restorePosition();
    m_association->checkAtStartup();
    // The settings row is read by its keeper; initialisation follows.
    const SettingsRow &row = m_services.row.row();
    bool isNumber = false;
    // housCode "3" selects house 3; an empty or non-numeric value selects UnitPanel::NoHouse.
    const int house = row.housCode.toInt(&isNumber);
    m_unitPanel.selectHouse(isNumber ? house : UnitPanel::NoHouse);
    // Start-up is silent about a port that does not open, but lines that
    // cannot be set are told once the window shows.
    if (!Initialize() && m_services.port.linesFailed() && !isVisible())
        m_portNotice = m_services.port.lineFailure();
    // Collapsed first, so setGroupsExpanded below is the only thing that widens it.
    setFixedWidth(twipsToPixels(CollapsedWidthTwips));
    if (SettingsRow::isOn(row.shiftG))
        m_unitPanel.switchBank();
    setTimersOn(m_preferences.timersOn());
    if (m_preferences.groupsExpanded())
        setGroupsExpanded(true);
    // The Macro Editor entry is shown only when quillmark is an executable file in the
    // application's folder.
    m_menu->setEditorAvailable(QFileInfo(editorPath()).isExecutable());
    if (m_preferences.tooltipsOn())
        m_preferences.setTooltipsOn(true);
    showPreferences();
}

// Returns true at once when relayed, since the service owns the port. Otherwise it opens the
// settings row's comPort and tells of a failure only while the window is visible, which keeps load
// silent.
bool MainWindow::Initialize()
{
    // The service the window is attached to holds the port.
    if (m_services.port.relayed())
        return true;
    const bool opened = m_services.port.open(m_services.row.row().comPort);
    if (!opened && isVisible())
        m_services.messages.inform(this, m_services.port.failureMessage());
    return opened;
}

void MainWindow::showPortState()
{
    // Attached to the service: the service sends, this window asks it to.
    const bool relayed = m_services.port.relayed();
    m_serviceState->setVisible(relayed);
    setWindowTitle(relayed ? Caption + tr(" (through the service)") : Caption);
    const QString failure = m_services.port.lineFailure();
    // An empty failure hides the label; any text shows it and becomes its tooltip and accessible
    // description.
    m_portState->setVisible(!failure.isEmpty());
    m_portState->setAccessibleDescription(failure);
    Tooltips::setTip(m_portState, failure);
    // Opened again: nothing is left to tell.
    if (failure.isEmpty())
        m_portNotice.clear();
}

void MainWindow::portLinesFailed(const QString &failure)
{
    // Arrives queued; the notice is kept so that a hidden window can still ask on its next show.
    m_portNotice = failure;
    tellPortFailure();
}

void MainWindow::tellPortFailure()
{
    // Nothing is asked while hidden; the notice then waits for showEvent.
    if (m_portNotice.isEmpty() || !isVisible())
        return;
    // The notice is emptied before the modal question. A show or queued call while the box is open
    // then finds nothing to ask, so no question comes twice.
    const QString failure = std::exchange(m_portNotice, QString());
    const QString text = tr("The FireCracker's port stopped answering:\n%1\n\n"
                            "Nothing is sent to it until the port is set up again. Set up the port now?")
                             .arg(failure);
    // Yes is the default button; only Yes leads to the port setup.
    if (m_services.messages.ask(this, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        Q_EMIT portSetupRequested();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_portNotice.isEmpty())
        QMetaObject::invokeMethod(this, &MainWindow::tellPortFailure, Qt::QueuedConnection);
}

void MainWindow::showPreferences()
{
    // Refreshes everything the preferences affect: the check marks, the tooltips, the row-fed
    // widgets and the minimise label's tip.
    m_menu->syncChecks();
    Tooltips::apply(this, m_preferences.tooltipsOn());
    showRowSettings();
    Tooltips::setTip(m_minimize, m_preferences.minimizeSendsToTray() ? tr(" Send to system tray ")
                                                                     : tr(" Minimize (Right click sends to tray)"));
}

void MainWindow::showRowSettings()
{
    const SettingsRow &row = m_services.row.row();
    m_quick->setText(row.tenText1);
    m_menu->setQuickButtonCaption(row.tenText1);
    m_quick->setVisible(m_preferences.quickButtonShown());
    QPalette palette = m_quick->palette();
    // The quick button's colour is taken from the row's twoCheck3 value through quickButtonColour.
    palette.setColor(QPalette::Button, quickButtonColour(row.twoCheck3));
    m_quick->setPalette(palette);
    m_groupPanel->setDelayButtonsShown(m_preferences.delayButtonsShown());
    for (int group = 0; group < GroupPanel::GroupCount; ++group)
        m_groupPanel->showGroupName(group, row.grpName[group]);
    // Without a caption the button would have no name for a screen reader.
    m_quick->setAccessibleName(row.tenText1.isEmpty() ? tr("Quick (Panic) Button") : QString());
}

QString MainWindow::groupName(int index) const
{
    return m_services.row.row().grpName.at(index);
}

void MainWindow::setGroupName(int index, const QString &name)
{
    // The row is changed through its keeper rather than edited in place.
    m_services.row.change([index, &name](SettingsRow &row) { row.grpName.at(index) = name; });
}

void MainWindow::setUnitOnClickSilent(bool silent)
{
    m_unitPanelWidget->setUnitOnClickSilent(silent);
}

void MainWindow::setTimersOn(bool on)
{
    // Stored first, then shown on the button and in the tray, then announced with timersToggled.
    m_preferences.setTimersOn(on);
    showTimersToggle();
    m_tray.showTimers();
    Q_EMIT timersToggled(on);
}

void MainWindow::showTimersToggle()
{
    const bool on = m_preferences.timersOn();
    m_timers->setChecked(on);
    m_timers->setText(kTimersCaption);
    QPalette palette = m_timers->palette();
    // Green when on, grey when off.
    palette.setColor(QPalette::Button, on ? QColor(0, 255, 0) : QColor(192, 192, 192));
    m_timers->setPalette(palette);
    Tooltips::setTip(m_timers, on ? tr("Timers are ON (click to disable)") : tr("Timers are OFF (click to enable)"));
}

void MainWindow::setGroupsExpanded(bool expanded)
{
    // The preference, the Expand check, the "->" label, the panel and the width all change
    // together; "->" shows only while collapsed.
    m_preferences.setGroupsExpanded(expanded);
    m_expand->setChecked(expanded);
    m_showGroups->setVisible(!expanded);
    m_groupPanel->setVisible(expanded);
    setFixedWidth(twipsToPixels(expanded ? ExpandedWidthTwips : CollapsedWidthTwips));
}

void MainWindow::setTimerRunning(bool running)
{
    // The text is reset so that a blink stopped on its empty phase does not leave the label blank
    // when it shows again.
    m_indicate->setText(kTimerRunning);
    m_indicate->setVisible(running);
    if (running)
        m_indicateTimer.start();
    else
        m_indicateTimer.stop();
}

void MainWindow::blinkIndicator()
{
    // Alternates between the text and nothing on each 750 ms tick.
    m_indicate->setText(m_indicate->text().isEmpty() ? kTimerRunning : QString());
}

void MainWindow::startFlashing()
{
    m_unitPanelWidget->startFlashing();
}

void MainWindow::flashOff()
{
    m_unitPanelWidget->flashOff();
}

void MainWindow::showIndicator(bool lit)
{
    m_unitPanelWidget->showIndicator(lit);
}

void MainWindow::minimizeClicked()
{
    // A left click or Ctrl+M follows this preference; a right press on "_" sends the window to the
    // tray whatever the preference says.
    if (m_preferences.minimizeSendsToTray()) {
        m_tray.sendToTray();
    } else {
        m_tray.minimized();
        showMinimized();
    }
    // Takes the label back from its hover red.
    setTextColour(m_minimize, Qt::black);
}

void MainWindow::popupMenu(const QPoint &globalPosition, bool withSound)
{
    if (withSound)
        clickSound();
    m_menu->popup(globalPosition);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Hover labels change colour on Enter and Leave, whatever else happens to the event.
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && m_hoverLabels.contains(label)) {
        if (event->type() == QEvent::Enter)
            setTextColour(label, Qt::red);
        else if (event->type() == QEvent::Leave)
            setTextColour(label, palette().color(QPalette::ButtonText));
    }
    // Only mouse presses are acted on below; everything else goes to QWidget.
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);

    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool left = mouse->button() == Qt::LeftButton;
    const bool right = mouse->button() == Qt::RightButton;
    const QPoint at = mouse->globalPosition().toPoint();
    // A right press on the quick button is eaten and opens quick setup. A left press passes on, so
    // the click still runs the quick routine.
    if (watched == m_quick && right) {
        Q_EMIT quickSetupRequested();
        return true;
    }
    if (watched == m_clock && right) {
        popupMenu(at, false);
        return true;
    }
    // Every press on "_" is eaten; a middle press does nothing.
    if (watched == m_minimize) {
        if (left)
            minimizeClicked();
        else if (right)
            m_tray.sendToTray();
        return true;
    }
    if (watched == m_exit && left) {
        close();
        return true;
    }
    if (watched == m_showGroups && left) {
        setGroupsExpanded(true);
        return true;
    }
    if (watched == m_icon && left) {
        m_menu->about->trigger();
        return true;
    }
    if (watched == m_indicate && left) {
        Q_EMIT timerLogRequested();
        return true;
    }
    // Other presses on watched widgets, such as a left press on the clock, pass on.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // A right press on the window itself opens the menu with the click sound, which the clock's
    // right press does not make.
    if (event->button() == Qt::RightButton)
        popupMenu(event->globalPosition().toPoint(), true);
}

// The Menu key or Shift+F10 opens the popup menu beside the focused control.
// Some platforms turn the key into a context menu event as well; the menu
// opens once. Ctrl+M does what a click on "_" does: the window has no frame
// whose minimise button the keyboard could reach.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Ctrl alone: Ctrl+Shift+M is not taken.
    if (event->key() == Qt::Key_M && event->modifiers() == Qt::ControlModifier) {
        minimizeClicked();
        return;
    }
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    popupMenuByKeyboard();
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opens the menu from mousePressEvent.
    if (event->reason() == QContextMenuEvent::Keyboard)
        popupMenuByKeyboard();
}

void MainWindow::popupMenuByKeyboard()
{
    // Already open: the key and the context menu event some platforms add would otherwise open the
    // menu twice.
    if (m_menu->isVisible())
        return;
    // With no focused child, the menu opens at the window's centre.
    QWidget *focused = focusWidget() ? focusWidget() : this;
    popupMenu(focused->mapToGlobal(focused->rect().center()), true);
}

void MainWindow::changeEvent(QEvent *event)
{
    // The resize sound plays on minimise, restore and other state changes, but only while visible,
    // out of the tray and with sounds on.
    if (event->type() == QEvent::WindowStateChange && isVisible() && !m_tray.inTray() && m_preferences.soundsOn())
        resizeSound();
    QWidget::changeEvent(event);
}

void MainWindow::restorePosition()
{
    WindowPosition::restoreOrDefault(this, m_services.settings, SettingKeys::MainLeft, SettingKeys::MainTop);
}

void MainWindow::savePosition()
{
    WindowPosition::save(this, m_services.settings, SettingKeys::MainLeft, SettingKeys::MainTop);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A second close, such as one made by a handler of closing, is accepted without saving again
    // or emitting closing twice.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    // A minimized window's position is not saved.
    if (!isMinimized())
        savePosition();
    event->accept();
    Q_EMIT closing();
}

void MainWindow::showClock()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // In a Qt time format "t" is the time zone, so "h:mm:ss AP t" becomes "h:mm:ss AP".
    format.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
    m_clock->setText(QLocale::system().toString(QTime::currentTime(), format.trimmed()));
}

void MainWindow::clickSound()
{
    // Silent while the window is hidden.
    if (isVisible())
        m_services.sounds.playIfEnabled(TrbSound::ButtonClick);
}

void MainWindow::resizeSound()
{
    m_services.sounds.playIfEnabled(TrbSound::ResizeWindow);
}

void MainWindow::afterAction()
{
    // Moves focus to the off-screen button so no visible button keeps it; skipped while hidden.
    if (isVisible())
        m_focus->setFocus();
}

QString MainWindow::editorPath() const
{
    // Looked for beside the executable; load checks that it is executable before the menu offers
    // it.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark");
}

void MainWindow::openMacroEditor()
{
    // Started detached, with the program folder as working directory, so it runs apart from this
    // window.
    QProcess::startDetached(editorPath(), {}, m_services.programFolder);
}
