/*
 * Checks how MQTT topics and payloads turn into hub commands. A fixed config and a small catalogue
 * feed two things. HubTopics' topic builders are compared with literal strings. parseHubCommand's
 * accepted results are compared field by field, and its unit and house commands must give the same
 * data bits as SendCommand::dataBits does for the matching trb --send words. Each refused row must
 * give no command and a non-empty error, against a catalogue padded with path-like macro names.
 */
#include "bridge/hubcommand.h"

#include "macros/sendcommand.h"

#include <QTest>

namespace {

// Every row's topic starts with this base topic, while the hub status topic checked in topics()
// does not depend on it.
HubConfig hubConfig()
{
    HubConfig config;
    config.baseTopic = QStringLiteral("home/trb");
    config.nodeId = QStringLiteral("torlund_box_1000");
    return config;
}

// Units hold a house index from 0 and a unit from 1, so {0, 1} is topic A1. Groups hold an index
// from 0, so 2 is group 3 in topics. Macros are bare file names with a blank, a non-ASCII letter
// and a run of dots.
HubCatalogue catalogue()
{
    HubCatalogue catalogue;
    catalogue.units = {{0, 1, QStringLiteral("Hall lamp")}};
    catalogue.groups = {{2, QStringLiteral("Evening")}};
    catalogue.macros = {QStringLiteral("wake up.cro"), QStringLiteral("café.cro"), QStringLiteral("wait...cro")};
    return catalogue;
}

} // namespace

class TestHubCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topics();
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

// House index 15 gives P and group index 9 gives group/10. The subscriptions use the single-level
// wildcard + so that one filter covers unit topics like A1 and house topics like C alike.
void TestHubCommand::topics()
{
    const HubConfig config = hubConfig();
    QCOMPARE(HubTopics::availability(config), QStringLiteral("home/trb/status"));
    QCOMPARE(HubTopics::unitState(config, 15, 16), QStringLiteral("home/trb/P16/state"));
    QCOMPARE(HubTopics::unitCommand(config, 0, 1), QStringLiteral("home/trb/A1/set"));
    QCOMPARE(HubTopics::groupState(config, 0), QStringLiteral("home/trb/group/1/state"));
    QCOMPARE(HubTopics::groupCommand(config, 9), QStringLiteral("home/trb/group/10/set"));
    QCOMPARE(HubTopics::macroCommand(config), QStringLiteral("home/trb/macro/play"));
    QCOMPARE(HubTopics::houseCommand(config, 2), QStringLiteral("home/trb/C/set"));
    QCOMPARE(HubTopics::hubStatus(config), QStringLiteral("homeassistant/status"));
    QCOMPARE(HubTopics::subscriptions(config),
             (QStringList{"home/trb/+/set", "home/trb/group/+/set", "home/trb/macro/play", "homeassistant/status"}));
}

