/*
 * Tests the main window end to end on the simulated device: loading from the settings row, sending
 * from unit and command buttons, spoken names, keyboard-only use, the bank slider, description
 * editing, tooltip and preference toggles, the group panel, the timers button, the tray, the
 * shut-down order and port failure reports. Fixture creates a fresh database and seeded program
 * folder, sets the row's port to "sim" and house to "1" plus any per-test change, builds the unit
 * panel, preferences, tray, window and shutdown in dependency order, connects the window's closing
 * signal to TrbShutdown::run and calls load. The decoded spy records what the simulator decoded,
 * so sent() shows what actually reached the device. stored() reloads the row from the database to
 * show what was written.
 */
#include "failinglines.h"
#include "linerecorder.h"
#include "memorysettingsstore.h"
#include "panel/mainpreferences.h"
#include "panel/unitpanel.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/programfolder.h"
#include "pseudoterminal.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "recordingwaiter.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/trayicon.h"
#include "shell/trbshutdown.h"
#include "sounds/eventsounds.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "toggleways.h"
#include "x10/firecrackerport.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

// Registered so that the spy's recorded arguments can be read back as DecodedCommand in sent().
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

// A main window on the simulated device with a fresh database and in-memory
// settings, with the state it shows and the shut-down its closing starts.
struct Fixture
{
    // rowSetup runs inside the same change, after the defaults, so a test can override the port or
    // the house.
    explicit Fixture(const std::function<void(SettingsRow &)> &rowSetup = {})
        : database(env.filePath(QStringLiteral("trb.tbz")))
    {
        // The database file and the program folder exist before the keeper reads the row from
        // them.
        TrbDatabase::create(database.path());
        TrbFolder::seed(env.programFolder());
        row = std::make_unique<SettingsRowKeeper>(&database);
        // Row values are strings; the port "sim" opens the simulated device and house "1" is shown
        // as B.
        row->change([&](SettingsRow &r) {
            r.comPort = QStringLiteral("sim");
            r.housCode = QStringLiteral("1");
            if (rowSetup)
                rowSetup(r);
        });
        // Built in dependency order: the panel needs the port and database, the preferences need
        // the row, the tray needs the preferences, and the window and shutdown share the same
        // services and state.
        unitPanel = std::make_unique<UnitPanel>(port, &database);
        preferences = std::make_unique<MainPreferences>(*row, sounds);
        // Tray availability is read through a lambda at each use, so tests can change
        // trayAvailable after construction.
        tray = std::make_unique<TrayIcon>(*preferences, sounds, [this] { return trayAvailable; });
        const TrbServices services{store, *row, port, sounds, messages, env.programFolder()};
        const MainState state{*unitPanel, *preferences, *tray};
        window = std::make_unique<MainWindow>(services, state);
        shutdown = std::make_unique<TrbShutdown>(services, state);
        // Closing the window starts the shutdown, which writes the row and settings that the tests
        // then read back.
        QObject::connect(window.get(), &MainWindow::closing, shutdown.get(), &TrbShutdown::run);
        // load applies the row to the window, so its effects can be checked right after
        // construction.
        window->load();
    }
    template<typename T>
    T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    QStringList sent() const
    {
        QStringList bits;
        // Each recorded signal holds the DecodedCommand as its first argument; only its data bits
        // are kept.
        for (const QList<QVariant> &signal : decoded)
            bits << signal.at(0).value<DecodedCommand>().dataBits;
        return bits;
    }
    // Reloads the row from the database on every call, so it shows what has been written, not what
    // the keeper holds in memory.
    SettingsRow stored() const { return *database.loadSettingsRow(); }

    // Declaration order matters: env comes before database, whose initializer uses env.filePath;
    // pacer and waiter come before port; the decoded spy comes after port, whose simulator it
    // watches.
    TestEnvironment env;
    TrbDatabase database;
    MemorySettingsStore store;
    RecordingSoundPlayer player;
    EventSounds sounds{TrbSounds, store, player, env.programFolder()};
    RecordingMessages messages;
    LineRecorder pacer;
    RecordingWaiter waiter;
    FireCrackerPort port{pacer, waiter};
    std::unique_ptr<SettingsRowKeeper> row;
    // Records every command the simulator decodes, from the start of the fixture.
    QSignalSpy decoded{&port.simulator(), &SimulatedFireCracker::commandDecoded};
    bool trayAvailable = false;
    // Destroyed in reverse order: shutdown and window first, the panel last, all before the port
    // they use.
    std::unique_ptr<UnitPanel> unitPanel;
    std::unique_ptr<MainPreferences> preferences;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TrbShutdown> shutdown;
};

using FixtureChange = std::function<void(Fixture &)>;

} // namespace

