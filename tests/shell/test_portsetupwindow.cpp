/*
 * Drives the port setup window (frmSetup) through a Rig that joins a freshly created trb.tbz
 * database, a settings keeper, a FireCrackerPort with a recording pacer and waiter, and recorded
 * message boxes. Each test builds its own Rig from a stored com port and an optional device list,
 * then opens the window, clicks options or buttons and types into the Other box. It then checks
 * the chosen option, whether Apply is enabled, the current-port label, the recorded messages and
 * whether the port is open. It also checks the com port held by the keeper and the one read back
 * from the database file. Slots with a _data companion are table-driven through QFETCH, and a
 * pseudo-terminal supplies a device that opens but has no modem lines.
 */
#include "linerecorder.h"
#include "panel/portsetup.h"
#include "platform/gui/tooltips.h"
#include "pseudoterminal.h"
#include "recordingmessages.h"
#include "recordingwaiter.h"
#include "shell/portsetupwindow.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "testenvironment.h"
#include "x10/controllines.h"
#include "x10/firecrackerport.h"
#include "x10/serialcontrollines.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Every failed-open message starts with this text, with %1 filled by the port text; it holds two
// line breaks, so the reason begins at the third section of the message.
const QString kUnable = QStringLiteral("Unable to initialize Com %1.  It may\nbe in use by another application.\n");

// Lines that tell when the port lets go of them, so a test sees whether the
// open port was closed or reopened.
class WatchedLines final : public ControlLines
{
public:
    // Keeps a reference to the caller's flag, so that flag must outlive the port that owns these
    // lines.
    explicit WatchedLines(bool &released)
        : m_released(released)
    {
    }
    // Runs when the port drops these lines, either on close or when other lines replace them, so a
    // flag still false proves the lines were left in place.
    ~WatchedLines() override { m_released = true; }
    // Setting RTS or DTR does nothing, so the port can drive these lines without any hardware.
    void setRts(bool) override {}
    void setDtr(bool) override {}

private:
    bool &m_released;
};

// Creates the database file inside the test environment's directory; if creation fails, qFatal
// stops the whole run, because no test can work without the file.
std::unique_ptr<TrbDatabase> freshDatabase(const TestEnvironment &environment)
{
    const QString path = environment.filePath(QStringLiteral("trb.tbz"));
    if (!TrbDatabase::create(path))
        qFatal("cannot create %s", qPrintable(path));
    return std::make_unique<TrbDatabase>(path);
}

// frmSetup over a real trb.tbz, the simulated device's port and recorded
// message boxes; only the devices the test names are listed.
struct Rig
{
    // Stores the com port through the keeper before the window is opened. The lister captures a
    // copy of the device list, so the list stays fixed for this Rig unless a test installs another
    // lister.
    explicit Rig(const QString &comPort, const QStringList &devices = {})
    {
        keeper.change([&comPort](SettingsRow &row) { row.comPort = comPort; });
        window.setDeviceLister([devices] { return devices; });
    }

    // Aborts with the control's name instead of returning null, so a misnamed control shows up as
    // a clear failure rather than a crash.
    template<typename Control>
    Control *find(const QString &name)
    {
        auto *control = window.findChild<Control *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QRadioButton *option(const QString &name) { return find<QRadioButton>(name); }
    QPushButton *button(const QString &name) { return find<QPushButton>(name); }
    QLineEdit *otherBox() { return find<QLineEdit>(QStringLiteral("txtCom")); }
    QString label() { return find<QLabel>(QStringLiteral("lblCommNow"))->text(); }
    bool applyEnabled() { return button(QStringLiteral("cmdApply"))->isEnabled(); }
    // Opens a second handle on the same file and reloads the row, so this reports what was saved
    // to disk rather than the keeper's in-memory copy.
    QString storedComPort() const { return TrbDatabase(database->path()).loadSettingsRow().value().comPort; }
    // Leaves the port open before a test, so a later failing Apply can be shown to close it.
    void openOnSim()
    {
        if (!port.open(PortSetup::SimulatedName))
            qFatal("the simulated device does not open");
    }

    // Members are built in declaration order: the environment before the database, the database
    // before the keeper, the pacer and waiter before the port, and all of these before the window.
    // The spy comes last so it watches the finished window.
    TestEnvironment environment;
    std::unique_ptr<TrbDatabase> database = freshDatabase(environment);
    SettingsRowKeeper keeper{database.get()};
    LineRecorder pacer;
    RecordingWaiter waiter;
    FireCrackerPort port{pacer, waiter};
    RecordingMessages messages;
    PortSetupWindow window{port, keeper, messages};
    QSignalSpy closed{&window, &PortSetupWindow::closed};
};

// A group box keeps its caption in its title and the other controls in their text property. For a
// QLineEdit that property is its contents, which lets the table check that the Other box starts
// empty.
QString captionOf(const QWidget *control)
{
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    return control->property("text").toString();
}

} // namespace

class TestPortSetupWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowIsASmallToolWindow();
    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void tooltipsFollowThePreference_data();
    void tooltipsFollowThePreference();
    void openingChoosesTheStoredPort_data();
    void openingChoosesTheStoredPort();
    void choosingOptions();
    void applyOpensAPresentPort_data();
    void applyOpensAPresentPort();
    void applyThatFails_data();
    void applyThatFails();
    void okAfterFailedApplyKeepsTheFailedPort();
    void okAppliesAndCloses_data();
    void okAppliesAndCloses();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void reopeningStartsAfresh();
    void shownOtherwiseStillOffersTheDevices();
    void labelFollowsTheStoredPort();

private:
    // A single pseudo-terminal per test object, whose slave path serves as a device that opens but
    // rejects control-line changes.
    PseudoTerminal m_terminal;
};

// Checks for a fixed-size tool window (minimum equals maximum) with no minimise or maximise
// button, non-modal while open, and with Ok as the default button.
void TestPortSetupWindow::windowIsASmallToolWindow()
{
    Rig rig(QStringLiteral("99"));
    QCOMPARE(rig.window.objectName(), QStringLiteral("frmSetup"));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("  Port Setup"));
    QVERIFY(rig.window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!rig.window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!rig.window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    rig.window.openFromMenu();
    QVERIFY(rig.window.isVisible());
    QVERIFY2(!rig.window.isModal(), "the unit panel must stay usable to test the port");
    QVERIFY(rig.window.width() >= 204 && rig.window.height() >= 130);
    QCOMPARE(rig.window.minimumSize(), rig.window.maximumSize());
    QVERIFY(rig.button(QStringLiteral("cmdOk"))->isDefault());
}

// Each row pairs an object name with its expected caption. The loop adds optComm(1) to optComm(4)
// as "Com 1" to "Com 4", and Other is index 0.
void TestPortSetupWindow::controlsAndCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("frame") << "lblTitle" << "Select Communication Port";
    for (int number = 1; number <= 4; ++number)
        QTest::addRow("Com %d", number) << QStringLiteral("optComm(%1)").arg(number) << QStringLiteral("Com %1").arg(number);
    QTest::newRow("Other") << "optComm(0)" << "Other (enter number)";
    QTest::newRow("other box starts empty") << "txtCom" << "";
    QTest::newRow("Apply") << "cmdApply" << "&Apply";
    QTest::newRow("Ok") << "cmdOk" << "Ok";
    QTest::newRow("Cancel") << "cmdCancel" << "Cancel";
    QTest::newRow("simulated device") << "optSim" << "Simulated FireCracker (no hardware)";
    QTest::newRow("a device present") << "optDevice(0)" << "/dev/ttyUSB0";
}

// The Rig lists /dev/ttyUSB0 and the window is opened from the menu, so optDevice(0) exists when
// the captions are read.
void TestPortSetupWindow::controlsAndCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Rig rig(QStringLiteral("99"), {QStringLiteral("/dev/ttyUSB0")});
    rig.window.openFromMenu();
    QCOMPARE(captionOf(rig.find<QWidget>(name)), caption);
}