// Each row lists every field parseHubCommand fills. Fields a kind does not use keep their defaults
// (houseIndex 0, unit 1, on false, group 0, empty strings), so those defaults are checked too. An
// empty sendWords means the command must carry no data bits.
void TestHubCommand::accepted_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("houseIndex");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QString>("houseAction");
    QTest::addColumn<QString>("sendWords"); // what trb --send would be given for the same bits

    const int unit = int(HubCommand::Kind::Unit), group = int(HubCommand::Kind::Group),
              macro = int(HubCommand::Kind::Macro), house = int(HubCommand::Kind::House);
    // ON and OFF match in any case. P16 is house index 15 and lies outside the catalogue, so unit
    // commands are not limited to described units. Unit 16 is past the first eight, so its bits
    // rest on the bank bit.
    QTest::newRow("described unit on") << "home/trb/A1/set" << QByteArray("ON") << unit << 0 << 1 << true << 0
                                       << QString() << QString() << "A 1 on";
    QTest::newRow("undescribed unit of the second bank, off in lower case")
        << "home/trb/P16/set" << QByteArray("off") << unit << 15 << 16 << false << 0 << QString() << QString()
        << "P 16 off";
    QTest::newRow("on in mixed case") << "home/trb/C9/set" << QByteArray("On") << unit << 2 << 9 << true << 0
                                      << QString() << QString() << "C 9 on";
    // Topic number 3 maps to group index 2, the catalogue's only group. A group command has no
    // data bits, so dataBits() must be empty.
    QTest::newRow("named group, counted from 1 in the topic")
        << "home/trb/group/3/set" << QByteArray("OFF") << group << 0 << 1 << false << 2 << QString() << QString()
        << QString();
    QTest::newRow("macro by its file name") << "home/trb/macro/play" << QByteArray("wake up.cro") << macro << 0 << 1
                                            << false << 0 << "wake up.cro" << QString() << QString();
    // The payload is decoded as UTF-8, and the two bytes after caf must give the é of the
    // catalogue entry.
    QTest::newRow("macro with a non-ASCII name") << "home/trb/macro/play" << QByteArray("caf\xc3\xa9.cro") << macro
                                                 << 0 << 1 << false << 0 << "café.cro" << QString() << QString();
    // Dots inside a name are no path step; only . and .. as whole names are refused, as
    // refused_data shows.
    QTest::newRow("macro whose name holds dots") << "home/trb/macro/play" << QByteArray("wait...cro") << macro << 0
                                                 << 1 << false << 0 << "wait...cro" << QString() << QString();
    // House topics carry only a letter. The payload is one of five upper-case underscore actions
    // and is stored in upper case even when it arrives in lower case (dim gives DIM). unit stays 1
    // and on stays false.
    QTest::newRow("house all lights on") << "home/trb/B/set" << QByteArray("ALL_LIGHTS_ON") << house << 1 << 1
                                         << false << 0 << QString() << "ALL_LIGHTS_ON" << "B all-lights-on";
    QTest::newRow("house all lights off") << "home/trb/B/set" << QByteArray("ALL_LIGHTS_OFF") << house << 1 << 1
                                          << false << 0 << QString() << "ALL_LIGHTS_OFF" << "B all-lights-off";
    QTest::newRow("house all units off") << "home/trb/P/set" << QByteArray("ALL_UNITS_OFF") << house << 15 << 1
                                         << false << 0 << QString() << "ALL_UNITS_OFF" << "P all-units-off";
    QTest::newRow("house bright") << "home/trb/A/set" << QByteArray("BRIGHT") << house << 0 << 1 << false << 0
                                  << QString() << "BRIGHT" << "A bright";
    QTest::newRow("house dim in lower case") << "home/trb/A/set" << QByteArray("dim") << house << 0 << 1 << false
                                             << 0 << QString() << "DIM" << "A dim";
}

// Each field is compared, then the command's data bits against those trb --send gives for the
// row's words.
void TestHubCommand::accepted()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);
    QFETCH(int, kind);
    QFETCH(int, houseIndex);
    QFETCH(int, unit);
    QFETCH(bool, on);
    QFETCH(int, group);
    QFETCH(QString, macro);
    QFETCH(QString, houseAction);
    QFETCH(QString, sendWords);

    QString error;
    const std::optional<HubCommand> command = parseHubCommand(hubConfig(), catalogue(), topic, payload, &error);
    QVERIFY2(command, qPrintable(error));
    QCOMPARE(int(command->kind), kind);
    QCOMPARE(command->houseIndex, houseIndex);
    QCOMPARE(command->unit, unit);
    QCOMPARE(command->on, on);
    QCOMPARE(command->group, group);
    QCOMPARE(command->macro, macro);
    QCOMPARE(command->houseAction, houseAction);
    // The optional is dereferenced unchecked because every non-empty sendWords row is valid --send
    // input.
    const QString bits = sendWords.isEmpty() ? QString() : *SendCommand::dataBits(sendWords.split(u' '), nullptr);
    QCOMPARE(command->dataBits(), bits);
}