// Registered so a test row can carry a lambda that changes the fixture before the checks.
Q_DECLARE_METATYPE(FixtureChange)

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsFromTheSettingsRow();
    void unusableRowValuesAreHarmless_data();
    void unusableRowValuesAreHarmless();
    void buttonsSendAndPublish();
    void rightButtonOnlyFlashes();
    void everyWayOfPressingSendsOnce_data();
    void everyWayOfPressingSendsOnce();
    void pictureButtonsHaveSpokenNames_data();
    void pictureButtonsHaveSpokenNames();
    void keyboardAlone();
    void bankSliderTwice();
    void descriptionEditing();
    void descriptionNeedsAHouseCode();
    void tooltipsFollowThePreference();
    void preferenceTogglesStore();
    void minimizeTextToggles();
    void groupPanelExpandsAndCollapses();
    void timersToggle();
    void timersBoxAgreesWithTheSetting_data();
    void timersBoxAgreesWithTheSetting();
    void expandFollowsEveryWayOfToggling_data();
    void expandFollowsEveryWayOfToggling();
    void sendToTrayWithoutATray();
    void ctrlMDoesWhatMinimizeDoes_data();
    void ctrlMDoesWhatMinimizeDoes();
    void sendToTrayWithATray();
    void shutdownWritesState();
    void shutdownFromTheTrayInItsOrder();
    void initializeTellsOnlyWhenVisible();
    void groupButtonsAskForTheirGroup();
    void portFailureIsToldOnce_data();
    void portFailureIsToldOnce();
};

void TestMainWindow::startsFromTheSettingsRow()
{
    // shiftG "1" selects the second bank, so row 0 shows unit 9; check6 "1" opens the group panel,
    // so the window has its expanded width.
    Fixture f([](SettingsRow &r) {
        r.shiftG = QStringLiteral("1");
        r.check6 = QStringLiteral("1");
        r.grpName[2] = QStringLiteral("Kitchen");
    });
    // House code "1" from the defaults is shown as B, so the stored code counts from 0.
    QCOMPARE(f.find<QComboBox>(QStringLiteral("cboHouse"))->currentText(), QStringLiteral("B"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("lblCell(0)"))->text(), QStringLiteral("9"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("lblGrpLbl(2)"))->text(), QStringLiteral("Kitchen"));
    QVERIFY(f.find<QPushButton>(QStringLiteral("ckbGroups"))->isChecked());
    // The width in twips is converted to pixels at the window's logical DPI.
    QCOMPARE(f.window->width(), Twips::toPixels(MainWindow::ExpandedWidthTwips, f.window->logicalDpiX()));
    QVERIFY(f.port.simulated());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("   Torlund"));
}

void TestMainWindow::unusableRowValuesAreHarmless_data()
{
    QTest::addColumn<QString>("housCode");
    QTest::addColumn<QString>("shiftG");
    QTest::addColumn<QString>("twoCheck4");
    QTest::addColumn<QString>("comPort");

    // Values the window cannot use: a non-digit or out-of-range house, a bank other than 0 or 1, a
    // one-character minimize setting and an unknown port name.
    QTest::newRow("house x") << "x" << "0" << "00" << "sim";
    QTest::newRow("house 99, bank 7") << "99" << "7" << "00" << "sim";
    QTest::newRow("minimize text 1, port abc") << "0" << "" << "1" << "abc";
}

void TestMainWindow::unusableRowValuesAreHarmless()
{
    QFETCH(QString, housCode);
    QFETCH(QString, shiftG);
    QFETCH(QString, twoCheck4);
    QFETCH(QString, comPort);

    Fixture f([&](SettingsRow &r) {
        r.housCode = housCode;
        r.shiftG = shiftG;
        r.twoCheck4 = twoCheck4;
        r.comPort = comPort;
    });
    // Pressing a button with these values shows no message.
    QTest::mousePress(f.find<QToolButton>(QStringLiteral("cmdOn(0)")), Qt::LeftButton);
    QVERIFY(f.messages.texts().isEmpty());
    f.window->close();
    // On closing, the port name is stored unchanged and the minimize setting is written back with
    // two characters.
    QCOMPARE(f.stored().comPort, comPort);
    QCOMPARE(f.stored().twoCheck4.size(), 2);
}

void TestMainWindow::buttonsSendAndPublish()
{
    Fixture f;
    f.window->show();
    // Spies on the command texts the panel publishes for the recorder and the groups.
    QSignalSpy recorder(f.unitPanel.get(), &UnitPanel::recorderCommandTextChanged);
    QSignalSpy group(f.unitPanel.get(), &UnitPanel::groupCommandTextChanged);

    // Each click sends exactly once, including the repeated All Off, as the four frames below
    // show.
    QTest::mouseClick(f.find<QToolButton>(QStringLiteral("cmdOn(2)")), Qt::LeftButton);
    QTest::mouseClick(f.find<QToolButton>(QStringLiteral("cmdAllOff")), Qt::LeftButton);
    QTest::mouseClick(f.find<QToolButton>(QStringLiteral("cmdAllOff")), Qt::LeftButton);
    QTest::mouseClick(f.find<QToolButton>(QStringLiteral("cmdDim")), Qt::LeftButton);
    QCOMPARE(f.sent(), QStringList({"0111000000001000", "0111000011000000", "0111000011000000", "0111000010011000"}));
    QCOMPARE(recorder.count(), 2 + 1 + 2);
    QCOMPARE(group.count(), 1);
    // After a button action the focus moves to the window's focus sink.
    QVERIFY2(f.window->focusWidget() == f.window->focusSink(), "a button action leaves the focus on the focus sink");
    QVERIFY(!f.find<QLabel>(QStringLiteral("imgLight"))->property("lit").toBool());
    // One sound per click.
    QCOMPARE(f.player.played().size(), 4);
}

