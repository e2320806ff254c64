/*
 * Builds and runs the port setup dialog: a radio group holds one option per named port, an Other
 * option with a text box, and extra options for the devices found when the window opens. The
 * choice itself lives in m_setup. Clicks and edits go to m_setup, and its changed signal repaints
 * the widgets through showState. Apply writes the port text through the keeper before it opens the
 * port. The keeper's changed signal then refreshes the current-port label. Devices are listed by
 * openFromMenu when the window is hidden, or by showEvent when no list has been made yet.
 */
#include "portsetupwindow.h"

#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"
#include "store/settingsrowkeeper.h"
#include "x10/firecrackerport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace {

// The designed size in twips, turned into pixels with the logical DPI in fitSize. At 96 DPI, with
// 1440 twips to the inch, this is 204 by 130 pixels.
constexpr int kDesignedWidthTwips = 3060;
constexpr int kDesignedHeightTwips = 1950;
// Room for any device path; nothing longer can name a port.
constexpr int kOtherBoxMaxLength = 255;

QRadioButton *makeOption(const QString &name, const QString &caption, QWidget *parent)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

} // namespace

// m_deviceLister starts as presentDevices, and setDeviceLister can replace it.
PortSetupWindow::PortSetupWindow(FireCrackerPort &port, SettingsRowKeeper &keeper, UserMessages &messages,
                                 QWidget *parent)
    : QDialog(parent)
    , m_port(port)
    , m_keeper(keeper)
    , m_messages(messages)
    , m_deviceLister(&PortSetupWindow::presentDevices)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(tr("  Port Setup"));
    // A small tool window with a close box only; it never blocks the unit
    // panel, which is where the user tests the port.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    auto *frame = new QGroupBox(tr("Select Communication Port"), this);
    frame->setObjectName(QStringLiteral("lblTitle"));
    m_options = new QButtonGroup(this);
    auto *grid = new QGridLayout;
    // Button ids equal port numbers, so id 3 is "Com 3". With two columns, number 3 goes to row
    // (3-1)/2 = 1, column (3-1)%2 = 0.
    for (int number = 1; number <= PortSetup::NamedPortCount; ++number) {
        QRadioButton *option = makeOption(QStringLiteral("optComm(%1)").arg(number), tr("Com %1").arg(number), frame);
        m_options->addButton(option, number);
        grid->addWidget(option, (number - 1) / 2, (number - 1) % 2);
    }
    QRadioButton *other = makeOption(QStringLiteral("optComm(0)"), tr("Other (enter number)"), frame);
    m_options->addButton(other, PortSetup::Other);
    grid->addWidget(other, 2, 0);
    m_otherBox = new QLineEdit(frame);
    m_otherBox->setObjectName(QStringLiteral("txtCom"));
    m_otherBox->setMaxLength(kOtherBoxMaxLength);
    grid->addWidget(m_otherBox, 2, 1);
    // Holds the device options that buildExtraOptions adds and deletes, below the fixed grid.
    m_extraLayout = new QVBoxLayout;
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(grid);
    frameLayout->addLayout(m_extraLayout);

    m_currentPort = new QLabel(this);
    m_currentPort->setObjectName(QStringLiteral("lblCommNow"));
    m_apply = new QPushButton(tr("&Apply"), this);
    m_apply->setObjectName(QStringLiteral("cmdApply"));
    m_ok = new QPushButton(tr("Ok"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_apply);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_currentPort);
    layout->addLayout(buttons);

    Tooltips::setTip(m_currentPort, tr("Test com port by clicking buttons on main window"));
    Tooltips::setTip(m_apply, tr("Apply & Save changes without closing window (use to test com port)"));
    Tooltips::setTip(m_ok, tr("Save changes and close"));
    Tooltips::setTip(m_cancel, tr("Quit without saving"));

    connect(m_options, &QButtonGroup::idClicked, this, &PortSetupWindow::choose);
    // textEdited fires only for typing, not for the setText in showState, so echoing m_setup's
    // text back does not loop.
    connect(m_otherBox, &QLineEdit::textEdited, &m_setup, &PortSetup::setOtherText);
    connect(&m_setup, &PortSetup::changed, this, &PortSetupWindow::showState);
    connect(m_apply, &QPushButton::clicked, this, &PortSetupWindow::apply);
    // The window closes whether or not the port opened; a failure is still reported by apply.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog emits finished for accept and reject alike.
    connect(this, &QDialog::finished, this, &PortSetupWindow::closed);
    // This also catches the change that apply itself makes.
    connect(&m_keeper, &SettingsRowKeeper::changed, this, &PortSetupWindow::showCurrentPort);

    // The devices are listed when the window opens, which it does afresh
    // each time: listing them costs more than building the whole window.
    showState();
    showCurrentPort();
}

