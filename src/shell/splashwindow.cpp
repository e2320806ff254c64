/*
 * Shows the frameless splash at start-up. Its timer closes it after StartupMilliseconds and emits
 * startupClosed, and showAsAbout reopens it with the timer stopped. A click or key anywhere hides
 * it. The web label and the picture filter their own clicks and open the web site or agree.txt
 * through m_opener. m_opener defaults to the desktop opener, and setOpener can swap it. A blank
 * cover label lies under the others and is resized with the window, so every spot shows the close
 * tip.
 */
#include "splashwindow.h"

#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef TORLUND_VERSION
#error "TORLUND_VERSION must come from the build"
#endif

namespace {

// The tip on every label except the web label and the picture, which set their own.
const QString kClickToClose = QStringLiteral("Click to close");
// Looked up in the program folder by agreementPath.
const QString kAgreementFile = QStringLiteral("agree.txt");

// A sheet with a folded corner, lines of text and a seal: the licence.
QPixmap agreementPicture(int size, qreal devicePixelRatio)
{
    // size×ratio device pixels, shown at size logical pixels; 48 at ratio 2 is a 96×96 bitmap.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing uses a 32-unit grid, so a size of 48 gives a unit of 1.5 pixels.
    const qreal unit = size / 32.0;
    painter.scale(unit, unit);

    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(21, 2);
    sheet.lineTo(27, 8);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(70, 70, 70), 1.0));
    painter.setBrush(QColor(252, 252, 246));
    painter.drawPath(sheet);
    painter.setBrush(QColor(220, 220, 210));
    // The folded corner, shaded darker than the sheet.
    painter.drawPolygon(QPolygonF{QPointF(21, 2), QPointF(21, 8), QPointF(27, 8)});

    painter.setPen(QPen(QColor(120, 120, 130), 1.2));
    // Text lines at y 11, 15 and 19, then a shorter line at 23 to end the paragraph.
    for (qreal y = 11; y <= 19; y += 4)
        painter.drawLine(QPointF(9, y), QPointF(24, y));
    painter.drawLine(QPointF(9, 23), QPointF(16, 23));

    painter.setPen(QPen(QColor(120, 20, 20), 0.8));
    painter.setBrush(QColor(190, 40, 40));
    // The seal, at the lower right of the sheet.
    painter.drawEllipse(QPointF(22, 25), 3.5, 3.5);
    return pixmap;
}

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

SplashWindow::SplashWindow(const SettingsStore &settings, const QString &programFolder, UserMessages &messages,
                           QWidget *parent)
    : QFrame(parent)
    , m_settings(settings)
    , m_programFolder(programFolder)
    , m_messages(messages)
    , m_opener(&openWithDesktop)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("     "));
    // No title bar, so no close box and nothing to drag it by; a tool
    // window stays out of the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Closing the splash while the main window is still hidden (in the
    // tray) must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed from twips, so it scales with the screen's DPI.
    setFixedSize(Twips::toPixels(WidthTwips, logicalDpiX()), Twips::toPixels(HeightTwips, logicalDpiY()));

    buildLabels();
    centreOnScreen();

    // A single shot: the window closes once, emitting startupClosed first.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmr1"));
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5% late, which the user waits for.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(StartupMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::closeAfterStartup);
    m_timer->start();
}

void SplashWindow::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

QLabel *SplashWindow::addLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    Tooltips::setTip(label, kClickToClose);
    return label;
}