void TestMainWindow::rightButtonOnlyFlashes()
{
    Fixture f;
    auto *on = f.find<QToolButton>(QStringLiteral("cmdOn(0)"));
    auto *flash = f.window->findChild<QTimer *>(QStringLiteral("tmrFlash"));
    // A right press lights the lamp and starts tmrFlash, the release stops it, and nothing is
    // sent.
    QTest::mousePress(on, Qt::RightButton);
    QVERIFY(flash->isActive());
    QVERIFY(f.find<QLabel>(QStringLiteral("imgLight"))->property("lit").toBool());
    QTest::mouseRelease(on, Qt::RightButton);
    QVERIFY(!flash->isActive());
    QCOMPARE(f.decoded.count(), 0);
}

// The three ways a button press is made: mouse click, Space key and the accessibility press
// action.
enum class PressWay { Mouse, SpaceKey, PressAction };
Q_DECLARE_METATYPE(PressWay)

void TestMainWindow::everyWayOfPressingSendsOnce_data()
{
    QTest::addColumn<PressWay>("way");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");

    QTest::newRow("mouse on unit 3 On") << PressWay::Mouse << "cmdOn(2)" << "0111000000001000";
    QTest::newRow("Space on unit 3 On") << PressWay::SpaceKey << "cmdOn(2)" << "0111000000001000";
    QTest::newRow("Space on unit 3 Off") << PressWay::SpaceKey << "cmdOff(2)" << "0111000000101000";
    QTest::newRow("Space on Bright") << PressWay::SpaceKey << "cmdBright" << "0111000010001000";
    QTest::newRow("press action on unit 3 On") << PressWay::PressAction << "cmdOn(2)" << "0111000000001000";
    QTest::newRow("press action on Dim") << PressWay::PressAction << "cmdDim" << "0111000010011000";
}

