#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One command typed as words, the way a script names it: HOUSE UNIT ACTION
// ("A 1 on", "b 12 off") or HOUSE ACTION ("C dim", "D all-lights-off").
namespace SendCommand {

// The action words, as the usage text lists them.
QStringList actionNames();

// The 16 data bits the unit panel would send for the command, or nothing
// with a message naming the word that is wrong.
std::optional<QString> dataBits(const QStringList &words, QString *error);

} // namespace SendCommand
