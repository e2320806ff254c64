/*
 * Help window with a toolbar, a row of quick-topic buttons and a QTextBrowser showing pages from
 * the program folder. openAt places the window from geometry stored in twips, shows it and loads
 * the starting address; the toolbar and topic buttons then drive the browser, and each page shown
 * updates the title and m_history. m_startingAddress is where Snap back returns, and each topic
 * button replaces it. Closing stores the geometry unless minimised or maximised, then emits
 * closed.
 */
#include "helpviewer.h"

#include "help/gui/helptopics.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/windowposition.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

HelpViewer::HelpViewer(SettingsStore &settings, const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_settings(settings)
    , m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmBrowser"));
    build();
}

void HelpViewer::build()
{
    m_page = new QTextBrowser(this);
    m_page->setObjectName(QStringLiteral("brwWebBrowser"));
    // Web addresses go to the desktop's browser: the viewer shows only our pages.
    m_page->setOpenExternalLinks(true);
    // Every page change sets the title and history in pageShown.
    connect(m_page, &QTextBrowser::sourceChanged, this, &HelpViewer::pageShown);

    // The page takes whatever the toolbar and the topic row leave.
    auto *layout = new QVBoxLayout(this);
    // No margins or spacing, so the three parts sit edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildTopicRow());
    layout->addWidget(m_page, 1);
}

QToolBar *HelpViewer::buildToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbToolBar"));
    // Back and Forward move through the browser's own history.
    connect(addToolButton(toolBar, "Back", tr("Back"), tr("Back"), QStyle::SP_ArrowBack), &QToolButton::clicked,
            m_page, &QTextBrowser::backward);
    connect(addToolButton(toolBar, "Forward", tr("  Forward  "), tr("  Forward  "), QStyle::SP_ArrowForward),
            &QToolButton::clicked, m_page, &QTextBrowser::forward);
    connect(addToolButton(toolBar, "Refresh", tr("Refresh"), tr("Refresh"), QStyle::SP_BrowserReload),
            &QToolButton::clicked, this, &HelpViewer::refresh);
    connect(addToolButton(toolBar, "Home", tr("Main"), tr("Top Level"), QStyle::SP_DirHomeIcon),
            &QToolButton::clicked, this, [this] {
                // Main always loads the contents page, whatever page was opened first.
                m_page->setSource(HelpTopics::address(m_programFolder, QString::fromLatin1(HelpTopics::Contents)));
            });
    connect(addToolButton(toolBar, "Snap", tr("Snap back"), tr("Snap Back to Last Topic"), QStyle::SP_ArrowUp),
            &QToolButton::clicked, this, [this] { m_page->setSource(m_startingAddress); });
    // The empty text makes Exit an icon-only button.
    connect(addToolButton(toolBar, "Exit", QString(), tr(" Close Help "), QStyle::SP_DialogCloseButton),
            &QToolButton::clicked, this, &QWidget::close);
    return toolBar;
}

QToolButton *HelpViewer::addToolButton(QToolBar *toolBar, const char *key, const QString &text, const QString &tip,
                                       QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(toolBar);
    button->setObjectName(QLatin1String(key));
    button->setText(text);
    button->setIcon(style()->standardIcon(icon));
    // Buttons with text show it under the icon; an empty text leaves the icon alone.
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    Tooltips::setTip(button, tip);
    toolBar->addWidget(button);
    return button;
}

QWidget *HelpViewer::buildTopicRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    for (int index = 0; index < int(std::size(HelpTopics::QuickTopics)); ++index) {
        const HelpTopics::QuickTopic &topic = HelpTopics::QuickTopics[index];
        auto *button = new QPushButton(QString::fromLatin1(topic.caption), row);
        button->setObjectName(QStringLiteral("cmdTopic(%1)").arg(index));
        const QString page = QString::fromLatin1(topic.page);
        // The page is captured by value, as the loop's text is gone when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, page] { goToTopic(page); });
        layout->addWidget(button);
        // Kept so openAt can hide the editor topic when its page is missing.
        if (index == HelpTopics::EditorTopic)
            m_editorTopic = button;
    }
    // The stretch keeps the topic buttons at the left.
    layout->addStretch();
    return row;
}

void HelpViewer::openAt(const QUrl &startingAddress)
{
    // Placed before show, so the window appears at its stored place and size.
    placeWindow();
    show();
    raise();
    activateWindow();
    m_startingAddress = startingAddress;
    // An empty address keeps the page already shown.
    if (!startingAddress.isEmpty())
        m_page->setSource(startingAddress);
    const QString editorPage = QDir(m_programFolder).filePath(QString::fromLatin1(HelpTopics::Editor));
    // Checked at each open, so the editor topic follows whether its page is in the program folder.
    m_editorTopic->setVisible(QFileInfo::exists(editorPage));
}

void HelpViewer::goToTopic(const QString &page)
{
    // A topic becomes the new Snap back target.
    m_startingAddress = HelpTopics::address(m_programFolder, page);
    m_page->setSource(m_startingAddress);
    m_page->setFocus();
}

void HelpViewer::refresh()
{
    // reload() would return to the anchor the page was first loaded at and
    // add that to the history; an emptied view reads the file again for
    // the address shown now.
    const QUrl shown = m_page->source();
    if (shown.isEmpty())
        return;
    m_page->clear();
    m_page->setSource(shown);
}

void HelpViewer::pageShown(const QUrl &address)
{
    const QString title = m_page->documentTitle();
    setWindowTitle(title.isEmpty() ? address.fileName() : title);
    // Removing before prepending keeps the newest first without duplicates: A, B, A gives [A, B].
    m_history.removeAll(address);
    m_history.prepend(address);
}

void HelpViewer::placeWindow()
{
    // Stored values are twips; each axis converts with its own logical DPI.
    const auto pixels = [this](const SettingKey &key, double dpi) {
        return Twips::toPixels(key.read(m_settings).toInt(), dpi);
    };
    move(pixels(SettingKeys::HelpLeft, logicalDpiX()), pixels(SettingKeys::HelpTop, logicalDpiY()));
    resize(pixels(SettingKeys::HelpWidth, logicalDpiX()), pixels(SettingKeys::HelpHeight, logicalDpiY()));
    // Pulls the window back if the stored place is off the screens now attached.
    WindowPosition::keepOnScreen(this);
}

void HelpViewer::storeGeometry()
{
    const auto store = [this](const SettingKey &key, int pixels, double dpi) {
        // Pixels are stored back as twips, the unit placeWindow reads.
        key.write(m_settings, QString::number(Twips::fromPixels(pixels, dpi)));
    };
    store(SettingKeys::HelpLeft, x(), logicalDpiX());
    store(SettingKeys::HelpTop, y(), logicalDpiY());
    store(SettingKeys::HelpWidth, width(), logicalDpiX());
    store(SettingKeys::HelpHeight, height(), logicalDpiY());
}

void HelpViewer::closeEvent(QCloseEvent *event)
{
    // A minimised or maximised window keeps the geometry it had before.
    if (!isMinimized() && !isMaximized())
        storeGeometry();
    QWidget::closeEvent(event);
    // Emitted on each close after the geometry step; the launcher relays it as viewerClosed.
    Q_EMIT closed();
}
