/*
 * Builds the timer information tool window: a wrapped label with informationText, a hidden
 * read-only guide view in the same grid cell, and More, Help and Close buttons. More is shown only
 * when the guide file exists in the program folder. Each press of More rereads the file and swaps
 * which of the label and the guide is visible. open centres and activates the window; changeEvent
 * closes it once it stops being the active window. With WA_DeleteOnClose, every close deletes the
 * window.
 */
#include "timerinfowindow.h"

#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Wide enough for the four paragraphs in a few lines each.
constexpr int kLeastWidth = 440;

} // namespace

TimerInfoWindow::TimerInfoWindow(const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmTimeNfo"));
    setWindowTitle(QStringLiteral("   Timer Information"));
    // Every way of closing, the Close button or losing the focus, deletes this window, so a
    // pointer to it is not usable after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

QString TimerInfoWindow::informationText()
{
    // A single line break follows the first sentence; blank lines separate the other paragraphs.
    return tr("The Timers will run any of the macros that have been previously set up.") + u'\n'
           + tr("First select the macro from the list and set the time to start.  Then click on the '--->' button "
                "to enter the timer.")
           + QStringLiteral("\n\n")
           + tr("The 'Loop Timer' is designed to loop through X10's Xcam2s.  Off commands are not needed for these "
                "cameras.")
           + QStringLiteral("\n\n")
           + tr("Use caution overlapping timers.  If a timer starts while another timer is running, the first timer "
                "will be interupted until the second timer is finished.  The 1st timer will then complete.");
}

void TimerInfoWindow::build()
{
    m_information = new QLabel(informationText(), this);
    m_information->setObjectName(QStringLiteral("lblInfo"));
    m_information->setWordWrap(true);
    m_information->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_guide = new QPlainTextEdit(this);
    m_guide->setObjectName(QStringLiteral("txtMore"));
    m_guide->setReadOnly(true);
    m_guide->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_guide->hide();

    m_more = new QPushButton(tr("&More"), this);
    m_more->setObjectName(QStringLiteral("cmdMore"));
    Tooltips::setTip(m_more, tr("More info and step by step instructions"));
    // Whether the guide file exists is checked once here; a file that appears later leaves the
    // button hidden.
    m_more->setVisible(QFile::exists(guidePath()));
    connect(m_more, &QPushButton::clicked, this, &TimerInfoWindow::toggleGuide);

    auto *help = new QPushButton(tr("&Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    Tooltips::setTip(help, tr("More info and step by step instructions"));
    connect(help, &QPushButton::clicked, this, [this] {
        Q_EMIT helpRequested(QStringLiteral("trbHelp.html#TimerSetup"));
    });

    auto *closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    connect(closeButton, &QPushButton::clicked, this, [this] {
        // closed is emitted before close(), while the window is still open.
        Q_EMIT closed();
        close();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_more);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(closeButton);

    // The guide covers the information where both would be.
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_information, 0, 0);
    // Both widgets share cell (0, 0), and the guide starts hidden.
    grid->addWidget(m_guide, 0, 0);
    grid->addLayout(buttons, 1, 0);
    grid->setRowStretch(0, 1);

    // Twips are converted with the horizontal DPI for both sides. The width is at least
    // kLeastWidth, and the height is at least what the wrapped grid needs at that width; for
    // example, a converted width under 440 becomes 440.
    const double dpi = logicalDpiX();
    const int width = std::max(Twips::toPixels(WidthTwips, dpi), kLeastWidth);
    const int height = std::max(Twips::toPixels(HeightTwips, dpi), grid->totalHeightForWidth(width));
    setFixedSize(width, height);
}

QString TimerInfoWindow::guidePath() const
{
    return QDir(m_programFolder).filePath(QLatin1String(GuideFile));
}

void TimerInfoWindow::toggleGuide()
{
    QFile file(guidePath());
    // If the file cannot be read, nothing changes and the current view stays.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The text is reloaded on every press, even when the guide is about to be hidden.
    m_guide->setPlainText(QString::fromUtf8(file.readAll()));
    // The state before the swap decides the direction: a hidden guide is shown and the label is
    // hidden.
    const bool showGuide = m_guide->isHidden();
    m_guide->setVisible(showGuide);
    m_information->setVisible(!showGuide);
}

void TimerInfoWindow::open()
{
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TimerInfoWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Closes only a visible window that has just lost activation.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        close();
}
