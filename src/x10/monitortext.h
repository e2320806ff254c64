#pragma once

#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QString>
#include <QTime>

// The texts of the device monitor: one row per frame the simulated FireCracker
// received, in fixed-width columns (time, house, unit, function, data bits).
namespace MonitorText {

inline constexpr int MaxRows = 1000;

// "On", "Off", "Bright", "Dim", "All Lights On", "All Lights Off", "All Units Off".
QString functionName(X10::Command command);
// The unit is blank for the commands that address no unit.
QString commandRow(const QTime &time, const DecodedCommand &command);
QString malformedRow(const QTime &time, const QString &bits, const QString &reason);
// A cell of the unit grid: its number over its state.
QString unitCell(int unit, bool on);

} // namespace MonitorText