// The base topic must match as a whole level (home/trbx fails). Only /set topics under it count.
// House letters are A to P in upper case, and units are 1 to 16 without a leading zero. Unit
// payloads must be exactly ON or OFF in some case, with no line end.
void TestHubCommand::refused_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");

    const QString play = QStringLiteral("home/trb/macro/play");
    QTest::newRow("another base topic") << "other/A1/set" << QByteArray("ON");
    QTest::newRow("base topic as a prefix of a word") << "home/trbx/A1/set" << QByteArray("ON");
    QTest::newRow("state topic") << "home/trb/A1/state" << QByteArray("ON");
    QTest::newRow("availability topic") << "home/trb/status" << QByteArray("online");
    QTest::newRow("hub status") << "homeassistant/status" << QByteArray("online");
    QTest::newRow("house beyond P") << "home/trb/Q1/set" << QByteArray("ON");
    QTest::newRow("house in lower case") << "home/trb/a1/set" << QByteArray("ON");
    QTest::newRow("unit 0") << "home/trb/A0/set" << QByteArray("ON");
    QTest::newRow("unit 17") << "home/trb/A17/set" << QByteArray("ON");
    QTest::newRow("unit with a leading zero") << "home/trb/A01/set" << QByteArray("ON");
    QTest::newRow("extra level") << "home/trb/A1/set/x" << QByteArray("ON");
    QTest::newRow("unit payload neither on nor off") << "home/trb/A1/set" << QByteArray("TOGGLE");
    QTest::newRow("unit payload with a line end") << "home/trb/A1/set" << QByteArray("ON\n");
    QTest::newRow("unit payload empty") << "home/trb/A1/set" << QByteArray();
    // House topics take only the five house actions, not a unit's ON nor the hyphenated --send
    // spelling. Groups must be in the catalogue and numbered by plain digits from 1.
    QTest::newRow("house payload a unit's") << "home/trb/A/set" << QByteArray("ON");
    QTest::newRow("house payload as trb --send spells it") << "home/trb/A/set" << QByteArray("all-lights-on");
    QTest::newRow("group not in the catalogue") << "home/trb/group/1/set" << QByteArray("ON");
    QTest::newRow("group 0") << "home/trb/group/0/set" << QByteArray("ON");
    QTest::newRow("group number not a number") << "home/trb/group/x/set" << QByteArray("ON");
    QTest::newRow("group number with a sign") << "home/trb/group/+3/set" << QByteArray("ON");
    QTest::newRow("named group, bad payload") << "home/trb/group/3/set" << QByteArray("1");
    // A macro name must match a listed name in the same case. It may not be empty, . or .., and
    // may hold no slash. It may not hold a NUL, which the 16-byte array keeps along with .txt
    // after it. It must be valid UTF-8. The play topic takes no extra level.
    QTest::newRow("macro not in the catalogue") << play << QByteArray("other.cro");
    QTest::newRow("macro name in another case") << play << QByteArray("Wake Up.cro");
    QTest::newRow("macro empty") << play << QByteArray();
    QTest::newRow("macro climbing out") << play << QByteArray("../wake up.cro");
    QTest::newRow("macro by an absolute path") << play << QByteArray("/home/u/wake up.cro");
    QTest::newRow("macro in a subfolder") << play << QByteArray("sub/wake up.cro");
    QTest::newRow("macro dot dot alone") << play << QByteArray("..");
    QTest::newRow("macro the folder itself") << play << QByteArray(".");
    QTest::newRow("macro cut by NUL") << play << QByteArray("wake up.cro\0.txt", 16);
    QTest::newRow("macro in invalid UTF-8") << play << QByteArray("caf\xe9.cro");
    QTest::newRow("macro topic with a level more") << play + "/x" << QByteArray("wake up.cro");
}

void TestHubCommand::refused()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);

    HubCatalogue withTraps = catalogue();
    // Names a careless check would find: refused by their form, listed or not.
    withTraps.macros << QStringLiteral("..") << QStringLiteral(".") << QStringLiteral("../wake up.cro") << QStringLiteral("sub/wake up.cro");
    QString error;
    const std::optional<HubCommand> command = parseHubCommand(hubConfig(), withTraps, topic, payload, &error);
    // On a wrong acceptance the message names the accepted kind; -1 stands for none.
    QVERIFY2(!command, qPrintable(QStringLiteral("accepted as kind %1").arg(command ? int(command->kind) : -1)));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestHubCommand)
#include "test_hubcommand.moc"
