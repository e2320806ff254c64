/*
 * Builds every topic the bridge and the hub share from a HubConfig, so the parser, discovery and
 * subscriptions agree on one spelling. House indexes are 0-based and become letters through
 * X10::houseLetter(index + 1), and groups appear counted from 1. With base "home", house 2 unit 5
 * is "home/C5/set" and group index 0 is "home/group/1/set".
 */
#include "hubtopics.h"

#include "x10/x10codes.h"

namespace {

QString below(const HubConfig &config, const QString &rest)
{
    return config.baseTopic + u'/' + rest;
}

QString houseLetter(int houseIndex)
{
    return QString(X10::houseLetter(houseIndex + 1));
}

QString unitName(int houseIndex, int unit)
{
    return houseLetter(houseIndex) + QString::number(unit);
}

} // namespace

namespace HubTopics {

QString availability(const HubConfig &config)
{
    return below(config, QStringLiteral("status"));
}

QString unitState(const HubConfig &config, int houseIndex, int unit)
{
    return below(config, unitName(houseIndex, unit) + QStringLiteral("/state"));
}

QString unitCommand(const HubConfig &config, int houseIndex, int unit)
{
    return below(config, unitName(houseIndex, unit) + QStringLiteral("/set"));
}

QString groupState(const HubConfig &config, int index)
{
    return below(config, QStringLiteral("group/%1/state").arg(index + 1));
}

QString groupCommand(const HubConfig &config, int index)
{
    return below(config, QStringLiteral("group/%1/set").arg(index + 1));
}

QString macroCommand(const HubConfig &config)
{
    return below(config, QStringLiteral("macro/play"));
}

QString houseCommand(const HubConfig &config, int houseIndex)
{
    return below(config, houseLetter(houseIndex) + QStringLiteral("/set"));
}

QString hubStatus(const HubConfig &config)
{
    // Lives under the discovery prefix, not the base topic.
    return config.discoveryPrefix + QStringLiteral("/status");
}

// The macro and hub status topics are exact; every message still goes through parseHubCommand.
QStringList subscriptions(const HubConfig &config)
{
    // "+/set" takes both a unit ("A1") and a house code ("A").
    return {below(config, QStringLiteral("+/set")), below(config, QStringLiteral("group/+/set")), macroCommand(config),
            hubStatus(config)};
}

} // namespace HubTopics