void TestPortSetupWindow::tooltipsFollowThePreference_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");

    QTest::newRow("current port") << "lblCommNow" << "Test com port by clicking buttons on main window";
    QTest::newRow("Apply") << "cmdApply" << "Apply & Save changes without closing window (use to test com port)";
    QTest::newRow("Ok") << "cmdOk" << "Save changes and close";
    QTest::newRow("Cancel") << "cmdCancel" << "Quit without saving";
    QTest::newRow("options have none") << "optComm(3)" << "";
}

// The tips are there before the window is opened. Turning tips off blanks them, and options built
// afresh on opening have a tip known to Tooltips yet still show none. Turning tips back on
// restores the original text.
void TestPortSetupWindow::tooltipsFollowThePreference()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);

    Rig rig(QStringLiteral("1"));
    QWidget *control = rig.find<QWidget>(name);
    QCOMPARE(control->toolTip(), tip);
    Tooltips::apply(&rig.window, false);
    QCOMPARE(control->toolTip(), QString());
    rig.window.openFromMenu();
    QVERIFY2(Tooltips::tipOf(rig.find<QWidget>(QStringLiteral("optSim"))).size() > 0, "the simulated device has a tip");
    QVERIFY2(rig.find<QWidget>(QStringLiteral("optSim"))->toolTip().isEmpty(), "options built afresh obey it too");
    Tooltips::apply(&rig.window, true);
    QCOMPARE(control->toolTip(), tip);
}

// Maps a stored com port to the option checked on opening. Only 1 to 4, sim and a listed device
// select their own option with Apply enabled; anything else falls to Other with Apply disabled.
// For example, 5 checks optComm(0) and reads "Currently set to Com Port 5", while 99 reads as not
// set.
void TestPortSetupWindow::openingChoosesTheStoredPort_data()
{
    QTest::addColumn<QString>("comPort");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("applyEnabled");
    QTest::addColumn<QString>("label");

    QTest::newRow("not set up: Other, Apply disabled")
        << "99" << "optComm(0)" << false << "Com Port is not currently set";
    QTest::newRow("Com 3: Apply enabled at once") << "3" << "optComm(3)" << true << "Currently set to Com Port 3";
    QTest::newRow("Com 1") << "1" << "optComm(1)" << true << "Currently set to Com Port 1";
    QTest::newRow("5 is Other") << "5" << "optComm(0)" << false << "Currently set to Com Port 5";
    QTest::newRow("a letter is Other") << "x" << "optComm(0)" << false << "Currently set to Com Port x";
    QTest::newRow("simulated device")
        << "sim" << "optSim" << true << "Currently set to the Simulated FireCracker";
    QTest::newRow("a device present") << "/dev/ttyUSB0" << "optDevice(0)" << true << "Currently set to /dev/ttyUSB0";
    QTest::newRow("a device no longer present")
        << "/dev/ttyUSB9" << "optComm(0)" << false << "Currently set to /dev/ttyUSB9";
}

void TestPortSetupWindow::openingChoosesTheStoredPort()
{
    QFETCH(QString, comPort);
    QFETCH(QString, chosen);
    QFETCH(bool, applyEnabled);
    QFETCH(QString, label);

    Rig rig(comPort, {QStringLiteral("/dev/ttyUSB0")});
    rig.window.openFromMenu();
    QVERIFY(rig.option(chosen)->isChecked());
    QCOMPARE(rig.applyEnabled(), applyEnabled);
    // The Other box is enabled exactly when Other is the chosen option.
    QCOMPARE(rig.otherBox()->isEnabled(), chosen == QLatin1String("optComm(0)"));
    QVERIFY2(rig.otherBox()->text().isEmpty(), "the box is filled only by Apply");
    QCOMPARE(rig.label(), label);
    QVERIFY(rig.messages.texts().isEmpty());
}

