/*
 * Turns a command given as words into the data bits that X10::commandDataBits builds. dataBits
 * checks, in order, the word count, the house letter in the first word, the action in the last
 * word, and whether that action takes a unit. The first fault found is reported through error. The
 * kActions table drives the action lookup and also supplies the list of names for the messages.
 */
#include "sendcommand.h"

#include "x10/x10codes.h"

#include <QCoreApplication>

#include <array>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SendCommand", text);
}

struct Action
{
    const char *name;
    X10::Command command;
    bool needsUnit;
};

// needsUnit makes the middle unit word required for on and off and forbidden for every other
// action.
constexpr std::array kActions{
    Action{"on", X10::Command::UnitOn, true},
    Action{"off", X10::Command::UnitOff, true},
    Action{"bright", X10::Command::Bright, false},
    Action{"dim", X10::Command::Dim, false},
    Action{"all-lights-on", X10::Command::AllLightsOn, false},
    Action{"all-lights-off", X10::Command::AllLightsOff, false},
    Action{"all-units-off", X10::Command::AllUnitsOff, false},
};

// Two banks of X10::BankSize units; the messages give this range as 1 to 16.
constexpr int kUnitCount = 2 * X10::BankSize;

std::optional<int> houseIndexOf(const QString &word)
{
    // House indexes are 1-based, as commandDataBits takes them, and "b" matches as well as "B".
    for (int house = 1; house <= X10::HouseCount; ++house) {
        if (word.compare(QString(X10::houseLetter(house)), Qt::CaseInsensitive) == 0)
            return house;
    }
    return std::nullopt;
}

const Action *actionOf(const QString &word)
{
    for (const Action &action : kActions) {
        if (word.compare(QLatin1String(action.name), Qt::CaseInsensitive) == 0)
            return &action;
    }
    return nullptr;
}

// Returns nullopt so callers can return fail(...) directly; with a null error the message is
// dropped.
std::optional<QString> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

namespace SendCommand {

QStringList actionNames()
{
    QStringList names;
    for (const Action &action : kActions)
        names << QLatin1String(action.name);
    return names;
}

std::optional<QString> dataBits(const QStringList &words, QString *error)
{
    if (words.size() < 2 || words.size() > 3)
        return fail(error, tr("--send takes HOUSE UNIT ACTION or HOUSE ACTION, not %1 word(s)").arg(words.size()));
    const std::optional<int> house = houseIndexOf(words.first());
    if (!house)
        return fail(error, tr("unknown house code '%1': use a letter from A to P").arg(words.first()));
    const Action *action = actionOf(words.last());
    if (!action)
        return fail(error, tr("unknown action '%1': use one of %2")
                               .arg(words.last(), actionNames().join(QStringLiteral(", "))));

    if (!action->needsUnit) {
        if (words.size() == 3)
            return fail(error, tr("'%1' addresses no unit: leave out the unit number").arg(words.last()));
        // A unitless command goes out on the first bank with no unit number.
        return X10::commandDataBits(*house, false, action->command);
    }
    if (words.size() == 2)
        return fail(error, tr("'%1' needs a unit number from 1 to 16 before it").arg(words.last()));
    bool isNumber = false;
    // A word such as "12x" fails toInt, and 0 or 17 fail the range test; all three report an
    // unknown unit.
    const int unit = words.at(1).toInt(&isNumber);
    if (!isNumber || unit < 1 || unit > kUnitCount)
        return fail(error, tr("unknown unit '%1': use a number from 1 to 16").arg(words.at(1)));
    // Units 9 to 16 are units 1 to 8 of the second bank, as on the unit panel.
    const bool bank = unit > X10::BankSize;
    return X10::commandDataBits(*house, bank, action->command, bank ? unit - X10::BankSize : unit);
}

} // namespace SendCommand