void TestMainWindow::everyWayOfPressingSendsOnce()
{
    QFETCH(PressWay, way);
    QFETCH(QString, button);
    QFETCH(QString, frame);

    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QSignalSpy recorder(f.unitPanel.get(), &UnitPanel::recorderCommandTextChanged);
    auto *pressed = f.find<QToolButton>(button);
    // The button gets the focus so that Space reaches it; only the mouse press then moves the
    // focus to the sink, which the last check confirms.
    pressed->setFocus();
    if (way == PressWay::Mouse) {
        QTest::mouseClick(pressed, Qt::LeftButton);
    } else if (way == PressWay::SpaceKey) {
        QTest::keyClick(pressed, Qt::Key_Space);
    } else {
        // Presses the button through its accessibility interface, the path a screen reader takes.
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(pressed)->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    // Waits for the sound first, then gives any duplicate send time to arrive before counting.
    QTRY_COMPARE(f.player.played().size(), 1);
    QTest::qWait(150);
    QCOMPARE(f.sent(), QStringList{frame});
    QCOMPARE(recorder.count(), 2);
    // The second recorder text is the sent frame's data bits.
    QCOMPARE(recorder.at(1).at(0).toString(), frame);
    QCOMPARE(f.player.played().size(), 1);
    QVERIFY2(!f.find<QLabel>(QStringLiteral("imgLight"))->property("lit").toBool(), "the light is out after the press");
    QVERIFY(!f.window->findChild<QTimer *>(QStringLiteral("tmrFlash"))->isActive());
    QCOMPARE(QApplication::focusWidget() == f.window->focusSink(), way == PressWay::Mouse);
}

void TestMainWindow::pictureButtonsHaveSpokenNames_data()
{
    using Change = FixtureChange;
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    // Each change is applied after construction and before the name is read, so names can follow
    // the bank, group names and quick-button captions.
    const Change none = [](Fixture &) {};
    const Change highBank = [](Fixture &f) { f.unitPanel->switchBank(); };
    QTest::newRow("unit 3 On") << none << "cmdOn(2)" << "Unit 3 On";
    QTest::newRow("unit 11 Off after the bank switch") << highBank << "cmdOff(2)" << "Unit 11 Off";
    QTest::newRow("All Lights On") << none << "cmdAllOn" << "All Lights On";
    QTest::newRow("All Lights Off") << none << "cmdAllOff" << "All Lights Off";
    QTest::newRow("Bright") << none << "cmdBright" << "Brighten";
    QTest::newRow("Dim") << none << "cmdDim" << "Dim";
    QTest::newRow("group 2 On unnamed") << none << "cmdGrpOn(1)" << "Group 2 On";
    QTest::newRow("group 2 Off after renaming")
        << Change([](Fixture &f) { f.window->setGroupName(1, QStringLiteral("Kitchen")); }) << "cmdGrpOff(1)"
        << "Group 2 (Kitchen) Off";
    // The & in a caption marks an access key and is left out of the spoken name; an empty caption
    // falls back to a fixed name.
    QTest::newRow("quick button with a new caption")
        << Change([](Fixture &f) { f.row->change([](SettingsRow &r) { r.tenText1 = QStringLiteral("Pani&c"); }); })
        << "cmdPanic" << "Panic";
    QTest::newRow("quick button without a caption")
        << Change([](Fixture &f) { f.row->change([](SettingsRow &r) { r.tenText1.clear(); }); }) << "cmdPanic"
        << "Quick (Panic) Button";
    QTest::newRow("About picture") << none << "picIcon" << "About Torlund";
}

void TestMainWindow::pictureButtonsHaveSpokenNames()
{
    QFETCH(FixtureChange, change);
    QFETCH(QString, control);
    QFETCH(QString, name);

    Fixture f;
    change(f);
    auto *widget = f.find<QWidget>(control);
    QVERIFY(widget);
    // The name must be the same with tooltips on and off, so the spoken name cannot come from the
    // tooltip.
    for (const bool tips : {true, false}) {
        if (f.window->menu().toolTips->isChecked() != tips)
            f.window->menu().toolTips->trigger();
        QCOMPARE(Tooltips::areOn(f.window.get()), tips);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    }
}

// Tab, Space, F2, the Menu key and access keys, on whatever has the focus.
void TestMainWindow::keyboardAlone()
{
    Fixture f;
    // A description on house 1, unit 11, which the F2 edit below extends.
    f.database.updateDescription(1, 11, QStringLiteral("Porch"));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // Every key goes to whatever has the focus at that moment.
    const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(code), modifiers);
    };
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };

    f.find<QPushButton>(QStringLiteral("Check1"))->setFocus(Qt::TabFocusReason);
    QStringList order{focused()};
    // Tabs until the focus is back on the first control, stopping after 60 steps so that a broken
    // cycle ends instead of looping forever.
    for (key(Qt::Key_Tab); focused() != order.first() && order.size() < 60; key(Qt::Key_Tab))
        order << focused();
    QStringList expected{"Check1", "cmdMacro", "cmdSetup", "cmdHelp", "ckbGroups", "cmdExit", "cboHouse"};
    for (int row = 0; row < 8; ++row)
        expected << QStringLiteral("cmdOn(%1)").arg(row) << QStringLiteral("cmdOff(%1)").arg(row);
    expected << "ImageSlide" << "cmdAllOn" << "cmdAllOff" << "cmdAllUOff" << "cmdBright" << "cmdDim";
    QCOMPARE(order.join(u' '), expected.join(u' '));

    // Units 9 to 16, then unit 11 On, its description edited, and the menu.
    while (focused() != u"ImageSlide")
        key(Qt::Key_Tab);
    // Space on the slider switches to units 9 to 16, so row 0 is unit 9.
    key(Qt::Key_Space);
    QCOMPARE(f.unitPanel->unitOfRow(0), 9);
    // Going back to row 2, which is unit 11 in this bank.
    while (focused() != u"cmdOn(2)")
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Space);
    QCOMPARE(f.sent(), QStringList{"0111010000001000"});
    QCOMPARE(focused(), QStringLiteral("cmdOn(2)"));
    // F2 opens the description editor on the focused row with its existing text, and the typed
    // text is appended after "Porch".
    key(Qt::Key_F2);
    QCOMPARE(focused(), QStringLiteral("txtDescription"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" light"));
    key(Qt::Key_Return);
    // readDescriptions(1, 9) returns the eight descriptions starting at unit 9, so index 2 is unit
    // 11.
    QCOMPARE(f.database.readDescriptions(1, 9).at(2), QStringLiteral("Porch light"));

    QMenu &menu = f.window->menu();
    f.find<QPushButton>(QStringLiteral("cmdHelp"))->setFocus(Qt::TabFocusReason);
    // The menu opens three ways, from the Menu key, Shift+F10 and the Alt+S access key, and Escape
    // closes it each time.
    key(Qt::Key_Menu);
    QTRY_VERIFY(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu.isVisible());
    key(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu.isVisible());
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Escape);
}

