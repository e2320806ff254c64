/*
 * Builds the monitor's row and cell texts from decoded commands, translated under the MonitorText
 * context, with fixed widths and two-space separators so the columns line up.
 */
#include "monitortext.h"

#include <QCoreApplication>

namespace {

// "All Lights Off" is the longest function name.
constexpr int kFunctionWidth = 14;
// Unit numbers up to 16 are right-aligned in two characters, and a blank unit pads to two spaces.
constexpr int kUnitWidth = 2;
const QString kSeparator = QStringLiteral("  ");

QString tr(const char *text)
{
    return QCoreApplication::translate("MonitorText", text);
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

namespace MonitorText {

QString functionName(X10::Command command)
{
    switch (command) {
    case X10::Command::UnitOn:
        return tr("On");
    case X10::Command::UnitOff:
        return tr("Off");
    case X10::Command::Bright:
        return tr("Bright");
    case X10::Command::Dim:
        return tr("Dim");
    case X10::Command::AllLightsOn:
        return tr("All Lights On");
    case X10::Command::AllLightsOff:
        return tr("All Lights Off");
    case X10::Command::AllUnitsOff:
        return tr("All Units Off");
    }
    // For any value the switch does not list, the function column is empty.
    return {};
}

QString commandRow(const QTime &time, const DecodedCommand &command)
{
    // The decoder gives house index 0 when no house code matches, and it shows as '?'.
    const bool validHouse = command.houseIndex >= 1 && command.houseIndex <= X10::HouseCount;
    const QString house = validHouse ? QString(X10::houseLetter(command.houseIndex)) : QStringLiteral("?");
    const QString unit = command.unit > 0 ? QString::number(command.unit) : QString();
    // Example: unit 3 of house A at 10:02:03.004 starts "10:02:03.004  A   3  On", and the
    // function name is padded to 14 characters so the data bits column lines up.
    return timeText(time) + kSeparator + house + kSeparator + unit.rightJustified(kUnitWidth) + kSeparator
        + functionName(command.command).leftJustified(kFunctionWidth) + kSeparator + command.dataBits;
}

QString malformedRow(const QTime &time, const QString &bits, const QString &reason)
{
    // Malformed rows have no house, unit or function columns, so the reason does not line up with
    // command rows.
    return timeText(time) + kSeparator + tr("Malformed frame (%1): %2").arg(reason, bits);
}

QString unitCell(int unit, bool on)
{
    return QString::number(unit) + QLatin1Char('\n') + (on ? tr("On") : tr("Off"));
}

} // namespace MonitorText
