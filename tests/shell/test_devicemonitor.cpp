/*
 * Tests the monitor window that shows what the simulated device receives. Each frame becomes a
 * timestamped row in lstReceived, the list keeps at most MonitorText::MaxRows rows, a 16-cell grid
 * shows which units of the chosen house are on, and lblPortState reports the port's condition. Rig
 * connects a port with a recording pacer and waiter to the window, opens the simulated device and
 * finds widgets by object name. Well-formed commands are sent as data bits, which the port frames
 * itself; malformed frames are sent as raw bits after a wake.
 */
#include "failinglines.h"
#include "linerecorder.h"
#include "recordingwaiter.h"
#include "shell/devicemonitorwindow.h"
#include "x10/firecrackerport.h"
#include "x10/monitortext.h"
#include "x10/x10codes.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include <set>

using X10::Command;

namespace {

// Houses are numbered from 1 here; the combo box index is one less, as gridFollowsTheModules sets
// it.
constexpr int kHouseC = 3;

// The monitor on the simulated device, fed through the port as TRB sends.
struct Rig
{
    // Every test depends on the simulated device, so a failed open aborts the run instead of
    // failing each check.
    Rig()
    {
        if (!port.open(FireCrackerPort::SimulatedName))
            qFatal("the simulated device does not open");
    }

    void send(const QString &dataBits) { port.sendDataBits(dataBits); }
    QListWidget *list() { return window.findChild<QListWidget *>(QStringLiteral("lstReceived")); }
    QComboBox *houses() { return window.findChild<QComboBox *>(QStringLiteral("cboMonitorHouse")); }
    // Finds the label lblUnit(n) inside gridUnits and returns its text; units run from 1 to 16.
    QString cell(int unit)
    {
        return window.findChild<QWidget *>(QStringLiteral("gridUnits"))
            ->findChild<QLabel *>(QStringLiteral("lblUnit(%1)").arg(unit))
            ->text();
    }
    // Reads all 16 cells and compares each with MonitorText's on and off texts. Any other text
    // aborts, so a third state cannot pass as off.
    std::set<int> unitsShownOn()
    {
        std::set<int> on;
        for (int unit = 1; unit <= 16; ++unit) {
            if (cell(unit) == MonitorText::unitCell(unit, true))
                on.insert(unit);
            else if (cell(unit) != MonitorText::unitCell(unit, false))
                qFatal("cell %d reads %s", unit, qPrintable(cell(unit)));
        }
        return on;
    }

    // Members are built in declaration order: pacer and waiter come before the port that takes
    // them, and the port before the window that takes it.
    LineRecorder pacer;
    RecordingWaiter waiter;
    FireCrackerPort port{pacer, waiter};
    DeviceMonitorWindow window{port};
};

// A row without its time, which the test cannot know.
QString withoutTime(const QString &row)
{
    // The time prefix "hh:mm:ss.zzz" is 12 characters long, which is why mid(12) drops it; a row
    // without the prefix aborts.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d"));
    if (!time.match(row).hasMatch())
        qFatal("row without a time: %s", qPrintable(row));
    return row.mid(12);
}

} // namespace

class TestDeviceMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
    void framesAppearAsRows_data();
    void framesAppearAsRows();
    void keepsTheLatestRows();
    void gridFollowsTheModules_data();
    void gridFollowsTheModules();
    void choosingAHouseShowsItsModules();
    void showsWhetherThePortAnswers();
};

void TestDeviceMonitor::window()
{
    Rig rig;
    QCOMPARE(rig.window.objectName(), QStringLiteral("frmMonitor"));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Virtual FireCracker"));
    QCOMPARE(rig.houses()->count(), 16);
    QCOMPARE(rig.houses()->itemText(15), QStringLiteral("P"));
    QCOMPARE(rig.window.house(), 1);
    QCOMPARE(rig.list()->count(), 0);
    QVERIFY(rig.unitsShownOn().empty());
}

void TestDeviceMonitor::framesAppearAsRows_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("row");

    // House 2 with the second-bank flag and unit 3 gives unit 11. The row shows the house letter,
    // the unit, the command name and then the data bits.
    const QString b11On = X10::commandDataBits(2, true, Command::UnitOn, 3);
    QTest::newRow("unit On, bank 9 to 16") << X10::frameFromDataBits(b11On) << "  B  11  On              " + b11On;
    const QString pDim = X10::commandDataBits(16, false, Command::Dim);
    // Dim carries no unit, so the unit column is left blank.
    QTest::newRow("Dim has no unit") << X10::frameFromDataBits(pDim) << "  P      Dim             " + pDim;
    // A valid header and body followed by a zero footer; the row repeats the whole raw frame.
    const QString wrongFooter = X10::FrameHeader + b11On + QStringLiteral("00000000");
    QTest::newRow("wrong footer") << wrongFooter << "  Malformed frame (wrong footer): " + wrongFooter;
    // A body whose function byte the monitor cannot decode.
    const QString unknownFunction = X10::FrameHeader + QStringLiteral("0110000011111111") + X10::FrameFooter;
    QTest::newRow("unknown function")
        << unknownFunction << "  Malformed frame (unknown function byte): " + unknownFunction;
}

void TestDeviceMonitor::framesAppearAsRows()
{
    QFETCH(QString, frame);
    QFETCH(QString, row);

    Rig rig;
    // Raw bits after a wake reach the device exactly as given, so malformed frames can be tested.
    rig.port.sendWake();
    rig.port.sendBits(frame);
    rig.port.frmReturn();
    QCOMPARE(rig.list()->count(), 1);
    QCOMPARE(withoutTime(rig.list()->item(0)->text()), row);
}

