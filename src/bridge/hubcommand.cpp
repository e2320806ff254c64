/*
 * Turns an MQTT message from the hub into a HubCommand, or into nothing plus a readable reason.
 * parseHubCommand strips the base topic, tries the unit, house and group topic patterns in turn
 * and then the fixed macro topic, and hands the match to a helper for that kind. Each helper
 * checks the payload and, for groups and macros, the catalogue. dataBits later maps a Unit or
 * House command back onto the words SendCommand takes, using the same house-action table the
 * parser checked against.
 */
#include "hubcommand.h"

#include "hubhouseactions.h"

#include "macros/sendcommand.h"
#include "x10/x10codes.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HubCommand", text);
}

// Writes the reason only when the caller asked for one; the empty result is what signals failure.
std::optional<HubCommand> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

// Case-insensitive, so "on", "On" and "ON" all count; anything else gives no answer rather than
// off.
std::optional<bool> onOff(const QByteArray &payload)
{
    if (payload.compare("ON", Qt::CaseInsensitive) == 0)
        return true;
    if (payload.compare("OFF", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Echoes at most the first 40 bytes of the payload, so an error message stays short however long
// the payload is.
QString shown(const QByteArray &payload)
{
    return QString::fromUtf8(payload.left(40));
}

std::optional<HubCommand> unitCommand(const QRegularExpressionMatch &match, const QByteArray &payload, QString *error)
{
    const std::optional<bool> on = onOff(payload);
    if (!on)
        return fail(error, tr("a unit takes ON or OFF, not '%1'").arg(shown(payload)));
    HubCommand command;
    command.kind = HubCommand::Kind::Unit;
    // The pattern allows only A..P here, so subtracting 'A' gives 0..15, and the unit capture is
    // 1..16: "C12/set" gives house 2, unit 12.
    command.houseIndex = match.captured(1).at(0).unicode() - u'A';
    command.unit = match.captured(2).toInt();
    command.on = *on;
    return command;
}

std::optional<HubCommand> houseCommand(const QRegularExpressionMatch &match, const QByteArray &payload,
                                       QString *error)
{
    for (const HubHouseAction &action : kHubHouseActions) {
        if (payload.compare(action.payload, Qt::CaseInsensitive) == 0) {
            HubCommand command;
            command.kind = HubCommand::Kind::House;
            command.houseIndex = match.captured(1).at(0).unicode() - u'A';
            // Stores the table's spelling, not the payload's, so "dim" is kept as "DIM" and the
            // exact comparison in dataBits finds the action.
            command.houseAction = QLatin1String(action.payload);
            return command;
        }
    }
    // The error lists every accepted payload, built from the same table the loop checked.
    QStringList words;
    for (const HubHouseAction &action : kHubHouseActions)
        words << QLatin1String(action.payload);
    return fail(error, tr("a house code takes one of %1, not '%2'").arg(words.join(QStringLiteral(", ")), shown(payload)));
}

std::optional<HubCommand> groupCommand(const HubCatalogue &catalogue, const QRegularExpressionMatch &match,
                                       const QByteArray &payload, QString *error)
{
    // Topics count groups from 1 and the catalogue from 0: "group/3/set" looks for index 2, and
    // only a group the catalogue names passes.
    const int index = match.captured(1).toInt() - 1;
    const bool named = std::any_of(catalogue.groups.cbegin(), catalogue.groups.cend(),
                                   [index](const HubCatalogue::Group &group) { return group.index == index; });
    if (!named)
        return fail(error, tr("there is no group %1").arg(match.captured(1)));
    const std::optional<bool> on = onOff(payload);
    if (!on)
        return fail(error, tr("a group takes ON or OFF, not '%1'").arg(shown(payload)));
    HubCommand command;
    command.kind = HubCommand::Kind::Group;
    command.group = index;
    command.on = *on;
    return command;
}

std::optional<HubCommand> macroCommand(const HubCatalogue &catalogue, const QByteArray &payload, QString *error)
{
    const QString name = QString::fromUtf8(payload);
    // The name is joined to the program folder later: nothing that leaves it
    // or ends the path early, and only bytes that read back as themselves.
    // Without a '/', only "." and ".." name a folder; "wait...cro" is a file.
    if (payload.isEmpty() || payload.contains('/') || payload.contains('\0') || payload == "." || payload == ".."
        || name.toUtf8() != payload)
        return fail(error, tr("'%1' is not a bare macro file name").arg(shown(payload)));
    // The name must match a catalogue entry exactly, case included.
    if (!catalogue.macros.contains(name))
        return fail(error, tr("there is no macro '%1'").arg(name));
    HubCommand command;
    command.kind = HubCommand::Kind::Macro;
    command.macro = name;
    return command;
}

} // namespace

QString HubCommand::dataBits() const
{
    // X10::houseLetter counts houses from 1, hence the +1 on the 0-based index.
    const QString house(X10::houseLetter(houseIndex + 1));
    // Builds the same words a SEND request uses, e.g. house 0, unit 3, on becomes "A", "3", "on";
    // a refusal from SendCommand becomes an empty string.
    if (kind == Kind::Unit)
        return SendCommand::dataBits({house, QString::number(unit), on ? QStringLiteral("on") : QStringLiteral("off")},
                                     nullptr)
            .value_or(QString());
    if (kind == Kind::House) {
        for (const HubHouseAction &action : kHubHouseActions) {
            if (houseAction == QLatin1String(action.payload))
                return SendCommand::dataBits({house, QLatin1String(action.sendWord)}, nullptr).value_or(QString());
        }
    }
    // Group and Macro commands, and a house action missing from the table, have no data bits.
    return {};
}

std::optional<HubCommand> parseHubCommand(const HubConfig &config, const HubCatalogue &catalogue, const QString &topic,
                                          const QByteArray &payload, QString *error)
{
    // The patterns are anchored and the letter is case-sensitive: "a1/set" matches none of them
    // and falls through to the final error.
    static const QRegularExpression unit(QStringLiteral("^([A-P])([1-9]|1[0-6])/set$"));
    static const QRegularExpression house(QStringLiteral("^([A-P])/set$"));
    static const QRegularExpression group(QStringLiteral("^group/([1-9][0-9]{0,3})/set$"));

    // The trailing slash keeps a base of "home" from accepting "homes/A1/set".
    const QString base = config.baseTopic + u'/';
    if (!topic.startsWith(base))
        return fail(error, tr("'%1' is not below %2").arg(topic, base));
    const QString rest = topic.mid(base.size());
    if (const QRegularExpressionMatch match = unit.match(rest); match.hasMatch())
        return unitCommand(match, payload, error);
    if (const QRegularExpressionMatch match = house.match(rest); match.hasMatch())
        return houseCommand(match, payload, error);
    if (const QRegularExpressionMatch match = group.match(rest); match.hasMatch())
        return groupCommand(catalogue, match, payload, error);
    // The macro topic is compared whole; which macro to play comes only from the payload.
    if (topic == HubTopics::macroCommand(config))
        return macroCommand(catalogue, payload, error);
    return fail(error, tr("'%1' is no command topic").arg(topic));
}
