/*
 * A top-level window for previewing a macro report before printing. showReport puts the text in an
 * editable, non-wrapping box and brings the window forward. Print hands whatever the box holds to
 * the shared MacroPrinter and then closes. Every close, whether by button or by the title bar,
 * plays the click sound, and minimizing plays the Resize Window sound.
 */
#include "printpreviewwindow.h"

#include "editor/gui/macroprinter.h"
#include "editor/gui/reportlook.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/twips.h"
#include "sounds/eventsounds.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Sizes are in twips and are turned into pixels by Twips::toPixels with the logical DPI at
// construction.
constexpr int kWidthTwips = 6870;
constexpr int kHeightTwips = 3795;
// The text box fills the window but for this margin and the buttons below it.
constexpr int kMarginTwips = 100;

} // namespace

// Qt::Window gives the preview its own top-level window even though it has a parent.
PrintPreviewWindow::PrintPreviewWindow(MacroPrinter &printer, EventSounds &sounds, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_printer(printer)
    , m_sounds(sounds)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(tr("Print Preview"));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtPreview"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A report line stays one line, as on paper; the columns would not line up wrapped.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont font = ReportLook::font(ReportLook::PreviewPointSize);
    m_text->setFont(font);
    // Tab stops come from the report font, so tab-separated columns line up as they do on paper.
    m_text->setTabStopDistance(ReportLook::tabStopDistance(font));

    QPushButton *printButton = namedButton(this, "Command1", tr("&Print"));
    QPushButton *closeButton = namedButton(this, "Command2", tr("&Close"));
    connect(printButton, &QPushButton::clicked, this, &PrintPreviewWindow::print);
    // Closing through QWidget::close goes through closeEvent, so the button also plays the click
    // sound.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    const int margin = Twips::toPixels(kMarginTwips, logicalDpiX());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    // Stretch 1 gives all spare height to the text box and leaves the buttons at their natural
    // size.
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    resize(Twips::toPixels(kWidthTwips, logicalDpiX()), Twips::toPixels(kHeightTwips, logicalDpiY()));
}

void PrintPreviewWindow::showReport(const QString &reportText)
{
    m_text->setPlainText(reportText);
    // Raising and activating brings an already open preview to the front with the new text.
    show();
    raise();
    activateWindow();
}

QString PrintPreviewWindow::text() const
{
    return m_text->toPlainText();
}

void PrintPreviewWindow::print()
{
    // The box is editable, so any changes the user made in the preview are what gets printed.
    m_printer.print(this, text());
    close();
}

void PrintPreviewWindow::closeEvent(QCloseEvent *event)
{
    m_sounds.playIfEnabled(QuillmarkSound::ButtonClick);
    event->accept();
}

void PrintPreviewWindow::changeEvent(QEvent *event)
{
    // Only minimizing plays the sound; every state change still reaches the base class.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        m_sounds.playIfEnabled(QuillmarkSound::ResizeWindow);
    QWidget::changeEvent(event);
}