// Waits for activation so the later focus check can pass. Clicking Other while it is already
// chosen is no change, so Apply stays disabled. Choosing Com 2 enables Apply and disables the box,
// and going back to Other enables the box and moves the focus into it, which QTRY allows to arrive
// later.
void TestPortSetupWindow::choosingOptions()
{
    Rig rig(QStringLiteral("99"));
    rig.window.openFromMenu();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));

    rig.option(QStringLiteral("optComm(0)"))->click();
    QVERIFY2(!rig.applyEnabled(), "Other again is no change");
    rig.option(QStringLiteral("optComm(2)"))->click();
    QVERIFY(rig.applyEnabled());
    QVERIFY(!rig.otherBox()->isEnabled());
    rig.option(QStringLiteral("optComm(0)"))->click();
    QVERIFY(rig.applyEnabled());
    QVERIFY(rig.otherBox()->isEnabled());
    QTRY_VERIFY2(rig.otherBox()->hasFocus(), "choosing Other puts the focus in its box");
}

void TestPortSetupWindow::applyOpensAPresentPort_data()
{
    QTest::addColumn<QString>("source");

    QTest::newRow("Com 1, the machine's first serial port") << "com1";
    QTest::newRow("the simulated device") << "sim";
}

// The com1 row first probes the machine's first serial device and skips when it does not open,
// while the sim row always runs. A successful Apply leaves no message, opens the port, disables
// Apply, keeps the window open and stores the port text in both the keeper and the file.
void TestPortSetupWindow::applyOpensAPresentPort()
{
    QFETCH(QString, source);

    QString optionName;
    QString portText;
    if (source == QLatin1String("com1")) {
        SerialControlLines probe(FireCrackerPort::devicePathFor(QStringLiteral("1")));
        if (!probe.open())
            QSKIP("The first serial port does not open on this machine");
        optionName = QStringLiteral("optComm(1)");
        portText = QStringLiteral("1");
    } else {
        optionName = QStringLiteral("optSim");
        portText = PortSetup::SimulatedName;
    }

    Rig rig(QStringLiteral("99"));
    rig.window.openFromMenu();
    rig.option(optionName)->click();
    QVERIFY(rig.applyEnabled());
    rig.button(QStringLiteral("cmdApply"))->click();

    QVERIFY2(rig.messages.texts().isEmpty(), qPrintable(rig.messages.texts().join(u'\n')));
    QVERIFY(rig.port.isOpen());
    QVERIFY2(!rig.applyEnabled(), "a port that opened needs no second Apply");
    QVERIFY(rig.window.isVisible());
    QCOMPARE(rig.keeper.row().comPort, portText);
    QCOMPARE(rig.storedComPort(), portText);
    QCOMPARE(rig.label(), PortSetup::currentPortText(portText));
}

// Each row gives the stored port, the text typed into Other, the port text expected in the message
// and stored, a fragment of the reason, and the label. As traced in the data, 250 maps to
// /dev/ttyS249, one below the typed number, and an empty box with 99 stored names port 99.
void TestPortSetupWindow::applyThatFails_data()
{
    QTest::addColumn<QString>("comPort");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("label");

    QTest::newRow("Other with an empty box on 99 names port 99")
        << "99" << "" << "99" << "Communication Port is not set up!" << "Com Port is not currently set";
    QTest::newRow("a letter as the other port")
        << "2" << "x" << "x" << "neither a port number nor a device path" << "Currently set to Com Port x";
    QTest::newRow("a number with no device")
        << "1" << "250" << "250" << "/dev/ttyS249: " << "Currently set to Com Port 250";
    QTest::newRow("a device path that is absent")
        << "sim" << "/dev/torlund-no-such-port" << "/dev/torlund-no-such-port" << "/dev/torlund-no-such-port: "
        << "Currently set to /dev/torlund-no-such-port";
    // A pseudo-terminal opens like any serial device but has no RTS or DTR.
    if (m_terminal.isValid()) {
        const QString device = m_terminal.slavePath();
        QTest::newRow("a device without modem lines")
            << "sim" << device << device << device + ": the control lines RTS and DTR cannot be set ("
            << "Currently set to " + device;
    }
}