void TestMainWindow::bankSliderTwice()
{
    Fixture f;
    f.database.updateDescription(1, 1, QStringLiteral("Desk"));
    f.database.updateDescription(1, 9, QStringLiteral("Garden"));
    f.unitPanel->selectHouse(1);
    // Clicking ImageSlide goes to units 9 to 16, clicking lblSlider comes back, and the slider's
    // tip says what the next click does.
    auto *slider = f.find<QLabel>(QStringLiteral("ImageSlide"));
    auto *first = f.find<QLabel>(QStringLiteral("lblDescription(0)"));
    QTest::mouseClick(slider, Qt::LeftButton);
    QCOMPARE(first->text(), QStringLiteral("Garden"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("lblCell(7)"))->text(), QStringLiteral("16"));
    QCOMPARE(Tooltips::tipOf(slider), QStringLiteral("Click for Units 1 thru 8"));
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("lblSlider")), Qt::LeftButton);
    QCOMPARE(first->text(), QStringLiteral("Desk"));
    QCOMPARE(f.unitPanel->currentHouseByte(), QStringLiteral("01110000"));
}

void TestMainWindow::descriptionEditing()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto *label = f.find<QLabel>(QStringLiteral("lblDescription(3)"));
    auto *edit = f.find<QLineEdit>(QStringLiteral("txtDescription"));
    QTest::mouseDClick(label, Qt::LeftButton);
    QVERIFY(edit->isVisible());
    // Twenty-one characters are typed; the edit keeps only the first 20.
    QTest::keyClicks(edit, QStringLiteral("Twenty characters!!!X"));
    QCOMPARE(edit->text().size(), 20);
    // Return closes the editor, updates the label and stores the text for house 1.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!edit->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Twenty characters!!!"));
    QCOMPARE(f.database.readDescriptions(1, 1).at(3), QStringLiteral("Twenty characters!!!"));
}

void TestMainWindow::descriptionNeedsAHouseCode()
{
    // House "x" cannot be used, so Return keeps the editor open and no house gets a description.
    Fixture f([](SettingsRow &r) { r.housCode = QStringLiteral("x"); });
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto *edit = f.find<QLineEdit>(QStringLiteral("txtDescription"));
    QTest::mouseDClick(f.find<QLabel>(QStringLiteral("lblDescription(0)")), Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("Lamp"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY2(edit->isVisible(), "the box stays open");
    // QStringList(8) is eight empty strings: nothing was stored for any of the 16 houses.
    for (int house = 0; house < 16; ++house)
        QCOMPARE(f.database.readDescriptions(house, 1), QStringList(8));
}

void TestMainWindow::tooltipsFollowThePreference()
{
    Fixture f;
    QAction *toggle = f.window->menu().toolTips;
    QVERIFY(toggle->isChecked());
    QCOMPARE(f.find<QComboBox>(QStringLiteral("cboHouse"))->toolTip(),
             QStringLiteral("Click on or type letter to select House Code"));
    QCOMPARE(f.find<QToolButton>(QStringLiteral("cmdOff(4)"))->toolTip(), QStringLiteral("Turn Unit 5 OFF"));

    // Switching tips off stores check4 "0" and empties the tooltip of every widget in the window.
    toggle->trigger();
    QCOMPARE(f.stored().check4, QStringLiteral("0"));
    const QList<QWidget *> controls = f.window->findChildren<QWidget *>();
    for (const QWidget *control : controls)
        QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));
    // Tips set while they are off stay empty too.
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("ImageSlide")), Qt::LeftButton);
    QVERIFY(f.find<QToolButton>(QStringLiteral("cmdOn(0)"))->toolTip().isEmpty());

    // Switching tips back on restores them for the current bank, so row 0 is unit 9.
    toggle->trigger();
    QCOMPARE(f.find<QToolButton>(QStringLiteral("cmdOn(0)"))->toolTip(), QStringLiteral("Turn Unit 9 ON"));
}

void TestMainWindow::preferenceTogglesStore()
{
    Fixture f;
    MainMenu &menu = f.window->menu();
    auto *quick = f.find<QPushButton>(QStringLiteral("cmdPanic"));
    // The quick button is off at start; switching it on stores check3 "1" and shows both cmdPanic
    // and the quickRun action.
    QVERIFY(!menu.showQuick->isChecked());
    menu.showQuick->trigger();
    QCOMPARE(f.stored().check3, QStringLiteral("1"));
    QVERIFY(!quick->isHidden());
    QVERIFY(menu.quickRun->isVisible());
    menu.showDelay->trigger();
    QCOMPARE(f.stored().check5, QStringLiteral("1"));

    // Works the same while the window is hidden in the tray.
    menu.sound->trigger();
    // The sound preference goes to the Settings/Sounds key in the store as "True"/"False", not
    // into the row.
    QCOMPARE(f.store.read(QStringLiteral("Settings"), QStringLiteral("Sounds"), QString()), QStringLiteral("False"));
    menu.sound->trigger();
    QCOMPARE(f.store.read(QStringLiteral("Settings"), QStringLiteral("Sounds"), QString()), QStringLiteral("True"));
}

