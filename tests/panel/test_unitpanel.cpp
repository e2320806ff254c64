/*
 * Drives UnitPanel against a simulated FireCracker port and a newly created database, and checks
 * three outputs of each action: the data bits the simulator decoded, the texts published on the
 * recorder signal, and the texts published on the group signal. Each test builds a Fixture,
 * selects a house and sometimes switches bank, then presses panel buttons. Further tests cover
 * bank switching, saving descriptions per house and bank, rejected house indexes, a panel with no
 * house selected, and a panel with no database.
 */
#include "linerecorder.h"
#include "panel/unitpanel.h"
#include "recordingwaiter.h"
#include "store/trbdatabase.h"
#include "testenvironment.h"
#include "x10/firecrackerport.h"
#include "x10/simulatedfirecracker.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

// Lets the QVariant that QSignalSpy stores for commandDecoded hold a DecodedCommand, so sent() can
// take it back out with value<>().
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

using Press = std::function<void(UnitPanel &)>;

// A panel on the simulated device with a fresh database.
struct Fixture
{
    // Members are initialised in declaration order before this body runs: env before database
    // (whose path comes from env), pacer and waiter before port, port and database before panel,
    // and each watched object before the spy on it.
    Fixture()
        : database(env.filePath(QStringLiteral("trb.tbz")))
    {
        // Creates the file at the path the database member was built with, so each Fixture starts
        // from a new store.
        TrbDatabase::create(database.path());
        port.open(QStringLiteral("sim"));
    }
    // Gives the dataBits of every decoded frame in arrival order, so repeated frames show up as
    // repeated entries.
    QStringList sent() const
    {
        QStringList bits;
        for (const QList<QVariant> &signal : decoded)
            bits << signal.at(0).value<DecodedCommand>().dataBits;
        return bits;
    }
    // Collects the first argument of each emission of a string signal, in order.
    QStringList texts(const QSignalSpy &spy) const
    {
        QStringList result;
        for (const QList<QVariant> &signal : spy)
            result << signal.at(0).toString();
        return result;
    }

    TestEnvironment env;
    TrbDatabase database;
    LineRecorder pacer;
    RecordingWaiter waiter;
    FireCrackerPort port{pacer, waiter};
    UnitPanel panel{port, &database};
    QSignalSpy decoded{&port.simulator(), &SimulatedFireCracker::commandDecoded};
    QSignalSpy recorder{&panel, &UnitPanel::recorderCommandTextChanged};
    QSignalSpy group{&panel, &UnitPanel::groupCommandTextChanged};
};

} // namespace

Q_DECLARE_METATYPE(Press)

class TestUnitPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsOnHouseB_data();
    void commandsOnHouseB();
    void dimPublishesBeforeSending();
    void bankTwiceComesBack();
    void descriptionsByHouseAndBank();
    void noHouseSelected();
    void unusableHouseIndexes_data();
    void unusableHouseIndexes();
    void worksWithoutADatabase();
};

// Each row is one action on house index 1: whether to switch to the high bank first, the press,
// the frames expected, and the recorder and group texts expected. In these rows unit presses
// publish "0" before the frame text, the All Lights and All Units commands publish only the frame
// text, and the group signal fires only for unit presses on the low bank.
void TestUnitPanel::commandsOnHouseB_data()
{
    QTest::addColumn<bool>("highBank");
    QTest::addColumn<Press>("press");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("recorderTexts");
    QTest::addColumn<QStringList>("groupTexts");

    // Kept as a named lambda so the double-press row can call it twice.
    const Press on1 = [](UnitPanel &p) { p.unitOn(0); };
    QTest::newRow("unit 3 On") << false << Press([](UnitPanel &p) { p.unitOn(2); })
                               << QStringList{"0111000000001000"} << QStringList{"0", "0111000000001000"}
                               << QStringList{"0111000000001000"};
    QTest::newRow("unit 11 Off") << true << Press([](UnitPanel &p) { p.unitOff(2); })
                                 << QStringList{"0111010000101000"} << QStringList{"0", "0111010000101000"}
                                 << QStringList{};
    QTest::newRow("Bright on 9-16 clears the bank bit")
        << true << Press([](UnitPanel &p) { p.bright(); }) << QStringList{"0111000010001000"}
        << QStringList{"0", "0111000010001000"} << QStringList{};
    // Two frames are decoded but the recorder publishes once, because the second press would
    // publish the same text; in the next row the "0" in between makes each unit On text a change,
    // so it is published twice, while the group still publishes once.
    QTest::newRow("All Lights Off twice publishes once")
        << false << Press([](UnitPanel &p) { p.allLightsOff(); p.allLightsOff(); })
        << QStringList{"0111000011000000", "0111000011000000"} << QStringList{"0111000011000000"} << QStringList{};
    QTest::newRow("unit 1 On twice: recorder twice, group once")
        << false << Press([on1](UnitPanel &p) { on1(p); on1(p); })
        << QStringList{"0111000000000000", "0111000000000000"}
        << QStringList{"0", "0111000000000000", "0", "0111000000000000"} << QStringList{"0111000000000000"};
    QTest::newRow("All Lights On then All Units Off")
        << true << Press([](UnitPanel &p) { p.allLightsOn(); p.allUnitsOff(); })
        << QStringList{"0111000010010000", "0111000010000000"} << QStringList{"0111000010010000", "0111000010000000"}
        << QStringList{};
}

