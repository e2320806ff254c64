/*
 * Lays out the house selector, the unit rows, the bank slider and the group buttons, and turns
 * mouse, key and assistive input into calls on UnitPanel, whose change signals come back through
 * showHouse, showBank and showDescriptions. Unit On and Off, Bright and Dim act as soon as the
 * button goes down, either from the event filter's mouse press or from the button's pressed signal
 * for other input, while the All buttons act on the finished click. m_mouseHeld and m_clickByMouse
 * tie a press to its click, so a press sends once and only mouse clicks move the focus away. A
 * mouse press starts the indicator flashing and the release stops it.
 */
#include "unitpanelwidget.h"

#include "panel/unitpanel.h"
#include "platform/gui/tooltips.h"
#include "shell/pictures.h"
#include "sounds/eventsounds.h"
#include "x10/x10codes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// The indicator toggles every 50 ms while flashing, so one unlit-and-lit cycle takes 100 ms.
constexpr int kFlashMs = 50;
// The editor's maximum length; longer label text is cut to this when editing starts.
constexpr int kDescriptionLength = 20;
const QSize kLampSize(16, 16);

// Builds array-style object names: indexed("cmdOn", 3) gives "cmdOn(3)".
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

UnitPanelWidget::UnitPanelWidget(UnitPanel &panel, EventSounds &sounds, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_sounds(sounds)
{
    m_flash.setObjectName(QStringLiteral("tmrFlash"));
    m_flash.setParent(this);
    m_flash.setInterval(kFlashMs);
    // Each tick shows the current phase and then flips it. startFlashing resets the phase to
    // false, so after a left press lights the lamp, the first tick at 50 ms shows it unlit and the
    // next at 100 ms lit again.
    connect(&m_flash, &QTimer::timeout, this, [this] {
        showIndicator(m_flashPhase);
        m_flashPhase = !m_flashPhase;
    });
    // The widgets must exist before the connections and the show calls below, which write into
    // them.
    build();
    connect(&m_panel, &UnitPanel::houseChanged, this, &UnitPanelWidget::showHouse);
    connect(&m_panel, &UnitPanel::bankChanged, this, &UnitPanelWidget::showBank);
    connect(&m_panel, &UnitPanel::descriptionsChanged, this, &UnitPanelWidget::showDescriptions);
    // Shows the panel's present state once, since the signals report only later changes.
    showHouse(m_panel.houseIndex());
    showBank(m_panel.bank());
    showDescriptions(m_panel.descriptions());
}

void UnitPanelWidget::build()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);

    m_houseLabel = makeLabel(this, QStringLiteral("lblHousecode"), tr("House Code"));
    // Filtered so that a press on the label moves the focus to the combo box.
    m_houseLabel->installEventFilter(this);
    m_house = new QComboBox(this);
    m_house->setObjectName(QStringLiteral("cboHouse"));
    m_house->setFixedWidth(44);
    // houseLetter counts houses from 1 while combo rows count from 0, so row i holds house i + 1.
    for (int house = 1; house <= X10::HouseCount; ++house)
        m_house->addItem(QString(X10::houseLetter(house)));
    Tooltips::setTip(m_house, tr("Click on or type letter to select House Code"));
    // activated fires only on a user's choice, so showHouse setting the index does not call back
    // into the panel.
    connect(m_house, &QComboBox::activated, this, [this](int index) { m_panel.selectHouse(index); });
    auto *houseRow = new QHBoxLayout;
    houseRow->addWidget(m_houseLabel);
    houseRow->addWidget(m_house);
    houseRow->addStretch();
    grid->addLayout(houseRow, 0, 0, 1, 4);

    auto *onHeading = makeLabel(this, QStringLiteral("lblOn"), tr("ON"));
    auto *offHeading = makeLabel(this, QStringLiteral("lblOff"), tr("OFF"));
    onHeading->setAlignment(Qt::AlignCenter);
    offHeading->setAlignment(Qt::AlignCenter);
    grid->addWidget(onHeading, 1, 0);
    grid->addWidget(offHeading, 1, 1);

    // Grid rows 0 and 1 hold the house row and the headings, so unit row r sits in grid row r + 2.
    for (int row = 0; row < UnitPanel::Rows; ++row) {
        m_on[row] = makeButton(indexed("cmdOn", row), Pictures::lampOn(), QString());
        m_off[row] = makeButton(indexed("cmdOff", row), Pictures::lampOff(), QString());
        m_cell[row] = makeLabel(this, indexed("lblCell", row), QString());
        m_cell[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_cell[row]->setMinimumWidth(16);
        m_description[row] = makeLabel(this, indexed("lblDescription", row), QString());
        m_description[row]->setWordWrap(true);
        // An ignored horizontal size hint lets a long description wrap inside its column instead
        // of widening the window.
        m_description[row]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Filtered for double clicks, which open the editor, and right presses, which ask for the
        // menu.
        m_description[row]->installEventFilter(this);
        Tooltips::setTip(m_description[row], tr("Double Click to Type, Press Enter to Save"));
        grid->addWidget(m_on[row], row + 2, 0);
        grid->addWidget(m_off[row], row + 2, 1);
        grid->addWidget(m_cell[row], row + 2, 2);
        grid->addWidget(m_description[row], row + 2, 3);
    }
    grid->setColumnStretch(3, 1);

    // One shared editor, outside the layout, is placed by editDescription over whichever
    // description is being edited.
    m_descriptionEdit = new QLineEdit(this);
    m_descriptionEdit->setObjectName(QStringLiteral("txtDescription"));
    m_descriptionEdit->setMaxLength(kDescriptionLength);
    m_descriptionEdit->setFrame(false);
    m_descriptionEdit->hide();
    Tooltips::setTip(m_descriptionEdit, tr("To Save, Press ENTER when finished"));
    // editingFinished also fires when the editor loses focus; saveDescription ignores it when no
    // row is open.
    connect(m_descriptionEdit, &QLineEdit::editingFinished, this, &UnitPanelWidget::saveDescription);

    // The slider picture is a plain label; the event filter turns its left presses and its Space
    // or Enter keys into switchBank.
    m_slide = makeLabel(this, QStringLiteral("ImageSlide"), QString());
    m_slide->setFixedSize(36, 14);
    m_slide->installEventFilter(this);
    // Space or Enter switches the bank, as a click does.
    m_slide->setFocusPolicy(Qt::StrongFocus);
    m_slide->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted palette(text); }"));
    m_sliderLabel = makeLabel(this, QStringLiteral("lblSlider"), QStringLiteral("1/8             9/16"));
    m_sliderLabel->installEventFilter(this);
    auto *slideRow = new QHBoxLayout;
    slideRow->addWidget(m_slide);
    slideRow->addWidget(m_sliderLabel);
    slideRow->addStretch();
    // The slider row goes below the last unit row, and the bottom bar below that.
    grid->addLayout(slideRow, UnitPanel::Rows + 2, 0, 1, 4);

    auto *allLights = makeLabel(this, QStringLiteral("lblAllLights"), tr("All Lights"));
    auto *allOnLabel = makeLabel(this, QStringLiteral("lblAllLightsOn"), tr("ON"));
    auto *allOffLabel = makeLabel(this, QStringLiteral("lblAllLightsOff"), tr("OFF"));
    m_allOn = makeButton(QStringLiteral("cmdAllOn"), Pictures::lampOn(), tr("All Lights On"));
    m_allOff = makeButton(QStringLiteral("cmdAllOff"), Pictures::lampOff(), tr("All Lights Off"));
    // With no icon and a text-only style this button shows words; its minimum height is the
    // 16-pixel lamp plus 6.
    m_allUnitsOff = makeButton(QStringLiteral("cmdAllUOff"), QIcon(), tr("All Units Off"));
    m_allUnitsOff->setText(tr("All OFF"));
    m_allUnitsOff->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_allUnitsOff->setMinimumHeight(kLampSize.height() + 6);
    m_bright = makeButton(QStringLiteral("cmdBright"), Pictures::bright(), tr("Brighten last selected light"));
    m_dim = makeButton(QStringLiteral("cmdDim"), Pictures::dim(), tr("Dim last selected light"));
    // Pictures only: the names are what a screen reader says, tooltips or not.
    m_allOn->setAccessibleName(tr("All Lights On"));
    m_allOff->setAccessibleName(tr("All Lights Off"));
    m_bright->setAccessibleName(tr("Brighten"));
    m_dim->setAccessibleName(tr("Dim"));
    m_light = makeLabel(this, QStringLiteral("imgLight"), QString());
    m_light->setFixedSize(18, 18);
    // Starts unlit; m_light must already be sized here, since showIndicator renders at its size.
    showIndicator(false);

    auto *allBox = new QGridLayout;
    allBox->setSpacing(0);
    allBox->addWidget(allLights, 0, 0, 1, 2, Qt::AlignCenter);
    allBox->addWidget(allOnLabel, 1, 0, Qt::AlignCenter);
    allBox->addWidget(allOffLabel, 1, 1, Qt::AlignCenter);
    allBox->addWidget(m_allOn, 2, 0);
    allBox->addWidget(m_allOff, 2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(allBox);
    bottom->addWidget(m_allUnitsOff, 0, Qt::AlignBottom);
    bottom->addStretch();
    bottom->addWidget(m_bright, 0, Qt::AlignBottom);
    bottom->addWidget(m_dim, 0, Qt::AlignBottom);
    bottom->addWidget(m_light, 0, Qt::AlignBottom);
    grid->addLayout(bottom, UnitPanel::Rows + 3, 0, 1, 4);

    // These labels are handed out by dragHandles as areas that drag the window.
    m_dragHandles = {allLights, allOnLabel, allOffLabel, m_light};
}