void TestMainWindow::minimizeTextToggles()
{
    // The first character is minimize on start and the second is send to tray, as the triggers
    // show: "01" becomes "11", then "10".
    Fixture f([](SettingsRow &r) { r.twoCheck4 = QStringLiteral("01"); });
    MainMenu &menu = f.window->menu();
    QVERIFY(!menu.minimizeOnStart->isChecked());
    QVERIFY(menu.minimizeToTray->isChecked());
    QCOMPARE(Tooltips::tipOf(f.find<QLabel>(QStringLiteral("lblMin"))), QStringLiteral(" Send to system tray "));
    menu.minimizeOnStart->trigger();
    QCOMPARE(f.stored().twoCheck4, QStringLiteral("11"));
    menu.minimizeToTray->trigger();
    QCOMPARE(f.stored().twoCheck4, QStringLiteral("10"));
    QCOMPARE(Tooltips::tipOf(f.find<QLabel>(QStringLiteral("lblMin"))),
             QStringLiteral(" Minimize (Right click sends to tray)"));
}

void TestMainWindow::groupPanelExpandsAndCollapses()
{
    Fixture f;
    f.window->show();
    // The collapsed width is measured after show, so the comparisons use the window's real size.
    const int collapsed = f.window->width();
    // Label12 opens the group panel and hides itself, lblCloseGrp closes it, and ckbGroups toggles
    // it; each step stores check6.
    auto *showGroups = f.find<QLabel>(QStringLiteral("Label12"));
    QTest::mouseClick(showGroups, Qt::LeftButton);
    QVERIFY(f.window->width() > collapsed);
    QVERIFY(showGroups->isHidden());
    QCOMPARE(f.stored().check6, QStringLiteral("1"));
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("lblCloseGrp")), Qt::LeftButton);
    QCOMPARE(f.window->width(), collapsed);
    QCOMPARE(f.stored().check6, QStringLiteral("0"));
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("ckbGroups")), Qt::LeftButton);
    QCOMPARE(f.stored().check6, QStringLiteral("1"));
}

void TestMainWindow::timersToggle()
{
    Fixture f;
    QSignalSpy toggled(f.window.get(), &MainWindow::timersToggled);
    auto *timers = f.find<QPushButton>(QStringLiteral("Check1"));
    QTest::mouseClick(timers, Qt::LeftButton);
    QCOMPARE(f.stored().check1, QStringLiteral("1"));
    // The timers button turns green when on and grey when off, and the tray tooltip follows it.
    QCOMPARE(timers->palette().color(QPalette::Button), QColor(0, 255, 0));
    QCOMPARE(f.tray->toolTip(), QStringLiteral("   Torlund (Timers ON)"));
    QCOMPARE(timers->text(), QStringLiteral("&Timers      "));
    QTest::mouseClick(timers, Qt::LeftButton);
    QCOMPARE(f.stored().check1, QStringLiteral("0"));
    QCOMPARE(timers->palette().color(QPalette::Button), QColor(192, 192, 192));
    QCOMPARE(f.tray->toolTip(), QStringLiteral("   Torlund (Timers OFF)"));
    QCOMPARE(toggled.count(), 2);
}

void TestMainWindow::timersBoxAgreesWithTheSetting_data()
{
    QTest::addColumn<ToggleWay>("way");
    // One row for each way toggleways.h knows of toggling a button.
    for (ToggleWay way : AllToggleWays)
        QTest::newRow(toggleWayName(way)) << way;
}

void TestMainWindow::expandFollowsEveryWayOfToggling_data()
{
    // The expand test reuses the same rows.
    timersBoxAgreesWithTheSetting_data();
}

void TestMainWindow::expandFollowsEveryWayOfToggling()
{
    QFETCH(ToggleWay, way);
    Fixture f;
    f.window->show();
    auto *expand = f.find<QPushButton>(QStringLiteral("ckbGroups"));
    auto *groups = f.find<QWidget>(QStringLiteral("lblGrpLbl(0)"));
    for (const bool on : {true, false}) {
        // toggleBy returns false if it could not apply the way; then the state checks would mean
        // nothing.
        QVERIFY(toggleBy(way, expand));
        QCOMPARE(expand->isChecked(), on);
        QCOMPARE(groups->isVisible(), on);
        QCOMPARE(f.window->width(),
                 Twips::toPixels(on ? MainWindow::ExpandedWidthTwips : MainWindow::CollapsedWidthTwips,
                                 f.window->logicalDpiX()));
    }
}

void TestMainWindow::timersBoxAgreesWithTheSetting()
{
    QFETCH(ToggleWay, way);
    Fixture f;
    QSignalSpy toggled(f.window.get(), &MainWindow::timersToggled);
    auto *timers = f.find<QPushButton>(QStringLiteral("Check1"));
    for (const bool on : {true, false}) {
        QVERIFY(toggleBy(way, timers));
        QCOMPARE(timers->isChecked(), on);
        QCOMPARE(f.stored().check1, on ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(Tooltips::tipOf(timers), on ? QStringLiteral("Timers are ON (click to disable)")
                                             : QStringLiteral("Timers are OFF (click to enable)"));
        QVERIFY(f.tray->toolTip().endsWith(on ? u"(Timers ON)" : u"(Timers OFF)"));
    }
    QCOMPARE(toggled.count(), 2);
}

void TestMainWindow::sendToTrayWithoutATray()
{
    // "01" asks for the tray, but no tray is available, so the window is only minimized and no
    // message appears.
    Fixture f([](SettingsRow &r) { r.twoCheck4 = QStringLiteral("01"); });
    f.trayAvailable = false;
    f.window->show();
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("lblMin")), Qt::LeftButton);
    QVERIFY2(f.window->isVisible(), "never hidden without a way back");
    QVERIFY(f.window->isMinimized());
    QVERIFY(!f.tray->inTray());
    QVERIFY(f.messages.texts().isEmpty());
}