void TestUnitPanel::commandsOnHouseB()
{
    QFETCH(bool, highBank);
    QFETCH(Press, press);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, recorderTexts);
    QFETCH(QStringList, groupTexts);

    Fixture f;
    // Index 1 is the house the data rows expect in every frame.
    f.panel.selectHouse(1);
    if (highBank)
        f.panel.switchBank();
    press(f.panel);
    QCOMPARE(f.sent(), sent);
    QCOMPARE(f.texts(f.recorder), recorderTexts);
    QCOMPARE(f.texts(f.group), groupTexts);
}

// The handler logs how many frames the simulator had decoded at each publish. Both of dim's texts
// arrive at 0 frames and both of bright's at 2, so each press publishes before its own frames go
// out, and dim's own frames number 2.
void TestUnitPanel::dimPublishesBeforeSending()
{
    Fixture f;
    f.panel.selectHouse(1);
    QStringList order;
    connect(&f.panel, &UnitPanel::recorderCommandTextChanged, this, [&](const QString &text) {
        order << QStringLiteral("publish %1 after %2 frames").arg(text).arg(f.decoded.count());
    });
    f.panel.dim();
    f.panel.bright();
    QCOMPARE(order, QStringList({"publish 0 after 0 frames", "publish 0111000010011000 after 0 frames",
                                 "publish 0 after 2 frames", "publish 0111000010001000 after 2 frames"}));
}

// Row i of the panel is unit i + 1 on the low bank and unit i + 9 on the high bank: unit 2 "Hall"
// shows at row 1 before the switch, unit 10 "Porch" at row 1 after it, and row 0 maps to unit 9. A
// second switch must restore both the descriptions and the house byte.
void TestUnitPanel::bankTwiceComesBack()
{
    Fixture f;
    f.database.updateDescription(4, 2, QStringLiteral("Hall"));
    f.database.updateDescription(4, 10, QStringLiteral("Porch"));
    f.panel.selectHouse(4);
    const QStringList descriptions = f.panel.descriptions();
    const QString houseByte = f.panel.currentHouseByte();

    f.panel.switchBank();
    QCOMPARE(f.panel.descriptions().at(1), QStringLiteral("Porch"));
    QCOMPARE(f.panel.currentHouseByte(), QStringLiteral("10000100"));
    QCOMPARE(f.panel.unitOfRow(0), 9);
    f.panel.switchBank();
    QCOMPARE(f.panel.descriptions(), descriptions);
    QCOMPARE(f.panel.currentHouseByte(), houseByte);
    QCOMPARE(f.panel.descriptions().at(1), QStringLiteral("Hall"));
}

// Row 7 on the high bank of house 15 is saved under readDescriptions(15, 9) at index 7. An empty
// text is also accepted. Selecting another house and coming back must reload the saved text from
// the database.
void TestUnitPanel::descriptionsByHouseAndBank()
{
    Fixture f;
    f.panel.selectHouse(15);
    f.panel.switchBank();
    const QString twenty = QStringLiteral("Twenty characters!!!");
    QVERIFY(f.panel.saveDescription(7, twenty));
    QCOMPARE(f.database.readDescriptions(15, 9).at(7), twenty);
    QVERIFY(f.panel.saveDescription(0, QString()));
    QCOMPARE(f.database.readDescriptions(15, 9).at(0), QString());
    QVERIFY2(f.database.readDescriptions(14, 9).at(7).isEmpty(), "another house code is untouched");

    f.panel.selectHouse(0);
    f.panel.selectHouse(15);
    QCOMPARE(f.panel.descriptions().at(7), twenty);
}

// With no selectHouse call, unit, dim and all-units presses send nothing and publish nothing, and
// saveDescription returns false without writing.
void TestUnitPanel::noHouseSelected()
{
    Fixture f;
    f.panel.unitOn(0);
    f.panel.dim();
    f.panel.allUnitsOff();
    QVERIFY(!f.panel.saveDescription(0, QStringLiteral("Lamp")));
    QCOMPARE(f.decoded.count(), 0);
    QCOMPARE(f.recorder.count(), 0);
    QCOMPARE(f.database.readDescriptions(0, 1).at(0), QString());
}

// Both sides out of range, just past and well past the top.
void TestUnitPanel::unusableHouseIndexes_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("minus one") << -1;
    QTest::newRow("sixteen") << 16;
    QTest::newRow("ninety-nine") << 99;
}

// Selecting house 2 first shows that a bad index does not leave the old house active: the index
// becomes NoHouse and a unit press sends no frame.
void TestUnitPanel::unusableHouseIndexes()
{
    QFETCH(int, index);
    Fixture f;
    f.panel.selectHouse(2);
    f.panel.selectHouse(index);
    QCOMPARE(f.panel.houseIndex(), int(UnitPanel::NoHouse));
    f.panel.unitOn(0);
    QCOMPARE(f.decoded.count(), 0);
}

// With a null database the panel starts with eight empty descriptions, keeps a saved one in memory
// and reports success, and still sends commands: row 0 on house index 0 makes the simulator report
// isOn(1, 1).
void TestUnitPanel::worksWithoutADatabase()
{
    TestEnvironment env;
    LineRecorder pacer;
    RecordingWaiter waiter;
    FireCrackerPort port(pacer, waiter);
    port.open(QStringLiteral("sim"));
    UnitPanel panel(port, nullptr);
    panel.selectHouse(0);
    QCOMPARE(panel.descriptions(), QStringList(8));
    QVERIFY(panel.saveDescription(0, QStringLiteral("Lamp")));
    QCOMPARE(panel.descriptions().at(0), QStringLiteral("Lamp"));
    panel.unitOn(0);
    QVERIFY(port.simulator().isOn(1, 1));
}

QTEST_GUILESS_MAIN(TestUnitPanel)
#include "test_unitpanel.moc"