void TestDeviceMonitor::keepsTheLatestRows()
{
    Rig rig;
    // With MaxRows + 5 frames sent, frames 0 to 4 are dropped, so the first row kept is frame 5,
    // whose house is 6, letter F.
    const int sent = MonitorText::MaxRows + 5;
    // Frame i goes to house (i mod 16) + 1, so a row tells which frame it was.
    for (int i = 0; i < sent; ++i)
        rig.send(X10::commandDataBits(i % 16 + 1, false, Command::AllLightsOff));
    QCOMPARE(rig.list()->count(), MonitorText::MaxRows);
    QVERIFY2(withoutTime(rig.list()->item(0)->text()).startsWith(QStringLiteral("  F  ")), "the oldest five are gone");
    QVERIFY(withoutTime(rig.list()->item(MonitorText::MaxRows - 1)->text()).startsWith(QStringLiteral("  M  ")));
}

void TestDeviceMonitor::gridFollowsTheModules_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QList<int>>("on");

    // The same unit 5 with the second-bank flag set is unit 13.
    const QString c5On = X10::commandDataBits(kHouseC, false, Command::UnitOn, 5);
    const QString c5Off = X10::commandDataBits(kHouseC, false, Command::UnitOff, 5);
    const QString c13On = X10::commandDataBits(kHouseC, true, Command::UnitOn, 5);
    const QString b5On = X10::commandDataBits(2, false, Command::UnitOn, 5);
    const QString cAllOn = X10::commandDataBits(kHouseC, false, Command::AllLightsOn);
    const QString cAllOff = X10::commandDataBits(kHouseC, false, Command::AllUnitsOff);
    const QString cDim = X10::commandDataBits(kHouseC, false, Command::Dim);
    QList<int> all;
    for (int unit = 1; unit <= 16; ++unit)
        all << unit;

    QTest::newRow("unit On") << QStringList{c5On} << QList<int>{5};
    QTest::newRow("units 9 to 16") << QStringList{c5On, c13On} << QList<int>{5, 13};
    QTest::newRow("unit Off") << QStringList{c5On, c13On, c5Off} << QList<int>{13};
    // A house B command changes nothing in the grid while house C is shown.
    QTest::newRow("another house leaves the grid alone") << QStringList{b5On} << QList<int>{};
    QTest::newRow("All Lights On") << QStringList{cAllOn} << all;
    QTest::newRow("All Units Off") << QStringList{c5On, c13On, cAllOff} << QList<int>{};
    // Dim leaves unit 5 on and turns nothing else on.
    QTest::newRow("Dim changes no state") << QStringList{c5On, cDim} << QList<int>{5};
}

void TestDeviceMonitor::gridFollowsTheModules()
{
    QFETCH(QStringList, commands);
    QFETCH(QList<int>, on);

    Rig rig;
    // The house is chosen before sending, so the grid updates live instead of on switching.
    rig.houses()->setCurrentIndex(kHouseC - 1);
    for (const QString &command : std::as_const(commands))
        rig.send(command);
    QCOMPARE(rig.unitsShownOn(), std::set<int>(on.cbegin(), on.cend()));
}

void TestDeviceMonitor::choosingAHouseShowsItsModules()
{
    Rig rig;
    // Both commands go to house B while house 1 (A) is shown, so the grid stays empty until B is
    // chosen. Unit 8 with the second-bank flag becomes cell 16.
    rig.send(X10::commandDataBits(2, false, Command::UnitOn, 5));
    rig.send(X10::commandDataBits(2, true, Command::UnitOn, 8));
    QVERIFY(rig.unitsShownOn().empty());
    // The grid keeps state for every house and shows the chosen house's state when it is picked.
    rig.houses()->setCurrentIndex(1);
    QCOMPARE(rig.window.house(), 2);
    QCOMPARE(rig.unitsShownOn(), (std::set<int>{5, 16}));
    rig.houses()->setCurrentIndex(0);
    QVERIFY(rig.unitsShownOn().empty());
}

void TestDeviceMonitor::showsWhetherThePortAnswers()
{
    Rig rig;
    auto *state = rig.window.findChild<QLabel *>(QStringLiteral("lblPortState"));
    QVERIFY(state);
    QCOMPARE(state->text(), QStringLiteral("Port: the simulated FireCracker"));

    int asked = 0;
    // attach swaps in lines that fail when used; the name given is only the label's text.
    rig.port.attach(std::make_unique<FailingLines>(10, asked), QStringLiteral("/dev/ttyUSB3"));
    QVERIFY2(state->text().contains(QStringLiteral("/dev/ttyUSB3")), qPrintable(state->text()));
    rig.send(X10::commandDataBits(kHouseC, false, Command::UnitOn, 2));
    // The failure shows only after a send tries the lines, not at attach.
    QVERIFY2(state->text().startsWith(QStringLiteral("Port not answering: /dev/ttyUSB3: ")), qPrintable(state->text()));
    QVERIFY2(state->text().contains(QStringLiteral("Input/output error")), qPrintable(state->text()));
    // The accessible name follows the text, so screen readers hear the same report.
    QCOMPARE(state->accessibleName(), state->text());

    // Reopening the simulated device puts the label back to its normal text.
    QVERIFY(rig.port.open(FireCrackerPort::SimulatedName));
    QCOMPARE(state->text(), QStringLiteral("Port: the simulated FireCracker"));
}

QTEST_MAIN(TestDeviceMonitor)
#include "test_devicemonitor.moc"