void TestMainWindow::ctrlMDoesWhatMinimizeDoes_data()
{
    QTest::addColumn<QString>("minimizeText");
    QTest::addColumn<bool>("toTray");
    QTest::newRow("minimise") << "00" << false;
    QTest::newRow("send to the tray") << "01" << true;
}

void TestMainWindow::ctrlMDoesWhatMinimizeDoes()
{
    QFETCH(QString, minimizeText);
    QFETCH(bool, toTray);
    Fixture f([minimizeText](SettingsRow &r) { r.twoCheck4 = minimizeText; });
    f.trayAvailable = true;
    f.window->show();
    // Ctrl+M follows the second character of the minimize setting, just as clicking lblMin does.
    QTest::keyClick(f.window.get(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(f.tray->inTray(), toTray);
    QCOMPARE(f.window->isVisible(), !toTray);
    QCOMPARE(f.window->isMinimized(), !toTray);
}

void TestMainWindow::sendToTrayWithATray()
{
    Fixture f;
    f.trayAvailable = true;
    f.window->show();
    // A right click on lblMin sends the window to the tray, as its tip says for minimize mode.
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("lblMin")), Qt::RightButton);
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.tray->inTray());
    QVERIFY(f.tray->icon()->isVisible());
    QCOMPARE(f.tray->icon()->toolTip(), QStringLiteral("   Torlund (Timers OFF)"));
    // The tray tooltip follows the timers while the window is hidden.
    f.window->setTimersOn(true);
    QCOMPARE(f.tray->icon()->toolTip(), QStringLiteral("   Torlund (Timers ON)"));

    // Double-click activation brings the window back and hides the icon.
    Q_EMIT f.tray->icon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.tray->inTray());
    QVERIFY(!f.tray->icon()->isVisible());
}

void TestMainWindow::shutdownWritesState()
{
    Fixture f;
    QSignalSpy closing(f.window.get(), &MainWindow::closing);
    f.window->show();
    // Moved before closing, so MainLeft is stored as the window's x converted to twips.
    f.window->move(150, 90);
    f.unitPanel->selectHouse(9);
    f.unitPanel->switchBank();
    f.window->setTimersOn(true);
    f.window->close();
    QCOMPARE(closing.count(), 1);
    const SettingsRow row = f.stored();
    QCOMPARE(row.housCode, QStringLiteral("9"));
    QCOMPARE(row.shiftG, QStringLiteral("1"));
    QCOMPARE(row.check1, QStringLiteral("1"));
    QCOMPARE(row.twoCheck4, QStringLiteral("00"));
    QCOMPARE(f.store.read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QString()),
             QString::number(Twips::fromPixels(f.window->x(), f.window->logicalDpiX())));
    // The shutdown stores the program folder under Database16/CurrentExePath.
    QCOMPARE(f.store.read(QStringLiteral("Database16"), QStringLiteral("CurrentExePath"), QString()),
             f.env.programFolder());
    QCOMPARE(f.sounds.path(TrbSound::ResizeWindow), QStringLiteral("none"));
}

// The state is stored before the other windows close, the icon goes after
// them; quitting closes the window again, which ends nothing twice.
void TestMainWindow::shutdownFromTheTrayInItsOrder()
{
    Fixture f;
    f.trayAvailable = true;
    f.window->show();
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("lblMin")), Qt::RightButton);
    f.unitPanel->selectHouse(4);
    QSignalSpy closing(f.window.get(), &MainWindow::closing);
    QStringList seenByOtherWindows;
    // Runs when the shutdown announces that the other windows are closing, and records what they
    // would see at that moment.
    QObject::connect(f.shutdown.get(), &TrbShutdown::closingWindows, f.shutdown.get(), [&f, &seenByOtherWindows] {
        seenByOtherWindows << f.stored().housCode
                           << (f.tray->icon()->isVisible() ? QStringLiteral("icon shown") : QStringLiteral("icon gone"));
    });
    // Exit runs the shutdown; the close that follows must not emit closing a second time.
    f.window->menu().exit->trigger();
    f.window->close();
    QCOMPARE(seenByOtherWindows, (QStringList{"4", "icon shown"}));
    QVERIFY(!f.tray->icon()->isVisible());
    QCOMPARE(closing.count(), 1);
}