void PortSetupWindow::setDeviceLister(DeviceLister lister)
{
    m_deviceLister = std::move(lister);
    // An open window keeps the devices it offers; a closed one lists anew when it opens.
    if (!isVisible())
        m_devicesListed = false;
}

// Gives one systemLocation per port that Qt finds, such as a /dev/tty path.
QStringList PortSetupWindow::presentDevices()
{
    QStringList paths;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        paths.append(info.systemLocation());
    return paths;
}

void PortSetupWindow::showEvent(QShowEvent *event)
{
    // The list is built here on the first show, or when the lister was replaced while the window
    // was hidden.
    if (!m_devicesListed)
        buildExtraOptions();
    QDialog::showEvent(event);
}

void PortSetupWindow::openFromMenu()
{
    // Building here sets m_devicesListed, so the showEvent that show() triggers does not list the
    // devices a second time.
    if (!isVisible()) {
        // Closing unloads the window: it opens afresh, offering the devices present now.
        m_setup.reset();
        buildExtraOptions();
    }
    // Runs before show(), so choose does not move focus into the Other box yet.
    choose(m_setup.optionForPortText(m_keeper.row().comPort));
    showCurrentPort();
    show();
    raise();
    activateWindow();
}

bool PortSetupWindow::apply()
{
    const QString portText = m_setup.portTextToApply(m_keeper.row().comPort);
    // Stored before the port is tried, so a port that fails is kept as well.
    m_keeper.change([&portText](SettingsRow &row) { row.comPort = portText; });
    const bool opened = m_port.open(portText);
    m_setup.applyFinished(opened);
    if (!opened)
        m_messages.inform(this, PortSetup::failureText(portText, PortSetup::reasonFrom(m_port.failureMessage())));
    return opened;
}

void PortSetupWindow::buildExtraOptions()
{
    // Only ids at FirstExtra or above are devices, and removing a button from the group does not
    // free it, hence the delete.
    const QList<QAbstractButton *> buttons = m_options->buttons();
    for (QAbstractButton *button : buttons) {
        if (m_options->id(button) >= PortSetup::FirstExtra) {
            m_options->removeButton(button);
            delete button;
        }
    }
    QStringList namedPaths;
    for (int number = 1; number <= PortSetup::NamedPortCount; ++number)
        namedPaths.append(FireCrackerPort::devicePathFor(QString::number(number)));
    // A null lister counts as no devices. The named ports' paths go in alongside the device list,
    // and the options come from what extraPortsFrom returns.
    m_setup.setExtraPorts(PortSetup::extraPortsFrom(m_deviceLister ? m_deviceLister() : QStringList(), namedPaths));
    m_devicesListed = true;

    QWidget *frame = m_otherBox->parentWidget();
    const QStringList &extra = m_setup.extraPorts();
    for (int index = 0; index < extra.size(); ++index) {
        // For example, index 2 gets id FirstExtra + 2 and name optDevice(2). The simulated entry
        // gets its own caption and tooltip instead of its path.
        const bool simulated = extra.at(index) == PortSetup::SimulatedName;
        QRadioButton *option = simulated
            ? makeOption(QStringLiteral("optSim"), tr("Simulated FireCracker (no hardware)"), frame)
            : makeOption(QStringLiteral("optDevice(%1)").arg(index), extra.at(index), frame);
        if (simulated)
            Tooltips::setTip(option, tr("Send to a FireCracker in software and watch it in the device monitor"));
        m_options->addButton(option, PortSetup::FirstExtra + index);
        m_extraLayout->addWidget(option);
    }
    // The new buttons may include the chosen id, so it is checked again, and the window grows to
    // fit longer captions.
    showState();
    fitSize();
}

void PortSetupWindow::choose(int option)
{
    m_setup.choose(option);
    if (option == PortSetup::Other && isVisible())
        m_otherBox->setFocus();
}

void PortSetupWindow::showState()
{
    // A chosen id that has no button leaves the checks as they are.
    if (QAbstractButton *chosen = m_options->button(m_setup.chosen()))
        chosen->setChecked(true);
    m_otherBox->setEnabled(m_setup.otherBoxEnabled());
    // Setting equal text would still move the cursor to the end while the user types.
    if (m_otherBox->text() != m_setup.otherText())
        m_otherBox->setText(m_setup.otherText());
    m_apply->setEnabled(m_setup.applyEnabled());
}

void PortSetupWindow::showCurrentPort()
{
    m_currentPort->setText(PortSetup::currentPortText(m_keeper.row().comPort));
    // A device path can be longer than the window was.
    fitSize();
}

void PortSetupWindow::fitSize()
{
    // The fixed size is the larger of the layout's hint and the designed size in each dimension. A
    // hint of 220×120 against 204×130 gives 220×130.
    const QSize designed(Twips::toPixels(kDesignedWidthTwips, logicalDpiX()),
                         Twips::toPixels(kDesignedHeightTwips, logicalDpiY()));
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(sizeHint().expandedTo(designed));
}
