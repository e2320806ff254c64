/*
 * Checks PortSetup, the state behind the port choice: numbered options for Com 1 to 4, Other with
 * its text box, and extra device options from FirstExtra on. It also checks the texts shown for
 * the current port and for a failed open. The Setup fixture offers a USB adapter and the simulated
 * device, which become options FirstExtra and FirstExtra + 1. Tests drive it with choose,
 * setOtherText and applyFinished, then read chosen, applyEnabled, otherBoxEnabled and the port
 * text that Apply would store.
 */
#include "panel/portsetup.h"

#include <QTest>

namespace {

const QString kUsb = QStringLiteral("/dev/ttyUSB0");
// Extras are numbered from FirstExtra in the order given to setExtraPorts, so these two follow the
// fixture's list.
constexpr int kUsbOption = PortSetup::FirstExtra;
constexpr int kSimOption = PortSetup::FirstExtra + 1;
// Steps of an Apply in a sequence of choices.
constexpr int kOpened = -100;
constexpr int kFailed = -101;

// A setup offering a USB adapter and the simulated device besides Com 1 to 4.
struct Setup
{
    Setup() { setup.setExtraPorts({kUsb, PortSetup::SimulatedName}); }
    PortSetup setup;
};

} // namespace

class TestPortSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionForPortText_data();
    void optionForPortText();
    void applyEnabling_data();
    void applyEnabling();
    void portTextToApply_data();
    void portTextToApply();
    void resetStartsAsLoaded();
    void extraPorts_data();
    void extraPorts();
    void vanishedExtraFallsBackToOther();
    void currentPortText_data();
    void currentPortText();
    void failureText_data();
    void failureText();
};

// Port text is trimmed of blanks and then mapped: 1 to 4 give those Com options and a listed extra
// gives its own option. Everything else, whether 0, negative, unlisted, empty or not a number,
// gives Other.
void TestPortSetup::optionForPortText_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("option");

    QTest::newRow("Com 1") << "1" << 1;
    QTest::newRow("Com 4") << "4" << 4;
    QTest::newRow("blanks around a number") << " 3 " << 3;
    QTest::newRow("5 is Other") << "5" << PortSetup::Other;
    QTest::newRow("not set up is Other") << "99" << PortSetup::Other;
    QTest::newRow("0 is Other") << "0" << PortSetup::Other;
    QTest::newRow("negative is Other") << "-2" << PortSetup::Other;
    QTest::newRow("no number counts as 0") << "abc" << PortSetup::Other;
    QTest::newRow("empty counts as 0") << "" << PortSetup::Other;
    QTest::newRow("listed device") << kUsb << kUsbOption;
    QTest::newRow("simulated device") << "sim" << kSimOption;
    QTest::newRow("device not present") << "/dev/ttyUSB7" << PortSetup::Other;
}

void TestPortSetup::optionForPortText()
{
    QFETCH(QString, portText);
    QFETCH(int, option);
    Setup fixture;
    QCOMPARE(fixture.setup.optionForPortText(portText), option);
}

// Choosing an option other than the one chosen now enables Apply, and only an applyFinished that
// reports an opened port disables it. A fresh setup has Other chosen, so opening on 0 leaves Apply
// off and opening on 3 turns it on. The steps 0, 2, 0 keep it on after the second step, and choose
// ignores numbers that are not options.
void TestPortSetup::applyEnabling_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QList<bool>>("enabled");

    QTest::newRow("opening on Other leaves Apply disabled") << QList<int>{0} << QList<bool>{false};
    QTest::newRow("opening on Com 3 enables Apply at once") << QList<int>{3} << QList<bool>{true};
    QTest::newRow("choosing Other again changes nothing") << QList<int>{0, 0} << QList<bool>{false, false};
    QTest::newRow("a different option enables Apply") << QList<int>{0, 2} << QList<bool>{false, true};
    QTest::newRow("back to Other keeps Apply enabled") << QList<int>{0, 2, 0} << QList<bool>{false, true, true};
    QTest::newRow("the simulated device is an option") << QList<int>{0, kSimOption} << QList<bool>{false, true};
    QTest::newRow("an unknown option is ignored") << QList<int>{0, 42, -1} << QList<bool>{false, false, false};
    QTest::newRow("a port that opens disables Apply") << QList<int>{2, kOpened} << QList<bool>{true, false};
    QTest::newRow("a port that fails keeps Apply enabled") << QList<int>{2, kFailed} << QList<bool>{true, true};
    QTest::newRow("after opening, the same option stays disabled")
        << QList<int>{2, kOpened, 2} << QList<bool>{true, false, false};
    QTest::newRow("after opening, another option enables Apply")
        << QList<int>{2, kOpened, 1} << QList<bool>{true, false, true};
}