// Every button is filtered, so its mouse presses reach pressed through eventFilter, and it is
// connected three ways: pressed sends for keyboard or assistive presses, released stops the flash
// for sending buttons, and clicked runs the All actions and the sound.
QToolButton *UnitPanelWidget::makeButton(const QString &name, const QIcon &icon, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(kLampSize);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    if (!tip.isEmpty())
        Tooltips::setTip(button, tip);
    button->installEventFilter(this);
    connect(button, &QToolButton::pressed, this, [this, button] { activated(button); });
    connect(button, &QToolButton::released, this, [this, button] {
        if (sendsAtPress(button))
            flashOff();
    });
    connect(button, &QToolButton::clicked, this, [this, button] { clicked(button); });
    return button;
}

QList<QWidget *> UnitPanelWidget::dragHandles() const
{
    return m_dragHandles;
}

bool UnitPanelWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A button event is handled first and then also passes the label checks below; only slider
    // keys are consumed, so buttons still get their own press and release.
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button && event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton mouseButton = static_cast<QMouseEvent *>(event)->button();
        // Only a left press holds the button down, so only it is marked as already sent; activated
        // then skips the pressed signal that follows.
        if (mouseButton == Qt::LeftButton)
            m_mouseHeld = button;
        pressed(button, mouseButton);
    } else if (button && event->type() == QEvent::MouseButtonRelease) {
        // The click, if any, comes after this filter within the same release.
        m_clickByMouse = button == m_mouseHeld;
        m_mouseHeld = nullptr;
        released(button);
    }

    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press on the house label gives the combo box focus.
        if (watched == m_houseLabel) {
            m_house->setFocus();
        } else if ((watched == m_slide || watched == m_sliderLabel) && mouse->button() == Qt::LeftButton) {
            switchBank();
        } else if (mouse->button() == Qt::RightButton) {
            for (QLabel *label : m_description) {
                if (watched == label)
                    Q_EMIT menuRequested(mouse->globalPosition().toPoint());
            }
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_slide) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            switchBank();
            // Consumed so the label does nothing more with the key.
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        // F2 on a unit's button edits its description, as a double click does.
        for (int row = 0; row < UnitPanel::Rows; ++row) {
            // F2 on either button of a row opens that row's description editor.
            if (watched == m_on[row] || watched == m_off[row])
                editDescription(row);
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        for (int row = 0; row < UnitPanel::Rows; ++row) {
            if (watched == m_description[row])
                editDescription(row);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UnitPanelWidget::startFlashing()
{
    m_flashPhase = false;
    m_flash.start();
}

void UnitPanelWidget::pressed(QToolButton *button, Qt::MouseButton mouseButton)
{
    startFlashing();
    // A press other than left lights the lamp at once only on a unit On button; elsewhere the
    // flash alone shows it. Either way only a left press sends.
    const bool isUnitOn = std::find(m_on.begin(), m_on.end(), button) != m_on.end();
    if (mouseButton == Qt::LeftButton || isUnitOn)
        showIndicator(true);
    if (mouseButton != Qt::LeftButton)
        return;
    // Each sending button maps to one panel call: On or Off for its row, or Bright or Dim. The All
    // buttons match nothing here and act on click.
    for (int row = 0; row < UnitPanel::Rows; ++row) {
        if (button == m_on[row])
            m_panel.unitOn(row);
        else if (button == m_off[row])
            m_panel.unitOff(row);
    }
    if (button == m_bright)
        m_panel.bright();
    else if (button == m_dim)
        m_panel.dim();
}

// Space on a focused button, or an assistive tool's press: the button goes
// down without a mouse press, and sends as a left press would. A mouse press
// sent from the event filter already, also when the pointer leaves the held
// button and comes back.
void UnitPanelWidget::activated(QToolButton *button)
{
    if (button == m_mouseHeld)
        return;
    // Cleared before the click, so a click from the keyboard or an assistive tool leaves the focus
    // on the button.
    m_clickByMouse = false;
    if (sendsAtPress(button))
        pressed(button, Qt::LeftButton);
}

// True for the eight On and eight Off buttons and for Bright and Dim, the buttons that act while
// held down.
bool UnitPanelWidget::sendsAtPress(const QToolButton *button) const
{
    return std::find(m_on.begin(), m_on.end(), button) != m_on.end()
           || std::find(m_off.begin(), m_off.end(), button) != m_off.end() || button == m_bright
           || button == m_dim;
}

// A release of any filtered button stops the flash, whether it sent or not.
void UnitPanelWidget::released(QToolButton *)
{
    flashOff();
}

void UnitPanelWidget::clicked(QToolButton *button)
{
    if (button == m_allOn)
        m_panel.allLightsOn();
    else if (button == m_allOff)
        m_panel.allLightsOff();
    else if (button == m_allUnitsOff)
        m_panel.allUnitsOff();
    // A keyboard user keeps the focus on the button, to press it again.
    if (m_clickByMouse)
        afterAction();
    // Reset so that a later keyboard click is not taken for a mouse one.
    m_clickByMouse = false;
    const bool isUnitOn = std::find(m_on.begin(), m_on.end(), button) != m_on.end();
    // While silencing is set, only unit On buttons stay quiet; every other click still sounds.
    if (!(isUnitOn && m_unitOnSilent))
        clickSound();
}

void UnitPanelWidget::flashOff()
{
    m_flash.stop();
    showIndicator(false);
}

void UnitPanelWidget::switchBank()
{
    // Every bank switch plays a click, whether it came from a mouse press or from a key on the
    // slider.
    m_panel.switchBank();
    clickSound();
}

void UnitPanelWidget::showHouse(int houseIndex)
{
    m_house->setCurrentIndex(houseIndex);
}

void UnitPanelWidget::showBank(bool bank)
{
    // Rendered at the label's fixed 36 by 14 size and the screen's pixel ratio, so it stays sharp
    // on dense screens.
    m_slide->setPixmap(Pictures::slider(bank).pixmap(m_slide->size(), devicePixelRatio()));
    Tooltips::setTip(m_slide, bank ? tr("Click for Units 1 thru 8") : tr("Click for Units 9 thru 16"));
    // The slider label copies the slider's tip, so both show the same bank hint.
    Tooltips::setTip(m_sliderLabel, Tooltips::tipOf(m_slide));
    m_slide->setAccessibleName(bank ? tr("Show Units 1 thru 8") : tr("Show Units 9 thru 16"));
    for (int row = 0; row < UnitPanel::Rows; ++row) {
        // The panel decides which unit each row shows in the current bank; the cell, the tips and
        // the accessible names all follow it.
        const QString unit = QString::number(m_panel.unitOfRow(row));
        m_cell[row]->setText(unit);
        m_cell[row]->raise();
        Tooltips::setTip(m_on[row], tr("Turn Unit %1 ON").arg(unit));
        Tooltips::setTip(m_off[row], tr("Turn Unit %1 OFF").arg(unit));
        m_on[row]->setAccessibleName(tr("Unit %1 On").arg(unit));
        m_off[row]->setAccessibleName(tr("Unit %1 Off").arg(unit));
    }
}

void UnitPanelWidget::showDescriptions(const QStringList &descriptions)
{
    // value(row) gives an empty string past the list's end, so a short list blanks the remaining
    // labels.
    for (int row = 0; row < UnitPanel::Rows; ++row)
        m_description[row]->setText(descriptions.value(row));
}

void UnitPanelWidget::editDescription(int row)
{
    // The editor covers the label, nudged 3 px down and shrunk by 4 and 1 px: a label at (60, 40)
    // sized 120 by 18 gives an editor at (60, 43) sized 116 by 17.
    const QRect label = m_description[row]->geometry();
    m_descriptionEdit->setGeometry(label.x(), label.y() + 3, label.width() - 4, label.height() - 1);
    m_descriptionEdit->setFont(m_description[row]->font());
    // Cut to 20 characters to fit the editor's maximum length.
    m_descriptionEdit->setText(m_description[row]->text().left(kDescriptionLength));
    // Remembered so saveDescription knows which row to store.
    m_editedRow = row;
    m_descriptionEdit->show();
    m_descriptionEdit->raise();
    m_descriptionEdit->setFocus();
}

void UnitPanelWidget::saveDescription()
{
    // With no row open or the editor hidden there is nothing to save, so a stray editingFinished
    // does nothing.
    if (m_editedRow < 0 || !m_descriptionEdit->isVisible())
        return;
    // If the panel refuses the text, the editor stays open on the same row for another try.
    if (!m_panel.saveDescription(m_editedRow, m_descriptionEdit->text()))
        return;
    m_editedRow = -1;
    m_descriptionEdit->hide();
}

void UnitPanelWidget::showIndicator(bool lit)
{
    m_light->setPixmap(Pictures::indicator(lit).pixmap(m_light->size(), devicePixelRatio()));
    // The lit state is also kept as a property, so it can be read from outside the widget.
    m_light->setProperty("lit", lit);
}

void UnitPanelWidget::clickSound()
{
    // Sounds are skipped while the main window is hidden, as when it is in the tray.
    if (windowVisible())
        m_sounds.playIfEnabled(TrbSound::ButtonClick);
}

void UnitPanelWidget::afterAction()
{
    // The focus moves only while the window is visible and a sink has been set; the QPointer
    // empties if the sink is destroyed.
    if (windowVisible() && m_focusSink)
        m_focusSink->setFocus();
}

bool UnitPanelWidget::windowVisible() const
{
    // The top-level window's visibility, not this widget's, decides sounds and focus moves.
    return window()->isVisible();
}
