/*
 * Builds and runs the timer log window: a black tool window with link labels, the Auto Save box, a
 * hidden view flag and two views of the same TimerLog. The views are the scrolling log text and
 * the status panes, and applyView shows exactly one of them. load reads the position, auto-save
 * and view from the settings store, and unload writes them back and autosaves the log. m_loaded
 * makes open and unload call load first when needed. The hidden m_viewFlag box holds the current
 * view: toggling it repaints and stores LogStatus, while load sets it with signals blocked.
 */
#include "timerstatuswindow.h"

#include "platform/gui/twips.h"
#include "platform/gui/windowposition.h"
#include "sounds/eventsounds.h"
#include "timers/gui/linklabel.h"
#include "timers/gui/timerlogprinter.h"
#include "timers/gui/timerlogview.h"
#include "timers/gui/timerpanesview.h"
#include "timers/timerclock.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWidthTwips = 4260;
constexpr int kHeightTwips = 6645;
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kGreen(0x00, 0xFF, 0x00);

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

// A stored position; text that is not a number counts as absent.
int twipsSetting(const SettingKey &key, const SettingsStore &store)
{
    bool ok = false;
    const int value = key.read(store).toInt(&ok);
    // Example: a stored "abc" fails toInt and reads as the key's default, converted the same way.
    return ok ? value : QString::fromLatin1(key.defaultValue).toInt();
}

} // namespace

TimerStatusWindow::TimerStatusWindow(TimerLog &log, const TimerStatusServices &services, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_log(log)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmTimerStatus"));
    setWindowTitle(QStringLiteral("Timer Event Session Log"));
    // build must run first, because load fills the boxes that build creates.
    build();
    load();
}

TimerStatusWindow::~TimerStatusWindow() = default;

void TimerStatusWindow::build()
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);

    m_save = new LinkLabel("lblSave", QStringLiteral("Save As"), this);
    m_clear = new LinkLabel("lblAppend", QStringLiteral("Clear"), this);
    m_selectAll = new LinkLabel("Label1", QStringLiteral("Select All"), this);
    m_selectAll->setPressedColour(kYellow);
    m_print = new LinkLabel("lblPrint", QStringLiteral("Print"), this);
    m_close = new LinkLabel("Label3", QStringLiteral("Close"), this);
    m_viewSwitch = new LinkLabel("Label4", QStringLiteral("Show Log"), this);
    m_viewSwitch->setHoverColour(kYellow);
    m_viewSwitch->setBoldOnHover(true);
    m_minimize = new LinkLabel("Label2", QStringLiteral("Minimize"), this);
    // Close keeps its place while the links before it are hidden.
    for (LinkLabel *link : {m_save, m_clear, m_selectAll, m_print}) {
        QSizePolicy policy = link->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        link->setSizePolicy(policy);
    }

    m_autoSave = new QCheckBox(QStringLiteral("Auto Save Log"), this);
    m_autoSave->setObjectName(QStringLiteral("chkSaveLog"));
    setTextColour(m_autoSave, LinkLabel::Normal);
    // The filter gives the Auto Save box the same hover and normal colours as the link labels.
    m_autoSave->installEventFilter(this);

    // The view flag: checked is the status view. Never shown.
    m_viewFlag = new QCheckBox(this);
    m_viewFlag->setObjectName(QStringLiteral("Check1"));
    m_viewFlag->hide();

    auto *rule = new QWidget(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFixedHeight(2);
    rule->setAutoFillBackground(true);
    QPalette ruleColours = rule->palette();
    ruleColours.setColor(QPalette::Window, kGreen);
    rule->setPalette(ruleColours);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lblLabel"));
    setTextColour(m_heading, kYellow);

    m_text = new TimerLogView(m_log, this);
    m_panes = new TimerPanesView(m_log, this);

    auto *firstLine = new QHBoxLayout;
    firstLine->setSpacing(10);
    for (QWidget *link : {m_save, m_clear, m_selectAll, m_print})
        firstLine->addWidget(link);
    firstLine->addStretch(1);
    firstLine->addWidget(m_close);
    auto *secondLine = new QHBoxLayout;
    secondLine->setSpacing(10);
    secondLine->addWidget(m_autoSave);
    secondLine->addWidget(m_viewSwitch);
    secondLine->addStretch(1);
    secondLine->addWidget(m_minimize);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    column->addLayout(firstLine);
    column->addLayout(secondLine);
    column->addWidget(rule);
    column->addWidget(m_heading);
    column->addWidget(m_text, 1);
    column->addWidget(m_panes, 1);

    // The original's size, unless the font here needs more.
    const QSize twips(Twips::toPixels(kWidthTwips, logicalDpiX()), Twips::toPixels(kHeightTwips, logicalDpiY()));
    setFixedSize(twips.expandedTo(minimumSizeHint()));

    connect(m_save, &LinkLabel::clicked, this, [this] { saveAs(); });
    connect(m_clear, &LinkLabel::clicked, this, &TimerStatusWindow::clearLog);
    connect(m_selectAll, &LinkLabel::clicked, this, &TimerStatusWindow::selectAll);
    connect(m_print, &LinkLabel::clicked, this, &TimerStatusWindow::print);
    connect(m_close, &LinkLabel::clicked, this, &TimerStatusWindow::closeWindow);
    // Minimize only minimizes; changeEvent plays the resize sound for the state change.
    connect(m_minimize, &LinkLabel::clicked, this, &QWidget::showMinimized);
    connect(m_viewSwitch, &LinkLabel::clicked, this, [this] {
        clickSound();
        setStatusView(!isStatusView());
    });
    connect(m_autoSave, &QCheckBox::clicked, this, &TimerStatusWindow::clickSound);
    // Every toggle of the flag, from the switch link or setStatusView, repaints the view and
    // stores the choice.
    connect(m_viewFlag, &QCheckBox::toggled, this, [this](bool on) {
        applyView();
        SettingKeys::LogStatus.setOn(m_services.settings, on);
    });
    // logGrew gathers the view's grew signals into one scroll per pass of the event loop.
    connect(m_text, &TimerLogView::grew, this, &TimerStatusWindow::logGrew);
}