void TestPortSetup::applyEnabling()
{
    QFETCH(QList<int>, steps);
    QFETCH(QList<bool>, enabled);

    Setup fixture;
    PortSetup &setup = fixture.setup;
    int lastChosen = PortSetup::Other;
    for (int i = 0; i < steps.size(); ++i) {
        const int step = steps.at(i);
        // Sentinel steps stand for the result of an Apply; every other step is a choice.
        if (step == kOpened || step == kFailed) {
            setup.applyFinished(step == kOpened);
        } else {
            setup.choose(step);
            // The expected choice moves only for real options, matching choose ignoring 42 and -1.
            if (setup.isOption(step))
                lastChosen = step;
        }
        QVERIFY2(setup.applyEnabled() == enabled.at(i), qPrintable(QStringLiteral("after step %1").arg(i + 1)));
        QCOMPARE(setup.chosen(), lastChosen);
        // The Other text box is usable only while Other is chosen.
        QCOMPARE(setup.otherBoxEnabled(), lastChosen == PortSetup::Other);
    }
}

// A Com option stores just its number and an extra stores its device text, both leaving the box
// alone. Other stores the trimmed box text, but a box with text keeps its blanks: ' 5 ' stores 5.
// When the box is empty or only blanks, Other stores the current port and also writes it into the
// box, so an empty box with current 99 gives 99 in both.
void TestPortSetup::portTextToApply_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("boxAfter");

    QTest::newRow("Com 2") << 2 << "" << "99" << "2" << "";
    QTest::newRow("Com 2 ignores the box") << 2 << "7" << "99" << "2" << "7";
    QTest::newRow("Other takes the box") << 0 << "12" << "99" << "12" << "12";
    QTest::newRow("Other with an empty box takes the current port") << 0 << "" << "99" << "99" << "99";
    QTest::newRow("Other with blanks only takes the current port") << 0 << "  " << "3" << "3" << "3";
    QTest::newRow("Other drops blanks around the number") << 0 << " 5 " << "99" << "5" << " 5 ";
    QTest::newRow("a letter is taken as it stands") << 0 << "x" << "1" << "x" << "x";
    QTest::newRow("a typed device path") << 0 << "/dev/ttyACM0" << "99" << "/dev/ttyACM0" << "/dev/ttyACM0";
    QTest::newRow("empty box and no current port") << 0 << "" << "" << "" << "";
    QTest::newRow("listed device") << kUsbOption << "" << "99" << kUsb << "";
    QTest::newRow("simulated device") << kSimOption << "4" << "99" << "sim" << "4";
}

void TestPortSetup::portTextToApply()
{
    QFETCH(int, option);
    QFETCH(QString, box);
    QFETCH(QString, current);
    QFETCH(QString, portText);
    QFETCH(QString, boxAfter);

    Setup fixture;
    fixture.setup.setOtherText(box);
    fixture.setup.choose(option);
    QCOMPARE(fixture.setup.portTextToApply(current), portText);
    QCOMPARE(fixture.setup.otherText(), boxAfter);
}

// reset returns to the just-loaded state of Other chosen, Apply off and an empty box, so choosing
// Other again counts as no change.
void TestPortSetup::resetStartsAsLoaded()
{
    Setup fixture;
    PortSetup &setup = fixture.setup;
    setup.choose(3);
    setup.setOtherText(QStringLiteral("8"));
    setup.reset();
    QCOMPARE(setup.chosen(), PortSetup::Other);
    QVERIFY(!setup.applyEnabled());
    QVERIFY(setup.otherText().isEmpty());
    setup.choose(PortSetup::Other);
    QVERIFY2(!setup.applyEnabled(), "Other is the last chosen option of a fresh window");
}