// Opens the port on the simulated device first so that closing it can be checked. Clicking Com 1
// before Other makes Other a change even when the stored port already falls to Other. A failing
// Apply still stores the port text, echoes it into the box, keeps Apply enabled so the user can
// retry, and leaves the window open.
void TestPortSetupWindow::applyThatFails()
{
    QFETCH(QString, comPort);
    QFETCH(QString, typed);
    QFETCH(QString, portText);
    QFETCH(QString, reason);
    QFETCH(QString, label);

    Rig rig(comPort);
    rig.openOnSim();
    rig.window.openFromMenu();
    rig.option(QStringLiteral("optComm(1)"))->click();
    rig.option(QStringLiteral("optComm(0)"))->click();
    QTest::keyClicks(rig.otherBox(), typed);
    rig.button(QStringLiteral("cmdApply"))->click();

    QCOMPARE(rig.messages.texts().size(), 1);
    const QString message = rig.messages.texts().constFirst();
    QVERIFY2(message.startsWith(kUnable.arg(portText)), qPrintable(message));
    // Skips the two lines of the fixed prefix and looks for the reason only in the rest of the
    // message.
    QVERIFY2(message.section(u'\n', 2).contains(reason), qPrintable(message));
    QVERIFY2(!rig.port.isOpen(), "the port open before is closed");
    QCOMPARE(rig.otherBox()->text(), portText);
    QVERIFY2(rig.applyEnabled(), "the user can try again");
    QCOMPARE(rig.keeper.row().comPort, portText);
    QCOMPARE(rig.storedComPort(), portText);
    QCOMPARE(rig.label(), label);
    QVERIFY(rig.window.isVisible());
}

// After a failed Apply, Ok applies the same port again, which records a second failure message.
// The window still closes and emits closed once, the port stays shut and 250 stays stored.
void TestPortSetupWindow::okAfterFailedApplyKeepsTheFailedPort()
{
    Rig rig(QStringLiteral("1"));
    rig.openOnSim();
    rig.window.openFromMenu();
    rig.option(QStringLiteral("optComm(0)"))->click();
    QTest::keyClicks(rig.otherBox(), QStringLiteral("250"));
    rig.button(QStringLiteral("cmdApply"))->click();
    QCOMPARE(rig.messages.texts().size(), 1);

    rig.button(QStringLiteral("cmdOk"))->click();
    QCOMPARE(rig.messages.texts().size(), 2);
    QVERIFY(rig.messages.texts().at(1).startsWith(kUnable.arg(250)));
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.closed.count(), 1);
    QVERIFY(!rig.port.isOpen());
    QCOMPARE(rig.storedComPort(), QStringLiteral("250"));
}

// Ok or Enter always applies, even on an untouched window. With 99 stored this raises the
// not-set-up message, and with sim stored it opens the simulated device.
void TestPortSetupWindow::okAppliesAndCloses_data()
{
    QTest::addColumn<QString>("comPort");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("message");

    QTest::newRow("Enter after choosing the simulated device") << "99" << "optSim" << true << true << "";
    QTest::newRow("Ok on an untouched window on 99 still applies")
        << "99" << "" << false << false << kUnable.arg(99) + "Communication Port is not set up!";
    QTest::newRow("Ok right after opening on the simulated device opens it") << "sim" << "" << false << true << "";
}

void TestPortSetupWindow::okAppliesAndCloses()
{
    QFETCH(QString, comPort);
    QFETCH(QString, choose);
    QFETCH(bool, byEnter);
    QFETCH(bool, opened);
    QFETCH(QString, message);

    Rig rig(comPort);
    rig.window.openFromMenu();
    if (!choose.isEmpty())
        rig.option(choose)->click();
    // Return reaches Ok because Ok is the default button.
    if (byEnter)
        QTest::keyClick(&rig.window, Qt::Key_Return);
    else
        rig.button(QStringLiteral("cmdOk"))->click();

    QCOMPARE(rig.port.isOpen(), opened);
    QCOMPARE(rig.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.closed.count(), 1);
}

