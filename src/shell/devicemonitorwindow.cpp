/*
 * Shows what the port's simulated FireCracker decodes. Each decoded command or malformed frame
 * becomes a time-stamped row in a list capped at MonitorText::MaxRows. A grid of sixteen labels
 * mirrors the on/off state of the house picked in the combo box. The window keeps references to
 * the port and to the simulator the port hands out, so both must outlive it. Simulator signals
 * drive the list and the grid, a change of house repaints the whole grid from the simulator, and
 * the port's stateChanged rewrites the status line above.
 */
#include "devicemonitorwindow.h"

#include "x10/firecrackerport.h"
#include "x10/monitortext.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Sixteen units in eight columns give two rows: unit 9 goes to row (9 - 1) / 8 = 1, column (9 - 1)
// % 8 = 0.
constexpr int kGridColumns = 8;
const QString kOnStyle = QStringLiteral("background-color: #ffd84a; color: black;");
const QString kOffStyle = QStringLiteral("background-color: #9a9a9a; color: black;");
const QString kFailedStyle = QStringLiteral("color: #c00000; font-weight: bold;");

} // namespace

DeviceMonitorWindow::DeviceMonitorWindow(FireCrackerPort &port, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_port(port)
    , m_device(port.simulator())
{
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(tr("Virtual FireCracker"));

    m_portState = new QLabel(this);
    m_portState->setObjectName(QStringLiteral("lblPortState"));
    m_portState->setWordWrap(true);
    m_portState->setTextFormat(Qt::PlainText);

    m_received = new QListWidget(this);
    m_received->setObjectName(QStringLiteral("lstReceived"));
    m_received->setAccessibleName(tr("Commands received"));
    // The rows are columns of fixed width, one line each: laying out a
    // thousand rows again for every new one would make a busy device lag.
    m_received->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_received->setUniformItemSizes(true);
    m_received->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_house = new QComboBox(this);
    m_house->setObjectName(QStringLiteral("cboMonitorHouse"));
    // Each item's data is the house number, 1 to X10::HouseCount, with its letter as text; house()
    // reads this data back, not the index.
    for (int house = 1; house <= X10::HouseCount; ++house)
        m_house->addItem(QString(X10::houseLetter(house)), house);
    auto *houseLabel = new QLabel(tr("&House code"), this);
    houseLabel->setBuddy(m_house);

    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("gridUnits"));
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setSpacing(2);
    // Cells are stored at index unit - 1, which showUnit relies on when it maps a unit number back
    // to its label.
    for (int unit = 1; unit <= int(m_units.size()); ++unit) {
        auto *cell = new QLabel(grid);
        cell->setObjectName(QStringLiteral("lblUnit(%1)").arg(unit));
        cell->setAlignment(Qt::AlignCenter);
        cell->setMinimumWidth(cell->fontMetrics().horizontalAdvance(QStringLiteral("Off")) * 2);
        gridLayout->addWidget(cell, (unit - 1) / kGridColumns, (unit - 1) % kGridColumns);
        m_units[unit - 1] = cell;
    }

    auto *houseRow = new QHBoxLayout;
    houseRow->addWidget(houseLabel);
    houseRow->addWidget(m_house);
    houseRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_portState);
    layout->addWidget(m_received, 1);
    layout->addLayout(houseRow);
    layout->addWidget(grid);

    // These connections end when the window is destroyed, so rows and cell updates stop with it.
    connect(&m_device, &SimulatedFireCracker::commandDecoded, this, &DeviceMonitorWindow::showCommand);
    connect(&m_device, &SimulatedFireCracker::malformedFrame, this, &DeviceMonitorWindow::showMalformed);
    connect(&m_device, &SimulatedFireCracker::unitStateChanged, this, &DeviceMonitorWindow::showUnit);
    // Switching house repaints all sixteen cells, because showUnit drops every update for a house
    // that is not shown.
    connect(m_house, &QComboBox::currentIndexChanged, this, &DeviceMonitorWindow::showHouse);
    connect(&m_port, &FireCrackerPort::stateChanged, this, &DeviceMonitorWindow::showPortState);

    // Without these two calls the grid and the status line would stay blank until the first change
    // arrives.
    showHouse();
    showPortState();
    // Never smaller than 560 by 420, but larger if the layout asks for more.
    resize(sizeHint().expandedTo(QSize(560, 420)));
}

int DeviceMonitorWindow::house() const
{
    return m_house->currentData().toInt();
}

void DeviceMonitorWindow::addRow(const QString &text)
{
    // Follow new rows only while the user has not scrolled back to read.
    QScrollBar *scroll = m_received->verticalScrollBar();
    // Read before adding: the new row raises the maximum, so a comparison made afterwards would
    // never find the view at the end.
    const bool atEnd = scroll->value() == scroll->maximum();
    m_received->addItem(text);
    // Oldest rows go first; with MaxRows rows already listed, each new row removes one at the top.
    // takeItem hands the item over, hence the delete.
    while (m_received->count() > MonitorText::MaxRows)
        delete m_received->takeItem(0);
    if (atEnd)
        m_received->scrollToBottom();
}

void DeviceMonitorWindow::showCommand(const DecodedCommand &command)
{
    addRow(MonitorText::commandRow(QTime::currentTime(), command));
}

void DeviceMonitorWindow::showMalformed(const QString &bits, const QString &reason)
{
    addRow(MonitorText::malformedRow(QTime::currentTime(), bits, reason));
}

void DeviceMonitorWindow::showUnit(int houseIndex, int unit, bool on)
{
    // Updates for other houses, and unit numbers outside 1 to 16, are ignored; showHouse fills the
    // grid when the house changes.
    if (houseIndex != house() || unit < 1 || unit > int(m_units.size()))
        return;
    QLabel *cell = m_units[unit - 1];
    cell->setText(MonitorText::unitCell(unit, on));
    cell->setStyleSheet(on ? kOnStyle : kOffStyle);
}

void DeviceMonitorWindow::showHouse()
{
    // Each cell is read from the simulator's state, so the grid is right even for changes made
    // while another house was shown.
    for (int unit = 1; unit <= int(m_units.size()); ++unit)
        showUnit(house(), unit, m_device.isOn(house(), unit));
}

void DeviceMonitorWindow::showPortState()
{
    const bool failed = m_port.linesFailed();
    QString text;
    // The failure is checked first, so it is reported even when the port also counts as open or
    // relayed.
    if (failed)
        text = tr("Port not answering: %1. Nothing is sent until the port is set up again.").arg(m_port.lineFailure());
    else if (!m_port.isOpen())
        text = tr("Port: none open; nothing is sent.");
    else if (m_port.relayed())
        text = tr("Port: %1, held by TRB's service; shown here is what its device received").arg(m_port.deviceName());
    else if (m_port.simulated())
        text = tr("Port: the simulated FireCracker");
    else
        text = tr("Port: %1 (frames go to the device and are not shown here)").arg(m_port.deviceName());
    m_portState->setText(text);
    m_portState->setAccessibleName(text);
    // An empty style sheet returns the label to its default look once the port answers again.
    m_portState->setStyleSheet(failed ? kFailedStyle : QString());
}