// extraPortsFrom drops empty names and the devices already named for Com 1 to 4, keeps each device
// once and orders them by number, so ttyUSB2 comes before ttyUSB10. The simulated device is added
// last.
void TestPortSetup::extraPorts_data()
{
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("extra");

    const QStringList none;
    QTest::newRow("no devices: the simulated one only") << none << QStringList{"sim"};
    QTest::newRow("Com 1 to 4 are not repeated")
        << QStringList{"/dev/ttyS0", "/dev/ttyS3", "/dev/ttyS4"} << QStringList{"/dev/ttyS4", "sim"};
    QTest::newRow("sorted by number, duplicates once")
        << QStringList{"/dev/ttyUSB10", "/dev/ttyUSB2", "/dev/ttyUSB2", ""}
        << QStringList{"/dev/ttyUSB2", "/dev/ttyUSB10", "sim"};
}

void TestPortSetup::extraPorts()
{
    QFETCH(QStringList, devices);
    QFETCH(QStringList, extra);
    const QStringList named{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    QCOMPARE(PortSetup::extraPortsFrom(devices, named), extra);
}

// When the extras change under a chosen extra, the choice falls back to Other rather than
// following the device; with an empty box, Apply then keeps the current port text, here sim.
void TestPortSetup::vanishedExtraFallsBackToOther()
{
    Setup fixture;
    PortSetup &setup = fixture.setup;
    setup.choose(kSimOption);
    setup.setExtraPorts({PortSetup::SimulatedName});
    QCOMPARE(setup.chosen(), PortSetup::Other);
    QCOMPARE(setup.portTextToApply(QStringLiteral("sim")), QStringLiteral("sim"));
}

// 99 means no port is set; sim and a device path are named as they are, and any other text is
// shown after Com Port, even when empty.
void TestPortSetup::currentPortText_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("label");

    QTest::newRow("not set up") << "99" << "Com Port is not currently set";
    QTest::newRow("Com 3") << "3" << "Currently set to Com Port 3";
    QTest::newRow("a letter, as stored") << "x" << "Currently set to Com Port x";
    QTest::newRow("empty") << "" << "Currently set to Com Port ";
    QTest::newRow("simulated device") << "sim" << "Currently set to the Simulated FireCracker";
    QTest::newRow("device path") << "/dev/ttyUSB0" << "Currently set to /dev/ttyUSB0";
}

void TestPortSetup::currentPortText()
{
    QFETCH(QString, portText);
    QFETCH(QString, label);
    QCOMPARE(PortSetup::currentPortText(portText), label);
}

// reasonFrom takes the tail of the port's message: a one-line message whole, the last line of
// three, the last two of four, and nothing from an empty one. failureText puts the reason on its
// own line after the fixed sentence, or leaves that line out when there is no reason.
void TestPortSetup::failureText_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("portMessage");
    QTest::addColumn<QString>("text");

    // %1 takes the port text, whether a number or a letter.
    const QString unable = QStringLiteral("Unable to initialize Com %1.  It may\nbe in use by another application.");
    QTest::newRow("the port's last line is the reason")
        << "7" << "Unable to initialize Com 7.\nUse the menu.\n/dev/ttyS6: No such file or directory"
        << unable.arg(7) + "\n/dev/ttyS6: No such file or directory";
    QTest::newRow("a one-line message is the reason")
        << "99" << "Communication Port is not set up!" << unable.arg(99) + "\nCommunication Port is not set up!";
    QTest::newRow("no reason, no line for it") << "x" << "" << unable.arg(u"x");
    QTest::newRow("a reason of two lines is kept whole")
        << "1"
        << "Unable to initialize Com 1.\nUse the menu.\n/dev/ttyS0: Permission denied\nJoin the group 'dialout'."
        << unable.arg(1) + "\n/dev/ttyS0: Permission denied\nJoin the group 'dialout'.";
}

void TestPortSetup::failureText()
{
    QFETCH(QString, portText);
    QFETCH(QString, portMessage);
    QFETCH(QString, text);
    QCOMPARE(PortSetup::failureText(portText, PortSetup::reasonFrom(portMessage)), text);
}

QTEST_GUILESS_MAIN(TestPortSetup)
#include "test_portsetup.moc"
