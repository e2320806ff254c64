#pragma once

#include "x10/x10codes.h"

#include <QStringList>

// The data bits of every command the unit panel publishes for the recorder:
// each house, either bank, units 1 to 8 On and Off, Bright, Dim and the
// three all-unit commands.
inline QStringList recorderDataBits()
{
    using X10::Command;
    QStringList dataBits;
    for (int house = 1; house <= X10::HouseCount; ++house) {
        for (bool bank : {false, true}) {
            for (int unit = 1; unit <= X10::BankSize; ++unit) {
                dataBits << X10::commandDataBits(house, bank, Command::UnitOn, unit)
                         << X10::commandDataBits(house, bank, Command::UnitOff, unit);
            }
            for (Command command : {Command::Bright, Command::Dim, Command::AllLightsOn, Command::AllLightsOff,
                                    Command::AllUnitsOff})
                dataBits << X10::commandDataBits(house, bank, command);
        }
    }
    return dataBits;
}