void TestPortSetupWindow::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("comPort");
    QTest::addColumn<QString>("how");

    QTest::newRow("Cancel on Com 3, Apply enabled") << "3" << "cancel";
    QTest::newRow("Esc on 99") << "99" << "esc";
    QTest::newRow("close box on the simulated device") << "sim" << "close";
}

// Attaching WatchedLines makes the port count as open without hardware. Cancel, Esc and the close
// box must each hide the window, emit closed once, leave those lines attached and change neither
// the stored nor the saved port.
void TestPortSetupWindow::cancelChangesNothing()
{
    QFETCH(QString, comPort);
    QFETCH(QString, how);

    Rig rig(comPort);
    bool released = false;
    rig.port.attach(std::make_unique<WatchedLines>(released));
    rig.window.openFromMenu();
    if (how == QLatin1String("cancel"))
        rig.button(QStringLiteral("cmdCancel"))->click();
    else if (how == QLatin1String("esc"))
        QTest::keyClick(&rig.window, Qt::Key_Escape);
    else
        rig.window.close();

    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.closed.count(), 1);
    QVERIFY2(!released && rig.port.isOpen(), "the open port is left alone");
    QCOMPARE(rig.keeper.row().comPort, comPort);
    QCOMPARE(rig.storedComPort(), comPort);
    QVERIFY(rig.messages.texts().isEmpty());
}

// The lister captures the list by reference, so a device added between openings appears the second
// time. Reopening resets the choice to the stored 99 (Other), disables Apply, empties the box and
// lists the new device, and the earlier Cancel leaves 99 stored.
void TestPortSetupWindow::reopeningStartsAfresh()
{
    QStringList devices;
    Rig rig(QStringLiteral("99"));
    rig.window.setDeviceLister([&devices] { return devices; });
    rig.window.openFromMenu();
    rig.option(QStringLiteral("optComm(2)"))->click();
    rig.option(QStringLiteral("optComm(0)"))->click();
    QTest::keyClicks(rig.otherBox(), QStringLiteral("8"));
    QVERIFY(!rig.window.findChild<QRadioButton *>(QStringLiteral("optDevice(0)")));
    rig.button(QStringLiteral("cmdCancel"))->click();

    devices = {QStringLiteral("/dev/ttyACM0")};
    rig.window.openFromMenu();
    QVERIFY(rig.option(QStringLiteral("optComm(0)"))->isChecked());
    QVERIFY2(!rig.applyEnabled(), "a reopened window starts with Apply disabled");
    QVERIFY(rig.otherBox()->text().isEmpty());
    QCOMPARE(rig.option(QStringLiteral("optDevice(0)"))->text(), QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(rig.keeper.row().comPort, QStringLiteral("99"));
}

void TestPortSetupWindow::shownOtherwiseStillOffersTheDevices()
{
    // The devices are listed when the window opens; a window shown by other
    // means than the menu lists them too.
    Rig rig(QStringLiteral("sim"), {QStringLiteral("/dev/ttyUSB0")});
    // Showing the window directly, not through the menu, still builds the device and simulated
    // options and sizes the window to hold them.
    rig.window.show();
    QCOMPARE(rig.option(QStringLiteral("optDevice(0)"))->text(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(rig.option(QStringLiteral("optSim"))->text(), QStringLiteral("Simulated FireCracker (no hardware)"));
    QVERIFY(rig.window.height() >= 130);
}

// The label is updated while the window is open when the keeper's com port changes, with no
// reopening.
void TestPortSetupWindow::labelFollowsTheStoredPort()
{
    Rig rig(QStringLiteral("99"));
    rig.window.openFromMenu();
    rig.keeper.change([](SettingsRow &row) { row.comPort = QStringLiteral("4"); });
    QCOMPARE(rig.label(), QStringLiteral("Currently set to Com Port 4"));
}

// QTEST_MAIN supplies main, creates the application object and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPortSetupWindow)
#include "test_portsetupwindow.moc"