void SplashWindow::buildLabels()
{
    // Under the other labels, so theirs show their tips and the clicks that
    // land between them reach this window.
    m_cover = addLabel("Label3", QString());
    // It covers the whole window, and resizeEvent keeps it that way.
    m_cover->setGeometry(rect());
    m_cover->lower();

    QLabel *product = addLabel("lblProductName", QStringLiteral("Torlund "));
    QFont big = product->font();
    // 2.2 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    product->setFont(big);
    QLabel *platform = addLabel("lblPlatform", tr("For Linux"));
    QLabel *version = addLabel("lblVersion", tr("Version ") + QStringLiteral(TORLUND_VERSION));
    QLabel *description = addLabel("lblFileDescription", QStringLiteral("Control for the X10 FireCracker (CM17A)"));
    QLabel *company = addLabel("lblCompany", QStringLiteral("The Torlund developers"));
    QLabel *copyright = addLabel("lblCopyright", QStringLiteral("Copyright (c) 2026 the Torlund developers"));

    m_web = addLabel("lblWeb", tr("Click for Web Site"));
    // This label opens the page instead of closing, so its tip names it.
    Tooltips::setTip(m_web, SettingKeys::WebSite.read(m_settings));
    QFont link = m_web->font();
    link.setUnderline(true);
    m_web->setFont(link);
    m_web->setStyleSheet(QStringLiteral("color: #1a4fb0;"));
    m_web->setCursor(Qt::PointingHandCursor);
    m_web->installEventFilter(this);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    // Painted once, at the pixel ratio the window has when it is built.
    m_picture->setPixmap(agreementPicture(48, devicePixelRatioF()));
    m_picture->setCursor(Qt::PointingHandCursor);
    Tooltips::setTip(m_picture, tr("Click here to view the User License Agreement."));
    m_picture->installEventFilter(this);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(product);
    titles->addWidget(platform);
    titles->addWidget(version);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(16, 12, 16, 10);
    layout->addWidget(m_picture, 0, 0, Qt::AlignTop);
    layout->addLayout(titles, 0, 1);
    layout->addWidget(description, 1, 0, 1, 2);
    layout->addWidget(company, 2, 0, 1, 2);
    layout->addWidget(copyright, 3, 0, 1, 2);
    layout->addWidget(m_web, 4, 0, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
}

void SplashWindow::centreOnScreen()
{
    // With no screen, the window stays where it is.
    const QScreen *target = screen();
    if (!target)
        return;
    const QRect available = target->availableGeometry();
    // For an available area of 1920×1040 at the origin and a 300×200 window, the centre (959, 519)
    // minus (150, 100) gives (809, 419).
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void SplashWindow::showAsAbout()
{
    // Stopped so the About window neither closes itself nor emits startupClosed again.
    m_timer->stop();
    centreOnScreen();
    show();
    raise();
    activateWindow();
}

void SplashWindow::closeAfterStartup()
{
    Q_EMIT startupClosed();
    close();
}

QString SplashWindow::agreementPath() const
{
    return QDir(m_programFolder).filePath(kAgreementFile);
}

void SplashWindow::openWebSite()
{
    // fromUserInput adds a scheme to a bare host name; an invalid URL or a null opener does
    // nothing.
    const QUrl url = QUrl::fromUserInput(SettingKeys::WebSite.read(m_settings));
    if (url.isValid() && m_opener)
        m_opener(url);
}

void SplashWindow::openAgreement()
{
    const QString path = agreementPath();
    // A missing file gets a message, and the opener is not called.
    if (!QFileInfo(path).isFile()) {
        m_messages.inform(this, tr("The licence agreement %1 is missing.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (m_opener)
        m_opener(QUrl::fromLocalFile(path));
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    // The labels pass their clicks on to here.
    event->accept();
    hide();
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    hide();
}

void SplashWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // setFixedSize in the constructor runs before buildLabels creates the cover.
    if (m_cover)
        m_cover->setGeometry(rect());
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Everything but the two link widgets goes to the default handling.
    if (watched != m_web && watched != m_picture)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    // Swallowed so the press never reaches mousePressEvent, which would hide the window.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Kept from the window, which would hide.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *target = static_cast<QWidget *>(watched);
        // A release counts only for the left button and only inside the widget, so dragging off
        // the label cancels the click.
        if (mouse->button() == Qt::LeftButton && target->rect().contains(mouse->position().toPoint())) {
            if (watched == m_web)
                openWebSite();
            else
                openAgreement();
        }
        // The release is swallowed either way.
        return true;
    }
    default:
        return QFrame::eventFilter(watched, event);
    }
}