void TestMainWindow::initializeTellsOnlyWhenVisible()
{
    // Port "99" cannot open. At load the window is hidden and says nothing; Initialize after show
    // returns false and tells the user.
    Fixture f([](SettingsRow &r) { r.comPort = QStringLiteral("99"); });
    QVERIFY2(f.messages.texts().isEmpty(), "a hidden window fails silently");
    QVERIFY(!f.port.isOpen());
    f.window->show();
    QVERIFY(!f.window->Initialize());
    QCOMPARE(f.messages.texts(), QStringList{"Communication Port is not set up!"});
}

void TestMainWindow::groupButtonsAskForTheirGroup()
{
    Fixture f([](SettingsRow &r) { r.check6 = QStringLiteral("1"); });
    f.window->show();
    QSignalSpy requested(f.window.get(), &MainWindow::groupRequested);
    auto *off = f.find<QToolButton>(QStringLiteral("cmdGrpOff(5)"));
    QCOMPARE(off->toolTip(), QStringLiteral("Turn Group 6 OFF"));
    QTest::mouseClick(f.find<QToolButton>(QStringLiteral("cmdGrpOn(3)")), Qt::LeftButton);
    QTest::mouseClick(off, Qt::LeftButton);
    QCOMPARE(requested.count(), 2);
    // Each request carries the zero-based group index and whether it is On.
    QCOMPARE(requested.at(0), QList<QVariant>({3, true}));
    QCOMPARE(requested.at(1), QList<QVariant>({5, false}));
    // Lit at the press; whoever sends the group puts it out when done.
    QVERIFY(f.find<QLabel>(QStringLiteral("imgLight"))->property("lit").toBool());
}

void TestMainWindow::portFailureIsToldOnce_data()
{
    QTest::addColumn<QString>("when");

    QTest::newRow("while the window shows") << "shown";
    QTest::newRow("while the window is hidden: told when it shows") << "hidden";
    QTest::newRow("lines that never work at start-up: told when the window shows") << "start-up";
}

void TestMainWindow::portFailureIsToldOnce()
{
    QFETCH(QString, when);

    // A pseudo-terminal opens like a serial device but has no RTS or DTR.
    PseudoTerminal terminal;
    // Only the start-up row needs a pseudo-terminal, so only that row is skipped without one.
    if (when == QLatin1String("start-up") && !terminal.isValid())
        QSKIP("No pseudo-terminal can be made on this machine");
    const bool atStartUp = when == QLatin1String("start-up");
    const QString device = atStartUp ? terminal.slavePath() : QStringLiteral("/dev/ttyUSB0");
    // The start-up case fails with the system's text for ENOTTY, in the local encoding; the others
    // fail with FailingLines' input/output error.
    const QString reason = atStartUp ? QString::fromLocal8Bit(std::strerror(ENOTTY)) : QStringLiteral("Input/output error");
    Fixture f([&](SettingsRow &r) {
        if (atStartUp)
            r.comPort = device;
    });
    QVERIFY2(f.messages.texts().isEmpty(), "start-up is silent while the window is hidden");
    QSignalSpy setupRequested(f.window.get(), &MainWindow::portSetupRequested);
    if (when == QLatin1String("shown"))
        f.window->show();
    int asked = 0;
    // The shown and hidden cases swap in failing lines after start-up, under a device name used
    // only in the report.
    if (!atStartUp)
        f.port.attach(std::make_unique<FailingLines>(40, asked), device);
    // Sends three unit-On commands and processes events after each, so that any failure reports
    // are delivered.
    const auto sendSeveral = [&f] {
        for (int unit = 1; unit <= 3; ++unit) {
            f.port.sendDataBits(X10::commandDataBits(1, false, X10::Command::UnitOn, unit));
            QCoreApplication::processEvents();
        }
    };
    sendSeveral();
    if (when != QLatin1String("shown")) {
        QVERIFY2(f.messages.texts().isEmpty(), "nothing is told to a hidden window");
        f.window->show();
        QCoreApplication::processEvents();
    }
    sendSeveral();
    // Hiding and showing again must not repeat the report.
    f.window->hide();
    f.window->show();
    QCoreApplication::processEvents();

    // Exactly one message and one setup request across every send and every showing.
    QCOMPARE(f.messages.texts().size(), 1);
    const QString told = f.messages.texts().constFirst();
    QVERIFY2(told.contains(device) && told.contains(reason), qPrintable(told));
    QCOMPARE(setupRequested.count(), 1);
    auto *state = f.find<QLabel>(QStringLiteral("lblPortState"));
    QVERIFY(state->isVisible());
    QVERIFY2(state->accessibleDescription().contains(reason), qPrintable(state->accessibleDescription()));

    // Once the port is opened again the failure label hides, and later sends add no message.
    QVERIFY(f.port.open(QStringLiteral("sim")));
    QVERIFY2(!state->isVisible(), "a port opened again shows no failure");
    sendSeveral();
    QCOMPARE(f.messages.texts().size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
