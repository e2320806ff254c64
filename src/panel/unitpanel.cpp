/*
 * Turns the unit panel's house, bank and button choices into data bits sent through
 * FireCrackerPort. Each sent command is also published as recorder text, and unit-on commands as
 * group text. Selecting a house or switching the bank recomputes the current house byte and
 * reloads the descriptions, and no command is sent while no house is selected. Most commands set
 * the recorder text back to "0" first, so repeating a command still emits a change. The database
 * may be null, and the descriptions are then empty texts.
 */
#include "unitpanel.h"

#include "store/trbdatabase.h"
#include "x10/firecrackerport.h"

namespace {
const QString kRecorderReset = QStringLiteral("0");
}

UnitPanel::UnitPanel(FireCrackerPort &port, TrbDatabase *database, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_database(database)
    , m_descriptions(Rows)
{
}

void UnitPanel::selectHouse(int houseIndex)
{
    // An index outside the house range means no house; houseSelection then returns without
    // touching the house byte.
    m_houseIndex = houseIndex >= 0 && houseIndex < X10::HouseCount ? houseIndex : NoHouse;
    Q_EMIT houseChanged(m_houseIndex);
    houseSelection();
}

void UnitPanel::houseSelection()
{
    if (m_houseIndex == NoHouse)
        return;
    m_currentHouseByte = X10::currentHouseByte(m_houseIndex + 1, m_bank);
    // The first row read is 1 for the first bank and Rows + 1 for the second; without a database,
    // Rows empty texts keep the row count.
    m_descriptions = m_database ? m_database->readDescriptions(m_houseIndex, m_bank ? Rows + 1 : 1) : QStringList(Rows);
    Q_EMIT descriptionsChanged(m_descriptions);
}

void UnitPanel::switchBank()
{
    m_bank = !m_bank;
    Q_EMIT bankChanged(m_bank);
    houseSelection();
}

void UnitPanel::unitOn(int row)
{
    unitCommand(X10::Command::UnitOn, row);
}

void UnitPanel::unitOff(int row)
{
    unitCommand(X10::Command::UnitOff, row);
}

void UnitPanel::bright()
{
    unitlessCommand(X10::Command::Bright, false);
}

// While the macro recorder records, publishing asks for the pause at once;
// for Dim that question comes before the frame goes out.
void UnitPanel::dim()
{
    unitlessCommand(X10::Command::Dim, true);
}

void UnitPanel::allLightsOn()
{
    allUnitCommand(X10::Command::AllLightsOn);
}

void UnitPanel::allLightsOff()
{
    allUnitCommand(X10::Command::AllLightsOff);
}

void UnitPanel::allUnitsOff()
{
    allUnitCommand(X10::Command::AllUnitsOff);
}

void UnitPanel::unitCommand(X10::Command command, int row)
{
    if (m_houseIndex == NoHouse || row < 0 || row >= Rows)
        return;
    // Rows are 0-based, so row 0 addresses unit 1 of the current bank.
    const QString dataBits = m_currentHouseByte + X10::functionByte(command, row + 1);
    send(dataBits);
    setRecorderText(kRecorderReset);
    setRecorderText(dataBits);
    if (command == X10::Command::UnitOn)
        setGroupText(dataBits);
}

void UnitPanel::unitlessCommand(X10::Command command, bool publishBeforeSending)
{
    if (m_houseIndex == NoHouse)
        return;
    const QString dataBits = X10::unitlessHouseByte(m_currentHouseByte) + X10::functionByte(command);
    // Bright is sent before it is published; Dim is published first.
    if (!publishBeforeSending)
        send(dataBits);
    setRecorderText(kRecorderReset);
    setRecorderText(dataBits);
    if (publishBeforeSending)
        send(dataBits);
}

// No "0" step: the same all-unit button twice in a row publishes one change.
void UnitPanel::allUnitCommand(X10::Command command)
{
    if (m_houseIndex == NoHouse)
        return;
    const QString dataBits = X10::unitlessHouseByte(m_currentHouseByte) + X10::functionByte(command);
    send(dataBits);
    setRecorderText(dataBits);
}

bool UnitPanel::saveDescription(int row, const QString &text)
{
    if (m_houseIndex == NoHouse || row < 0 || row >= Rows)
        return false;
    if (m_database)
        m_database->updateDescription(m_houseIndex, unitOfRow(row), text);
    // The text shown in the row is cut to 20 characters.
    m_descriptions[row] = text.left(20);
    Q_EMIT descriptionsChanged(m_descriptions);
    return true;
}

void UnitPanel::resetRecorderText()
{
    setRecorderText(kRecorderReset);
}

void UnitPanel::send(const QString &dataBits)
{
    m_port.sendDataBits(dataBits);
}

void UnitPanel::setRecorderText(const QString &text)
{
    // Equal texts emit nothing, which is why commands publish "0" before their data bits.
    if (text == m_recorderText)
        return;
    m_recorderText = text;
    Q_EMIT recorderCommandTextChanged(text);
}

void UnitPanel::setGroupText(const QString &text)
{
    if (text == m_groupText)
        return;
    m_groupText = text;
    Q_EMIT groupCommandTextChanged(text);
}
