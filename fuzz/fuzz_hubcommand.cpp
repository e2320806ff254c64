// A message from the home hub as the broker hands it on: a topic and a
// payload from anyone who may publish there. The input's first line is the
// topic, the rest the payload.
//
// Properties: a refused message has a reason; an accepted Unit or House
// command carries 16 data bits; an accepted macro or group is one the
// catalogue offers. The payload taken as a macro's file name gives configs
// that parse, with object and unique ids the hub accepts, pressing that name.
#include "bridge/hubcommand.h"
#include "bridge/hubdiscovery.h"
#include "fuzzsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString shown(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

HubConfig hubConfig()
{
    HubConfig config;
    config.nodeId = QStringLiteral("torlund_fuzz_1");
    config.version = QStringLiteral("0");
    return config;
}

HubCatalogue catalogue()
{
    HubCatalogue catalogue;
    catalogue.units = {{0, 1, QStringLiteral("Hall")}};
    catalogue.groups = {{0, QStringLiteral("Evening")}, {7, QStringLiteral("Night")}};
    catalogue.macros = {QStringLiteral("wake up.cro"), QStringLiteral("café.cro"), QStringLiteral("wait...cro")};
    return catalogue;
}

void checkCommand(const QByteArray &bytes, const QString &topic, const QByteArray &payload)
{
    static const HubConfig config = hubConfig();
    static const HubCatalogue offered = catalogue();
    QString error;
    const std::optional<HubCommand> command = parseHubCommand(config, offered, topic, payload, &error);
    if (!command) {
        FUZZ_CHECK(!error.isEmpty(), shown(bytes));
        return;
    }
    switch (command->kind) {
    case HubCommand::Kind::Unit:
    case HubCommand::Kind::House:
        FUZZ_CHECK(isSixteenBits(command->dataBits()), shown(bytes));
        break;
    case HubCommand::Kind::Macro:
        FUZZ_CHECK(offered.macros.contains(command->macro), shown(bytes));
        break;
    case HubCommand::Kind::Group:
        FUZZ_CHECK(std::any_of(offered.groups.cbegin(), offered.groups.cend(),
                               [&](const HubCatalogue::Group &group) { return group.index == command->group; }),
                   shown(bytes));
        break;
    }
}

void checkMacroConfig(const QByteArray &bytes, const QString &name)
{
    static const QRegularExpression id(QStringLiteral("^[a-zA-Z0-9_-]+$"));
    HubCatalogue withName;
    withName.macros = {name};
    const QList<HubMessage> configs = HubDiscovery::configs(withName, hubConfig());
    FUZZ_CHECK(configs.size() == 1, shown(bytes));
    const QStringList levels = configs.first().topic.split(u'/');
    FUZZ_CHECK(levels.size() == 5 && id.match(levels.at(3)).hasMatch(), shown(bytes));
    const QJsonObject fields = QJsonDocument::fromJson(configs.first().payload).object();
    FUZZ_CHECK(id.match(fields.value(QStringLiteral("unique_id")).toString()).hasMatch(), shown(bytes));
    FUZZ_CHECK(fields.value(QStringLiteral("payload_press")).toString() == name, shown(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QString topic = QString::fromUtf8(lineEnd < 0 ? bytes : bytes.left(lineEnd));
    const QByteArray payload = lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1);

    checkCommand(bytes, topic, payload);
    checkMacroConfig(bytes, QString::fromUtf8(payload));
    return 0;
}