void TimerStatusWindow::load()
{
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    move(Twips::toPixels(twipsSetting(SettingKeys::TimerLogL, m_services.settings), dpiX),
         Twips::toPixels(twipsSetting(SettingKeys::TimerLogT, m_services.settings), dpiY));
    WindowPosition::keepOnScreen(this);
    m_autoSave->setChecked(SettingKeys::TimerLogS.isOn(m_services.settings));
    {
        // Reading the flag is no change of view, so nothing is stored.
        const QSignalBlocker blocker(m_viewFlag);
        // Any stored text other than "0" selects the status view.
        m_viewFlag->setChecked(SettingKeys::LogStatus.read(m_services.settings) != u"0");
    }
    // Called by hand because the blocked signal did not call it.
    applyView();
    m_loaded = true;
}

void TimerStatusWindow::open()
{
    if (!m_loaded)
        load();
    resetLinks();
    // Clearing only the minimized bit restores a minimized window and keeps any other state bits,
    // such as maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    if (!isStatusView()) {
        m_text->setFocus();
        m_text->showEnd();
    }
}

void TimerStatusWindow::unload()
{
    // A window unloaded before is loaded again first, as any use of it would.
    if (!m_loaded)
        load();
    // The log is autosaved on each unload while the box is checked, stamped with the clock's time.
    if (m_autoSave->isChecked())
        TimerLogFile::autoSave(m_services.programFolder, m_log.text(), now());
    // A minimized window's position is not stored, so the settings keep the last position saved
    // from a normal window.
    if (!isMinimized())
        WindowPosition::save(this, m_services.settings, SettingKeys::TimerLogL, SettingKeys::TimerLogT);
    SettingKeys::TimerLogS.setOn(m_services.settings, m_autoSave->isChecked());
    hide();
    // With m_loaded false, the next open or unload reads the settings again.
    m_loaded = false;
}

bool TimerStatusWindow::isStatusView() const
{
    return m_viewFlag->isChecked();
}

void TimerStatusWindow::setStatusView(bool on)
{
    m_viewFlag->setChecked(on);
}

void TimerStatusWindow::applyView()
{
    const bool status = isStatusView();
    // The switch names the view it leads to: in the status view it reads Show Log.
    m_viewSwitch->setText(status ? QStringLiteral("Show Log") : QStringLiteral("Show Status"));
    m_heading->setText(status ? QStringLiteral("Timer Status") : QStringLiteral("Timer Log"));
    m_text->setVisible(!status);
    m_panes->setVisible(status);
    // The file links act only on the log text, so they hide with it, and their kept size holds
    // Close in place.
    for (LinkLabel *link : {m_save, m_clear, m_selectAll, m_print})
        link->setVisible(!status);
    if (!status) {
        m_text->setFocus();
        m_text->showEnd();
    }
}

void TimerStatusWindow::logGrew()
{
    // Once per pass of the event loop, not per piece: moving the caret costs
    // more the longer the log, and a burst of pieces is painted once anyway.
    if (m_endPending)
        return;
    m_endPending = true;
    // A zero-delay single shot runs after the events already queued; m_endPending is cleared there
    // first, so a later piece schedules a new pass.
    QTimer::singleShot(0, this, [this] {
        m_endPending = false;
        // The newest entry comes into view; the window does not take the
        // focus from another program for it.
        if (isVisible() && !isStatusView()) {
            m_text->setFocus();
            m_text->showEnd();
        }
    });
}

void TimerStatusWindow::resetLinks()
{
    for (LinkLabel *link : {m_save, m_clear, m_selectAll, m_print, m_close, m_viewSwitch, m_minimize})
        link->reset();
    setTextColour(m_autoSave, LinkLabel::Normal);
}

void TimerStatusWindow::closeEvent(QCloseEvent *event)
{
    // A close from the window manager is the "Close" link without its sound.
    event->accept();
    // The accepted close hides the window, and as with closeWindow, unload is not called, so
    // nothing is written to the settings here.
    Q_EMIT closed();
}

void TimerStatusWindow::changeEvent(QEvent *event)
{
    // The sound plays only when a shown or minimized window changes state, so a hidden window's
    // state change makes no sound.
    if (event->type() == QEvent::WindowStateChange && (isVisible() || isMinimized()))
        m_services.sounds.playIfEnabled(TrbSound::ResizeWindow);
    QWidget::changeEvent(event);
}

bool TimerStatusWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_autoSave) {
        if (event->type() == QEvent::Enter)
            setTextColour(m_autoSave, LinkLabel::Hover);
        else if (event->type() == QEvent::Leave)
            setTextColour(m_autoSave, LinkLabel::Normal);
    }
    // Events are never swallowed here, so the box still handles its own enter and leave events.
    return QWidget::eventFilter(watched, event);
}

void TimerStatusWindow::clickSound()
{
    m_services.sounds.playIfEnabled(TrbSound::ButtonClick);
}

QDateTime TimerStatusWindow::now() const
{
    return m_services.clock.now();
}
