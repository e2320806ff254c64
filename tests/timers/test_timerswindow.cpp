#include "filesizelimit.h"
#include "fixturefiles.h"
#include "memorysettingsstore.h"
#include "namedchild.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "recordingmessages.h"
#include "recordingsender.h"
#include "recordingsoundplayer.h"
#include "settableclock.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"
#include "timers/gui/starttimewidget.h"
#include "timers/gui/sunstartcontrols.h"
#include "timers/gui/timerinfowindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/timerclock.h"
#include "timers/location.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timerlogfile.h"
#include "timers/timerscheduler.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"
#include "toggleways.h"
#include "x10/waiter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <array>
#include <functional>
#include <utility>

namespace {

// A Monday evening. kNowText is this time as the window and the table write it, so buttons that
// enter "now" are expected to leave exactly this text.
const QDateTime kNow(QDate(2024, 6, 3), QTime(19, 5, 9));
const QString kNowText = QStringLiteral("7:05:09 PM");
// Both macro files hold this one line, so either can be selected, entered or played.
const QByteArray kCommand = "\"01100000000000000001\"\r\n";
const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);
// The looks of a row's On box and time texts when on and when off. The tests compare colours by
// value, so a change to the window's palette must be matched here.
const QColor kOnBack(0x80, 0xFF, 0x80);
const QColor kOnText(0x00, 0x40, 0x00);
const QColor kOffBack(0xC0, 0xC0, 0xC0);
const QColor kOffText(0x40, 0x00, 0x00);
// The place that storeLocation writes by default. locationEntry expects it to stay stored whenever
// the typed place is refused or incomplete.
const QString kLatitude = QStringLiteral("51.48");
const QString kLongitude = QStringLiteral("-0.01");
// The one message given when a sun event is picked without a usable stored place;
// sunEventNeedsALocation compares it in full.
const QString kNeedsLocation =
    QStringLiteral("Sun times need this place's latitude and longitude: enter them under \"Location\" first.");

// Spends no time on waits; the first wait of a play runs duringWait, as the
// events that the real wait lets through would.
class PausingWaiter final : public Waiter
{
public:
    // Both kinds of wait go through pause, so whichever the play reaches first fires the hook.
    void waitSeconds(double) override { pause(); }
    void sleepMs(int) override { pause(); }

    std::function<void()> duringWait;

private:
    // std::exchange empties duringWait before the hook runs. Each hook therefore fires once only,
    // and any wait reached from inside the hook finds nothing to run instead of calling itself
    // again.
    void pause()
    {
        if (const std::function<void()> hook = std::exchange(duringWait, {}))
            hook();
    }
};

// FrmTimers over a fresh program folder holding two macros and the default
// sounds, with the real table, files, log and scheduler, a clock standing at
// Monday 7:05:09 PM, and every message and request recorded. The window is made
// by make(), after the table is loaded and the panes written as TRB does at
// start-up, so a test can put timer files and settings in place first.
struct Rig
{
    // Each Rig gets its own program folder from TestEnvironment. The sound files are written
    // empty: played() counts plays by these paths, so only their names matter.
    Rig()
    {
        // The folder must exist before the files are written into it.
        QDir().mkpath(folder());
        for (const char *name : {"click.wav", "expand.wav"})
            writeFile(inFolder(QString::fromLatin1(name)), QByteArray());
        // These are the names the tests pick from the macro list with select(), which aborts if a
        // name is not listed.
        for (const char *name : {"a.cro", "b.cro"})
            writeFile(inFolder(QString::fromLatin1(name)), kCommand);
    }

    // Loading comes first so the window opens on the table and panes as start-up leaves them.
    // Timer files and settings a test needs must therefore be in place before this call.
    TimersWindow &make()
    {
        loadAsAtStartUp();
        return makeWindow();
    }

    // Reads the timer files into the table, then rewrites every pane from the table's statuses.
    // firstOpeningKeepsTheRunsAndTheSwitch calls it alone so the scheduler can run before any
    // window exists.
    void loadAsAtStartUp()
    {
        TimerFiles::load(table);
        log.refreshTimerStatus(table);
    }

    // Assigning to the unique_ptr destroys any earlier window. The connections use the window as
    // their context, so they go with it and never record into calls from a window that is gone.
    TimersWindow &makeWindow()
    {
        window = std::make_unique<TimersWindow>(services);
        TimersWindow *timers = window.get();
        // The recorded texts are the exact entries tests look for in calls, for example "focus
        // main" or "help trbHelp.html#TimersMnu".
        QObject::connect(timers, &TimersWindow::focusMainWindowRequested, timers,
                         [this] { calls << QStringLiteral("focus main"); });
        QObject::connect(timers, &TimersWindow::logRequested, timers, [this] { calls << QStringLiteral("show log"); });
        QObject::connect(timers, &TimersWindow::hiddenLogUnloadRequested, timers,
                         [this] { calls << QStringLiteral("unload log"); });
        QObject::connect(timers, &TimersWindow::helpRequested, timers,
                         [this](const QString &anchor) { calls << QStringLiteral("help ") + anchor; });
        return *window;
    }

    // Timer files as "Close and Save" would leave them, with row 0 on.
    void saveFiles(int row = 0, const QString &name = QStringLiteral("a.cro"))
    {
        TimerTable saved(folder());
        saved.setMacroName(row, name);
        saved.setStartTime(row, QStringLiteral("7:00:00 PM"));
        saved.setEnabled(row, true);
        QVERIFY(TimerFiles::save(saved));
    }

    QString folder() const { return env.programFolder(); }
    QString inFolder(const QString &name) const { return folder() + QLatin1Char('/') + name; }

    // Searches the current window by object name, so make() must have been called first.
    template<typename Control = QWidget>
    Control *find(const QString &name) const
    {
        return namedChild<Control>(window.get(), name);
    }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QCheckBox *box(const QString &name) const { return find<QCheckBox>(name); }
    QLineEdit *edit(const QString &name) const { return find<QLineEdit>(name); }
    // Uses the found label directly, so the label must exist under that name.
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    QListWidget *files() const { return find<QListWidget>(QStringLiteral("File1")); }
    // Matches the list text exactly. A name that is not listed stops the whole test run with
    // qFatal rather than failing one test.
    void select(const QString &name) const
    {
        const QList<QListWidgetItem *> items = files()->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            qFatal("%s is not listed", qPrintable(name));
        files()->setCurrentItem(items.first());
    }
    // Rows are zero-based: startsAt(0) is Timer 1's "cboStartsAt(0)".
    QComboBox *startsAt(int row) const { return find<QComboBox>(QStringLiteral("cboStartsAt(%1)").arg(row)); }
    // Joins the prefix and the row, so spin("spnOffset", 2) finds "spnOffset(2)", the offset box
    // of Timer 3.
    QSpinBox *spin(const char *name, int row) const
    {
        return find<QSpinBox>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row));
    }
    // What a row's start label tells, in full where the label is too narrow for it.
    QString today(int row) const
    {
        const auto *start = find<QLabel>(QStringLiteral("lblToday(%1)").arg(row));
        // The accessible description is preferred when it is set, since the visible text may be
        // cut short.
        return start->accessibleDescription().isEmpty() ? start->text() : start->accessibleDescription();
    }
    // What the row's label should say today, by the plan the timers go by.
    QString plannedToday(int row) const
    {
        // Recomputes the plan with a fresh TimerStarts over the same settings, for the row's
        // current entry and the rig clock's date. A label that matches this string was therefore
        // built from the same plan the timers follow.
        const StartPlan plan = TimerStarts(settings).planFor(row, table.entry(row), clock.now().date());
        // With no start time today, the plan's reason is what the label shows, for example "not
        // today (M-F only)".
        if (!plan.time)
            return plan.why;
        // Times are written to the minute, without seconds.
        const auto text = [](QTime time) { return time.toString(QStringLiteral("h:mm AP")); };
        QString today = QStringLiteral("today ") + text(*plan.time);
        // The range appears only when the random window spreads the start. For example, a start at
        // 20:47 with earliest 20:27 and latest 21:07 reads "today 8:47 PM (8:27 PM–9:07 PM)".
        if (plan.earliest != plan.latest)
            today += QStringLiteral(" (%1–%2)").arg(text(plan.earliest), text(plan.latest));
        return today;
    }
    // Both values are written as given, including empty ones, which sunEventNeedsALocation uses to
    // stand for an incomplete place.
    void storeLocation(const QString &latitude = kLatitude, const QString &longitude = kLongitude)
    {
        SettingKeys::Latitude.write(settings, latitude);
        SettingKeys::Longitude.write(settings, longitude);
    }
    std::pair<QString, QString> storedLocation() const
    {
        return {SettingKeys::Latitude.read(settings), SettingKeys::Longitude.read(settings)};
    }
    // Shows the window with the keyboard focus in it.
    void showActive()
    {
        make().show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Replaces a box's text as typed, and Enter.
    void type(QWidget *box, const QString &text) const
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Only the .trb files are listed. A full save writes tmr1.trb, tmr2.trb and tmr3.trb, as
    // closeAndSaveWritesAndLogs expects.
    QStringList timerFiles() const { return QDir(folder()).entryList({QStringLiteral("*.trb")}, QDir::Files); }
    // Counts plays by full path in the program folder. Tests call player.clear() first when
    // earlier sounds would spoil the count.
    int played(const QString &sound) const { return int(player.played().count(inFolder(sound))); }

    // Members are built in this order and destroyed in reverse. The scheduler and services take
    // references to the members above them, and window comes last so it is destroyed before
    // anything it was given.
    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    EventSounds sounds{TrbSounds, settings, player, env.programFolder()};
    RecordingMessages messages;
    SettableClock clock{kNow};
    TimerTable table{env.programFolder()};
    TimerLog log;
    // RecordingSender appends each command it is asked to send to this list, as "send " followed
    // by the command text.
    QStringList sent;
    RecordingSender sender{sent};
    PausingWaiter waiter;
    // The window gets the same scheduler that the tests switch and tick directly, so both sides
    // see one master switch.
    TimerScheduler scheduler{table, log, sender, waiter, clock, sounds, settings};
    TimerStarts starts{settings};
    TimersWindowServices services{table, scheduler, log, clock, starts, sounds, settings, messages, env.programFolder()};
    QStringList calls;
    std::unique_ptr<TimersWindow> window;
};

// Gives an invalid QColor for a box that does not fill its background, so such a box matches none
// of the expected colours.
QColor boxBack(const QCheckBox *box)
{
    return box->autoFillBackground() ? box->palette().color(box->backgroundRole()) : QColor();
}

} // namespace

// QTest runs each private slot as a test. A slot named `_data` supplies the rows for the slot of
// the same name without that suffix.
class TestTimersWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsCaptionsAndTips_data();
    void controlsCaptionsAndTips();
    void fixedTexts_data();
    void fixedTexts();
    void enterWithNoFileSelected();
    void rowButtons_data();
    void rowButtons();
    void rowColours_data();
    void rowColours();
    void dayBoxesExcludeEachOther();
    void clearQuestion_data();
    void clearQuestion();
    void closeAndSaveWithoutChanges();
    void closeAndSaveWritesAndLogs();
    void failedSaveIsToldAndKeepsTheChanges();
    void exitAndDiscard_data();
    void exitAndDiscard();
    void unloadAtProgramEnd();
    void failedSaveOnLeaving_data();
    void failedSaveOnLeaving();
    void tooltipsOffLeaveOnlyTheFixedOnes();
    void longNameTooltip_data();
    void longNameTooltip();
    void options_data();
    void options();
    void flashOption();
    void masterSwitch();
    void boxesAgreeWithWhatTheyShow_data();
    void boxesAgreeWithWhatTheyShow();
    void firstOpeningKeepsTheRunsAndTheSwitch();
    void allowManual();
    void doubleClickPlaysTheMacro();
    void clockSetterControls();
    void buttonsAndLabels_data();
    void buttonsAndLabels();
    void howToUseShowsTheInformation();
    void setupTimersRestoresAMinimisedWindow();
    void position_data();
    void position();
    void positionStoredOffScreenComesOnScreen();
    void currentSystemTime();
    void sunStartByKeyboard();
    void sunEventNeedsALocation_data();
    void sunEventNeedsALocation();
    void locationEntry_data();
    void locationEntry();
    void nonsenseLocationToldOnce();
    void loadedSunRulesShow_data();
    void loadedSunRulesShow();
    void startsFollowTheDay();
    void loopRowHasNoSunControls();
    void sunControlsNamesAndTips_data();
    void sunControlsNamesAndTips();
    void fitsASmallScreen();
    void savingLogsTodaysSunStart();
};

// Each row gives an object name, the expected caption and the expected tip; an empty tip means
// none. Row indexes are zero-based, so "Command2(6)" is the loop row, which its tip calls Timer 7.
void TestTimersWindow::controlsCaptionsAndTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");

    QTest::newRow("1 --->") << "Command2(0)" << "1 --->"
                            << "Enter selected Macro and Start Time for Timer 1 (Timer must have both to operate)";
    QTest::newRow("7 ---> of the loop") << "Command2(6)" << "7 --->"
                                        << "Enter selected Macro and Start Time for Timer 7 (Timer must have both to "
                                           "operate)";
    QTest::newRow("T of row 3") << "cmdT(2)" << "T" << "Update the Time only for Timer 3 (leaves the macro as-is)";
    QTest::newRow("M of row 6") << "cmdM(5)" << "M"
                                << "Enter selected Macro for Timer 6 (use to change the macro without changing the "
                                   "time)";
    QTest::newRow("C of the loop") << "Command4(6)" << "C" << "Click to clear Timer 7";
    QTest::newRow("On of row 2") << "chkEnable(1)" << "" << "Check to turn Timer 2 ON -- un-check for OFF";
    QTest::newRow("On of the loop") << "chkEnable(6)" << "" << "Check to turn Timer 7 ON -- un-check for OFF";
    QTest::newRow("M-F of row 5") << "chkMF(4)" << "" << "Check to run Timer 5 Monday through Friday ONLY";
    QTest::newRow("S-S of the loop") << "chkSS(6)" << "" << "Check to run Timer 7 Saturday and Sunday ONLY";
    QTest::newRow("Refresh") << "cmdRefresh" << "Refresh" << "Refresh macro list";
    QTest::newRow("AM") << "chkAM" << "AM" << "Set the AM or PM for the Start Time";
    QTest::newRow("PM") << "chkPM" << "PM" << "Set the AM or PM for the Start Time";
    QTest::newRow("sync") << "cmdTimeReSet" << "T" << "Sets the Start Time to the current system time";
    QTest::newRow("Sound on Timer start") << "chkTSound" << "" << "";
    QTest::newRow("Sound on each command") << "chkMsound" << "" << "";
    // The caption begins with a space because it continues the "Flash light on" label beside it.
    QTest::newRow("Flash light") << "chkFlashLp" << " main window"
                                 << "Causes the light to flash on the main window as commands are sent from the loop "
                                    "timer";
    QTest::newRow("master switch") << "Check2" << "Timers Off"
                                   << "Turns the selected timers ON or OFF (does NOT change the loop timer)";
    QTest::newRow("Allow Manual") << "Check4" << "Allow Manual" << "Select to manually enter time or macros";
    QTest::newRow("Status / Log") << "cmdStatusDump" << "Status / Log" << "";
    QTest::newRow("How to Use") << "Command5" << "How to Use" << "Shows some tips and comments";
    QTest::newRow("Help") << "cmdHelp" << "&Help" << "";
    QTest::newRow("Exit and Discard") << "Check3" << "Exit and Discard Changes"
                                      << "Disables, unloads and closes the timers (any changes will be discarded)";
    QTest::newRow("Close and Save") << "Command3" << "Close and Save" << "Close and save the current settings";
}

void TestTimersWindow::controlsCaptionsAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);

    Rig rig;
    rig.make();
    // QAbstractButton covers both the push buttons and the check boxes. The tips are read through
    // Tooltips::tipOf, the same way sunControlsNamesAndTips reads them.
    const auto *control = rig.find<QAbstractButton>(name);
    QCOMPARE(control->text(), text);
    QCOMPARE(Tooltips::tipOf(control), tip);
}

void TestTimersWindow::fixedTexts_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("instruction") << "Select Macro from list and Set time.  Press the \"--->\" button to add timer OR "
                                    "\"T\" to set Time, \"M\" for Macro.";
    QTest::newRow("above the rows") << "Click to add macro and start time";
    QTest::newRow("beside the days") << "Uncheck both for everday";
    QTest::newRow("clock setter heading") << "Start Time";
    QTest::newRow("sync label") << "<-- Sync to system time";
    QTest::newRow("above the clock") << "Current System Time";
    QTest::newRow("name heading") << "Macro name to run";
    QTest::newRow("time heading") << "Time to start";
    QTest::newRow("days heading") << "Days";
    QTest::newRow("M-F heading") << "M-F";
    QTest::newRow("Clr heading") << "Clr";
    QTest::newRow("timer sound label") << "Sound on Timer start ";
    QTest::newRow("command sound label") << "Sound on each command in macro ";
    QTest::newRow("flash label") << "Flash light on";
}

// Each row only needs some label in the window with exactly that text; where the label sits is not
// checked. The loop frame's title is checked on every row.
void TestTimersWindow::fixedTexts()
{
    QFETCH(QString, text);

    Rig rig;
    rig.make();
    const QList<QLabel *> labels = rig.window->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) { return label->text() == text; }));
    QCOMPARE(rig.find<QGroupBox>(QStringLiteral("Frame1"))->title(),
             QStringLiteral("Loop Timer (runs the macro continuously until un-checked)"));
}

// With nothing selected in the macro list, the ---> button still enters the current time and
// leaves the macro empty.
void TestTimersWindow::enterWithNoFileSelected()
{
    Rig rig;
    rig.make().show();
    rig.button(QStringLiteral("Command2(2)"))->click();

    QCOMPARE(rig.table.entry(2).macroName, QString());
    QCOMPARE(rig.table.entry(2).startTime, kNowText);
    QCOMPARE(rig.edit(QStringLiteral("Text1(2)"))->text(), QString());
    QCOMPARE(rig.edit(QStringLiteral("Text2(2)"))->text(), kNowText);

    QCheckBox *on = rig.box(QStringLiteral("chkEnable(2)"));
    // A row without a macro refuses to switch on: the box stays unchecked and the table entry
    // stays off.
    on->click();
    QVERIFY(!on->isChecked());
    QVERIFY(!rig.table.entry(2).enabled);
}

// Row 3 (Timer 4) starts as old.cro at 1:00:00 AM with b.cro selected. Each row names what the row
// must hold after one button.
void TestTimersWindow::rowButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("time");

    QTest::newRow("4 ---> enters macro and time") << "Command2(3)" << "b.cro" << kNowText;
    QTest::newRow("T enters the time, the macro stays") << "cmdT(3)" << "old.cro" << kNowText;
    QTest::newRow("M enters the macro, the time stays") << "cmdM(3)" << "b.cro" << "1:00:00 AM";
}

void TestTimersWindow::rowButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, time);

    Rig rig;
    rig.make().show();
    // The row is filled through the table after the window is made, so the window must follow
    // table changes it did not cause.
    rig.table.setMacroName(3, QStringLiteral("old.cro"));
    rig.table.setStartTime(3, QStringLiteral("1:00:00 AM"));
    rig.table.setEnabled(3, true);
    // A stale pane makes the later compare prove that the button rewrote pane 3 from the row's new
    // status.
    rig.log.setPane(3, QStringLiteral("stale"), TimerLog::Ended);
    rig.select(QStringLiteral("b.cro"));
    // Clears the sounds from opening the window, so exactly one click sound is counted for the
    // button.
    rig.player.clear();

    rig.button(button)->click();

    QCOMPARE(rig.table.entry(3).macroName, name);
    QCOMPARE(rig.table.entry(3).startTime, time);
    QCOMPARE(rig.edit(QStringLiteral("Text1(3)"))->text(), name);
    QCOMPARE(rig.edit(QStringLiteral("Text2(3)"))->text(), time);
    QCOMPARE(rig.log.pane(3).text, TimerLog::statusOf(rig.table, 3).text);
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 1);
}

void TestTimersWindow::rowColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("text");

    QTest::newRow("untouched timer row: white box, &H40 text") << 0 << "none" << kWhite << kOffText;
    QTest::newRow("untouched loop row: grey box, black text") << 6 << "none" << kOffBack << kBlack;
    QTest::newRow("switched on: &H80FF80 box, &H4000 text") << 1 << "on" << kOnBack << kOnText;
    QTest::newRow("loop switched on") << 6 << "on" << kOnBack << kOnText;
    QTest::newRow("switched off again: &HC0C0C0 box, &H40 text") << 1 << "on off" << kOffBack << kOffText;
    QTest::newRow("On refused for want of a macro: off look") << 2 << "refused" << kOffBack << kOffText;
    QTest::newRow("loaded on from the files") << 3 << "loaded" << kOnBack << kOnText;
    QTest::newRow("switched off by clearing") << 4 << "on clear" << kOffBack << kOffText;
}

void TestTimersWindow::rowColours()
{
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(QColor, back);
    QFETCH(QColor, text);

    Rig rig;
    // "loaded" writes row 3 on into the timer files before the window is made, so the row comes on
    // from loading rather than from a click.
    if (action == u"loaded")
        rig.saveFiles(row);
    rig.make().show();
    const QString index = QStringLiteral("(%1)").arg(row);
    QCheckBox *on = rig.box(QStringLiteral("chkEnable") + index);
    if (action.startsWith(u"on")) {
        rig.select(QStringLiteral("a.cro"));
        // A macro is entered first because On is refused on a row without one, as the "refused"
        // case shows.
        rig.button(QStringLiteral("Command2") + index)->click();
        on->click();
        QVERIFY(on->isChecked());
    }
    if (action == u"on off")
        on->click();
    if (action == u"on clear")
        rig.button(QStringLiteral("Command4") + index)->click();
    if (action == u"refused")
        on->click();

    // The row's name and time boxes share one text colour, checked on both.
    QCOMPARE(boxBack(on), back);
    QCOMPARE(rig.edit(QStringLiteral("Text1") + index)->palette().color(QPalette::Text), text);
    QCOMPARE(rig.edit(QStringLiteral("Text2") + index)->palette().color(QPalette::Text), text);
}

// Checking S-S unchecks M-F and the reverse, so the table never holds both; uncheck both for every
// day. Clicking M-F again must clear S-S, and the clicks mark the timers changed.
void TestTimersWindow::dayBoxesExcludeEachOther()
{
    Rig rig;
    rig.make().show();
    QCheckBox *weekdays = rig.box(QStringLiteral("chkMF(1)"));
    QCheckBox *weekends = rig.box(QStringLiteral("chkSS(1)"));
    weekdays->click();
    weekends->click();
    QVERIFY(!weekdays->isChecked());
    QVERIFY(weekends->isChecked());
    QVERIFY(rig.table.entry(1).weekendsOnly && !rig.table.entry(1).weekdaysOnly);
    weekdays->click();
    QVERIFY(!weekends->isChecked());
    QVERIFY(rig.table.timersChanged());
}

// Timer rows are named by row plus one, for example row 2 is "Timer 3", while row 6 is named "Loop
// Timer". An empty question means no question is expected at all.
void TestTimersWindow::clearQuestion_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("Yes clears Timer 3") << 2 << true << int(QMessageBox::Yes)
                                        << "Are you sure you want to clear Timer 3." << true;
    QTest::newRow("the loop row is the Loop Timer") << 6 << true << int(QMessageBox::Yes)
                                                    << "Are you sure you want to clear Loop Timer." << true;
    QTest::newRow("No keeps the row") << 0 << true << int(QMessageBox::No)
                                      << "Are you sure you want to clear Timer 1." << false;
    QTest::newRow("an empty row asks nothing") << 4 << false << int(QMessageBox::Yes) << "" << false;
}

void TestTimersWindow::clearQuestion()
{
    QFETCH(int, row);
    QFETCH(bool, filled);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, cleared);

    Rig rig;
    rig.make().show();
    // A filled row gets a macro, a time, On and M-F, so clearing can be seen to reset every one of
    // them.
    if (filled) {
        rig.table.setMacroName(row, QStringLiteral("a.cro"));
        rig.table.setStartTime(row, QStringLiteral("7:00:00 PM"));
        rig.table.setEnabled(row, true);
        rig.table.setWeekdaysOnly(row, true);
    }
    // The flag is reset after filling, so timersChanged afterwards reflects the Clr click alone.
    rig.table.setTimersChanged(false);
    const TimerEntry before = rig.table.entry(row);
    // The queued answer goes to the next question asked. In the empty-row case no question is
    // asked and the answer is never used.
    rig.messages.queueAnswer(QMessageBox::StandardButton(answer));

    rig.button(QStringLiteral("Command4(%1)").arg(row))->click();

    QCOMPARE(rig.messages.texts(), question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(rig.messages.titles(), question.isEmpty() ? QStringList() : QStringList{QStringLiteral("Clear Timer?")});
    if (cleared) {
        TimerEntry empty;
        // A cleared entry still has a macroPath: the path for an empty name in the program folder.
        // The expected entry is built the same way.
        empty.macroPath = TimerTable::pathFor(QString(), rig.folder());
        QCOMPARE(rig.table.entry(row), empty);
        QVERIFY(!rig.box(QStringLiteral("chkEnable(%1)").arg(row))->isChecked());
        QVERIFY(!rig.box(QStringLiteral("chkMF(%1)").arg(row))->isChecked());
        QCOMPARE(rig.edit(QStringLiteral("Text1(%1)").arg(row))->text(), QString());
        QVERIFY(rig.table.timersChanged());
        QCOMPARE(rig.log.pane(row).text, TimerLog::statusOf(rig.table, row).text);
    } else {
        QCOMPARE(rig.table.entry(row), before);
        QVERIFY(!rig.table.timersChanged());
    }
}

// Saving with nothing changed closes the window but writes no timer files and logs nothing.
void TestTimersWindow::closeAndSaveWithoutChanges()
{
    Rig rig;
    rig.make().show();
    rig.button(QStringLiteral("Command3"))->click();

    QVERIFY(!rig.window->isVisible());
    QCOMPARE(rig.timerFiles(), QStringList());
    QCOMPARE(rig.log.text(), QString());
}

void TestTimersWindow::closeAndSaveWritesAndLogs()
{
    Rig rig;
    rig.make().show();
    rig.select(QStringLiteral("a.cro"));
    rig.button(QStringLiteral("Command2(1)"))->click();
    rig.box(QStringLiteral("chkEnable(1)"))->click();
    // Stale panes show which panes the save rewrites: the six timer rows, but not the loop row.
    for (int i = 0; i < TimerLog::PaneCount; ++i)
        rig.log.setPane(i, QStringLiteral("stale"), TimerLog::Ended);

    rig.button(QStringLiteral("Command3"))->click();

    QCOMPARE(rig.timerFiles(),
             (QStringList{QStringLiteral("tmr1.trb"), QStringLiteral("tmr2.trb"), QStringLiteral("tmr3.trb")}));
    QVERIFY(!rig.table.timersChanged());
    QVERIFY(!rig.window->isVisible());
    // The log holds a banner with the date and time, then each timer row's status after a CRLF,
    // then a closing line. The loop row is saved but is not among the six.
    QString expected = QStringLiteral("\r\n=========* Saving Timers *=========\r\n")
                       + TimerLogFile::dateText(kNow.date()) + QStringLiteral(" at ") + kNowText
                       + QStringLiteral("\r\n");
    for (int i = 0; i < 6; ++i)
        expected += QStringLiteral("\r\n") + TimerLog::statusOf(rig.table, i).text;
    expected += QStringLiteral("====== Timers Saved ") + kNowText + QStringLiteral(" ======\r\n");
    QCOMPARE(rig.log.text(), expected);
    // Timer 2 is row 1, entered at the clock's time with a.cro and no day limits, so its status
    // reads "Set For Everyday".
    QVERIFY(expected.contains(QStringLiteral("Timer 2, Set For Everyday at 7:05:09 PM\r\n\t(a.cro)\r\n")));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rig.log.pane(i).text, TimerLog::statusOf(rig.table, i).text);
    // The loop row is saved but not logged.
    QCOMPARE(rig.log.pane(6).text, QStringLiteral("stale"));
    QVERIFY(rig.calls.contains(QStringLiteral("focus main")));
}

void TestTimersWindow::failedSaveIsToldAndKeepsTheChanges()
{
    Rig rig;
    rig.make().show();
    rig.select(QStringLiteral("a.cro"));
    rig.button(QStringLiteral("cmdM(0)"))->click();

    {
        // The save is tried while this size limit is in place, which makes writing the timer files
        // fail. The block limits the object's life to the one click.
        FileSizeLimit diskFull(0);
        rig.button(QStringLiteral("Command3"))->click();
    }

    // One message, naming the first timer file that failed. The window stays open, the changes
    // stay marked, and the log gets no "Timers Saved" line.
    QCOMPARE(rig.messages.texts().size(), 1);
    QVERIFY2(rig.messages.texts().constFirst().contains(QStringLiteral("tmr1.trb")),
             qPrintable(rig.messages.texts().constFirst()));
    QVERIFY(rig.table.timersChanged());
    QVERIFY(rig.window->isVisible());
    QVERIFY(!rig.log.text().contains(QStringLiteral("Timers Saved")));
}

// Row 0 is saved on as a.cro at 7:00:00 PM. `name` is the macro row 0 must hold after leaving:
// b.cro only when Yes saves the edit first.
void TestTimersWindow::exitAndDiscard_data()
{
    QTest::addColumn<bool>("masterOn");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name");

    QTest::newRow("No, master on: the saved table and the master come back")
        << true << true << int(QMessageBox::No) << "a.cro";
    QTest::newRow("Yes, master on: the edit is saved and read back") << true << true << int(QMessageBox::Yes)
                                                                      << "b.cro";
    QTest::newRow("No, master off: the saved table, the master stays off")
        << false << true << int(QMessageBox::No) << "a.cro";
    QTest::newRow("nothing edited: nothing asked") << true << false << int(QMessageBox::Yes) << "a.cro";
}

void TestTimersWindow::exitAndDiscard()
{
    QFETCH(bool, masterOn);
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(QString, name);

    Rig rig;
    rig.saveFiles();
    rig.make().show();
    rig.scheduler.setMasterOn(masterOn);
    // The edit changes row 0's macro and clicks On in empty row 5; together they mark the timers
    // changed.
    if (edit) {
        rig.select(QStringLiteral("b.cro"));
        rig.button(QStringLiteral("cmdM(0)"))->click();
        rig.box(QStringLiteral("chkEnable(5)"))->click();
    }
    rig.messages.queueAnswer(QMessageBox::StandardButton(answer));
    // Clears the log so that only what leaving writes is checked.
    rig.log.clear();

    rig.button(QStringLiteral("Check3"))->click();

    QCOMPARE(rig.messages.titles(), edit ? QStringList{QStringLiteral("Timers have Changed!")} : QStringList());
    QCOMPARE(rig.messages.texts(),
             edit ? QStringList{QStringLiteral("Save Changes to Timers before closing?")} : QStringList());
    QCOMPARE(rig.table.entry(0).macroName, name);
    QVERIFY(rig.table.entry(0).enabled);
    QCOMPARE(rig.table.entry(0).startTime, QStringLiteral("7:00:00 PM"));
    // After leaving, the rows show the table as read back from the files: row 0 in the on look and
    // row 5 in the untouched white.
    QCOMPARE(boxBack(rig.box(QStringLiteral("chkEnable(0)"))), kOnBack);
    QCOMPARE(boxBack(rig.box(QStringLiteral("chkEnable(5)"))), kWhite);
    QVERIFY(!rig.table.timersChanged());
    QCOMPARE(rig.scheduler.masterOn(), masterOn);
    QCOMPARE(rig.button(QStringLiteral("Check2"))->isChecked(), masterOn);
    QCOMPARE(rig.window->windowTitle(), masterOn ? TimersWindow::EnabledCaption : TimersWindow::Caption);
    QVERIFY(!rig.window->isVisible());
    QVERIFY(rig.calls.contains(QStringLiteral("unload log")));
    QVERIFY(rig.calls.contains(QStringLiteral("focus main")));
    const qsizetype disabled = rig.log.text().indexOf(QStringLiteral("Master Timer Disabled"));
    const qsizetype enabled = rig.log.text().indexOf(QStringLiteral("Master Timer Enabled"));
    // With the master on, leaving logs it disabled and then enabled again, in that order. With it
    // off, leaving logs nothing at all.
    if (masterOn) {
        QVERIFY(disabled >= 0);
        QVERIFY(enabled > disabled);
    } else {
        QCOMPARE(rig.log.text(), QString());
    }
}

// unload() asks the same question as Exit and Discard. Answering Yes saves the edit, which a fresh
// table read from the files confirms.
void TestTimersWindow::unloadAtProgramEnd()
{
    Rig rig;
    rig.make().show();
    rig.select(QStringLiteral("a.cro"));
    rig.button(QStringLiteral("Command2(0)"))->click();
    rig.messages.queueAnswer(QMessageBox::Yes);

    rig.window->unload();

    QCOMPARE(rig.messages.titles(), QStringList{QStringLiteral("Timers have Changed!")});
    TimerTable reread(rig.folder());
    TimerFiles::load(reread);
    QCOMPARE(reread.entry(0).macroName, QStringLiteral("a.cro"));
    QCOMPARE(reread.entry(0).startTime, kNowText);
    QVERIFY(!rig.table.timersChanged());
    QVERIFY(!rig.window->isVisible());
    // Unloading leaves the master switch alone: the main window stores it as it closes.
    QVERIFY(!rig.log.text().contains(QStringLiteral("Master")));
}

// `leave` answers the second question, the one asked after the save fails. `told` is the sentence
// that message must end with.
void TestTimersWindow::failedSaveOnLeaving_data()
{
    QTest::addColumn<bool>("programEnd");
    QTest::addColumn<int>("leave");
    QTest::addColumn<QString>("told");

    QTest::newRow("Exit and Discard, No: the changes and the window stay")
        << false << int(QMessageBox::No) << "Close the timers anyway and lose your changes?";
    QTest::newRow("Exit and Discard, Yes: the saved timers come back")
        << false << int(QMessageBox::Yes) << "Close the timers anyway and lose your changes?";
    QTest::newRow("program end: told the changes are lost")
        << true << int(QMessageBox::Yes) << "TRB is closing, so your changes to the timers are lost.";
}

void TestTimersWindow::failedSaveOnLeaving()
{
    QFETCH(bool, programEnd);
    QFETCH(int, leave);
    QFETCH(QString, told);

    Rig rig;
    rig.saveFiles();
    rig.make().show();
    rig.scheduler.setMasterOn(true);
    rig.select(QStringLiteral("b.cro"));
    rig.button(QStringLiteral("cmdM(0)"))->click();
    // Two answers are queued: Yes to saving the changes, then `leave` to the message about the
    // failed save.
    rig.messages.queueAnswer(QMessageBox::Yes);
    rig.messages.queueAnswer(QMessageBox::StandardButton(leave));

    {
        FileSizeLimit diskFull(0);
        if (programEnd)
            rig.window->unload();
        else
            rig.button(QStringLiteral("Check3"))->click();
    }

    const QStringList texts = rig.messages.texts();
    QCOMPARE(texts.size(), 2);
    // The second message opens with the failure line, names tmr1.trb and ends with the row's
    // sentence.
    QVERIFY2(texts.at(1).startsWith(QStringLiteral("The timers were not saved.\n"))
                 && texts.at(1).contains(QStringLiteral("tmr1.trb")) && texts.at(1).endsWith(told),
             qPrintable(texts.at(1)));
    // On Exit and Discard the failure question offers No as its default, so that a plain Enter
    // keeps the changes.
    if (!programEnd)
        QCOMPARE(rig.messages.defaults().at(1), QMessageBox::No);
    // The window and the changed flag stay only when No is answered; the master switch stays on in
    // every case.
    const bool stays = leave == QMessageBox::No;
    QCOMPARE(rig.window->isVisible(), stays);
    QCOMPARE(rig.table.timersChanged(), stays);
    QCOMPARE(rig.scheduler.masterOn(), true);
    if (!programEnd)
        QCOMPARE(rig.table.entry(0).macroName, stays ? QStringLiteral("b.cro") : QStringLiteral("a.cro"));
    // The save always failed, so the files still hold a.cro for row 0.
    TimerTable reread(rig.folder());
    TimerFiles::load(reread);
    QCOMPARE(reread.entry(0).macroName, QStringLiteral("a.cro"));
}

// With tips off, only the Close and Minimize labels keep their tips, together with Text1(0), whose
// 19-character macro name is shown in full as its tip.
void TestTimersWindow::tooltipsOffLeaveOnlyTheFixedOnes()
{
    Rig rig;
    rig.make();
    rig.table.setMacroName(0, QStringLiteral("nineteen-chars1.cro"));
    rig.table.setMacroName(1, QStringLiteral("b.cro"));

    Tooltips::apply(rig.window.get(), false);

    QStringList withTips;
    for (const QWidget *control : rig.window->findChildren<QWidget *>()) {
        if (!control->toolTip().isEmpty())
            withTips << control->objectName();
    }
    withTips.sort();
    QCOMPARE(withTips, (QStringList{QStringLiteral("Text1(0)"), QStringLiteral("lblExit"), QStringLiteral("lblMin")}));
    QCOMPARE(rig.find<QLabel>(QStringLiteral("lblExit"))->toolTip(), QStringLiteral(" Close "));
    QCOMPARE(rig.find<QLabel>(QStringLiteral("lblMin"))->toolTip(), QStringLiteral(" Minimize "));

    // Turning tips back on restores the fixed tips, but a short name (b.cro in row 1) and a time
    // box still get none.
    Tooltips::apply(rig.window.get(), true);
    QCOMPARE(rig.button(QStringLiteral("Command3"))->toolTip(), QStringLiteral("Close and save the current settings"));
    QCOMPARE(rig.edit(QStringLiteral("Text1(1)"))->toolTip(), QString());
    QCOMPARE(rig.edit(QStringLiteral("Text2(0)"))->toolTip(), QString());
}

// A name gets its own text as tip from 19 characters up; 18 gets none. A full path is long enough
// to be shown as well.
void TestTimersWindow::longNameTooltip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");

    QTest::newRow("18 characters: none") << "eighteen-chars.cro" << "";
    QTest::newRow("19 characters: the name") << "nineteen-chars1.cro" << "nineteen-chars1.cro";
    QTest::newRow("a full path: the path") << "/home/user/macros/lights.cro" << "/home/user/macros/lights.cro";
}

void TestTimersWindow::longNameTooltip()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);

    Rig rig;
    rig.make();
    // The long-name tip appears whether tips are on or off, and it goes again when the name is
    // emptied. The loop row is used through TimerTable::Loop.
    for (const bool tipsOn : {false, true}) {
        Tooltips::apply(rig.window.get(), tipsOn);
        rig.table.setMacroName(TimerTable::Loop, name);
        QCOMPARE(rig.edit(QStringLiteral("Text1(6)"))->toolTip(), tip);
        rig.table.setMacroName(TimerTable::Loop, QString());
        QCOMPARE(rig.edit(QStringLiteral("Text1(6)"))->toolTip(), QString());
    }
}

// The sound options live under "Sounds". One never stored shows on; a click stores "1" or "0" for
// the state it leaves.
void TestTimersWindow::options_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("back");

    QTest::newRow("Sound on Timer start, never stored: on") << "chkTSound" << "TimerTsound" << "" << 0 << true
                                                             << kOnBack;
    QTest::newRow("Sound on Timer start clicked off: \"0\"") << "chkTSound" << "TimerTsound" << "" << 1 << false
                                                              << kOffBack;
    QTest::newRow("Sound on each command stored \"0\": off") << "chkMsound" << "TimerMsound" << "0" << 0 << false
                                                              << kOffBack;
    QTest::newRow("Sound on each command clicked on: \"1\"") << "chkMsound" << "TimerMsound" << "0" << 1 << true
                                                              << kOnBack;
}

void TestTimersWindow::options()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, clicks);
    QFETCH(bool, checked);
    QFETCH(QColor, back);

    Rig rig;
    if (!stored.isEmpty())
        rig.settings.write(QStringLiteral("Sounds"), key, stored);
    rig.make().show();
    QCheckBox *option = rig.box(box);
    for (int i = 0; i < clicks; ++i)
        option->click();

    QCOMPARE(option->isChecked(), checked);
    QCOMPARE(boxBack(option), back);
    // Without clicks, the stored value must be left exactly as it was: empty when nothing was
    // stored. With one click from on, the box ends off and "0" is expected.
    const QString expected = clicks > 0 ? QString::fromLatin1(checked ? "1" : "0") : stored;
    QCOMPARE(rig.settings.read(QStringLiteral("Sounds"), key, QString()), expected);
    // The keys must never land under "Settings", where the window position is kept.
    QVERIFY(!rig.settings.contains(QStringLiteral("Settings"), key));
    QCOMPARE(rig.played(QStringLiteral("click.wav")), clicks);
    // The options are settings, not part of the timers.
    QVERIFY(!rig.table.timersChanged());
}

// Unlike the sound options, the flash option is part of the timer files. Loading it on changes
// nothing, but clicking it changes the table and marks the timers changed.
void TestTimersWindow::flashOption()
{
    Rig rig;
    TimerTable saved(rig.folder());
    saved.setFlashMainWindow(true);
    QVERIFY(TimerFiles::save(saved));
    rig.make();
    QCheckBox *flash = rig.box(QStringLiteral("chkFlashLp"));
    QVERIFY(flash->isChecked());
    QVERIFY(!rig.table.timersChanged());

    flash->click();
    QVERIFY(!rig.table.flashMainWindow());
    QVERIFY(rig.table.timersChanged());
}

// The first caption, "  TRB  Macro Timers", differs from the caption shown after the master is
// switched off again.
void TestTimersWindow::masterSwitch()
{
    Rig rig;
    rig.make().show();
    QPushButton *master = rig.button(QStringLiteral("Check2"));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("  TRB  Macro Timers"));
    QCOMPARE(master->text(), QStringLiteral("Timers Off"));

    master->click();
    QVERIFY(rig.scheduler.masterOn());
    QCOMPARE(master->text(), QStringLiteral("Timers ON"));
    // The button text is green when on and red when off.
    QCOMPARE(master->palette().color(QPalette::ButtonText), QColor(0x00, 0x80, 0x00));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("TRB Macro Timers   -- Timers are Enabled"));
    QVERIFY(rig.log.text().contains(QStringLiteral("Master Timer Enabled ")));

    master->click();
    QVERIFY(!rig.scheduler.masterOn());
    QCOMPARE(master->text(), QStringLiteral("Timers Off"));
    QCOMPARE(master->palette().color(QPalette::ButtonText), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("TRB Macro Timers   -- Timers are Disabled!"));

    // The main window's Timers button drives the same switch.
    rig.scheduler.setMasterOn(true);
    QVERIFY(master->isChecked());
    QCOMPARE(master->text(), QStringLiteral("Timers ON"));
    QCOMPARE(rig.window->windowTitle(), TimersWindow::EnabledCaption);
}

using Shown = std::function<bool(const Rig &)>;
// Registers the predicate type so it can be a QTest data column.
Q_DECLARE_METATYPE(Shown)

void TestTimersWindow::boxesAgreeWithWhatTheyShow_data()
{
    // Each row pairs a control with a predicate over the Rig that reads what the control stands
    // for from the table, settings, scheduler or start-time setter.
    QTest::addColumn<QString>("name");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<ToggleWay>("way");

    // The clock setter's AM and PM boxes are checked against the StartTimeWidget's setter, not
    // against the table.
    const auto setter = [](const Rig &rig) -> const StartTimeSetter & {
        return rig.window->findChild<StartTimeWidget *>()->setter();
    };
    const std::pair<const char *, Shown> boxes[] = {
        {"chkEnable(1)", [](const Rig &rig) { return rig.table.entry(1).enabled; }},
        {"chkEnable(6)", [](const Rig &rig) { return rig.table.entry(6).enabled; }},
        {"chkMF(2)", [](const Rig &rig) { return rig.table.entry(2).weekdaysOnly; }},
        {"chkSS(6)", [](const Rig &rig) { return rig.table.entry(6).weekendsOnly; }},
        {"chkAM", [setter](const Rig &rig) { return setter(rig).amChecked(); }},
        {"chkPM", [setter](const Rig &rig) { return setter(rig).pmChecked(); }},
        {"chkTSound", [](const Rig &rig) { return SettingKeys::TimerTsound.read(rig.settings) == u"1"; }},
        {"chkMsound", [](const Rig &rig) { return SettingKeys::TimerMsound.read(rig.settings) == u"1"; }},
        {"chkFlashLp", [](const Rig &rig) { return rig.table.flashMainWindow(); }},
        {"Check2", [](const Rig &rig) { return rig.scheduler.masterOn(); }},
        {"Check4", [](const Rig &rig) { return !rig.edit(QStringLiteral("Text1(0)"))->isReadOnly(); }},
    };
    // Every box is crossed with every ToggleWay, naming rows "<box> <way>".
    for (const auto &[name, shown] : boxes) {
        for (ToggleWay way : AllToggleWays)
            QTest::addRow("%s %s", name, toggleWayName(way)) << QString::fromLatin1(name) << shown << way;
    }
}

void TestTimersWindow::boxesAgreeWithWhatTheyShow()
{
    QFETCH(QString, name);
    QFETCH(Shown, shown);
    QFETCH(ToggleWay, way);

    Rig rig;
    rig.make().show();
    // Waiting until the window is exposed lets toggles by mouse or keyboard reach the controls.
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    // Rows 1 and 7 hold a macro and a time, so that they can be switched on.
    rig.select(QStringLiteral("a.cro"));
    // Rows 1 and 6 get a macro and time because On is refused on an empty row.
    for (const char *enter : {"Command2(1)", "Command2(6)"})
        rig.button(QString::fromLatin1(enter))->click();
    auto *box = rig.find<QAbstractButton>(name);
    const bool before = shown(rig);
    QCOMPARE(box->isChecked(), before);

    // The first toggle must flip the value and the second must restore it. After each, the box
    // must agree with the value it stands for.
    for (const bool toggled : {true, false}) {
        QVERIFY(toggleBy(way, box));
        QCOMPARE(shown(rig), before != toggled);
        QCOMPARE(box->isChecked(), shown(rig));
    }
}

void TestTimersWindow::firstOpeningKeepsTheRunsAndTheSwitch()
{
    Rig rig;
    TimerTable saved(rig.folder());
    // Rows 0 and 1 are saved on at the clock's current time, so both are due on the first ticks.
    for (int row : {0, 1}) {
        saved.setMacroName(row, QStringLiteral("a.cro"));
        saved.setStartTime(row, kNowText);
        saved.setEnabled(row, true);
    }
    QVERIFY(TimerFiles::save(saved));
    rig.loadAsAtStartUp();
    // The Timers button was on as TRB started; Timer 1 has run, Timer 2 runs
    // while the window is first wanted.
    rig.scheduler.setMasterOn(true);
    // Timer 1 runs to the end, so its pane is in the Ended colour before the window exists.
    rig.scheduler.clockTick();
    rig.scheduler.timerTick(0);
    const TimerLog::Pane ended = rig.log.pane(0);
    QCOMPARE(ended.colour, TimerLog::Ended);
    QSignalSpy tableChanges(&rig.table, &TimerTable::entryChanged);
    TimerLog::Pane running;
    std::array<TimerLog::Pane, 2> opened;
    // Timer 2's play reaches a wait, and the hook runs there. It records the pane while Timer 2 is
    // still running, makes and opens the window, then records both panes again. Opening must leave
    // both panes as they were and cause no table change.
    rig.waiter.duringWait = [&] {
        running = rig.log.pane(1);
        rig.makeWindow().open();
        opened = {rig.log.pane(0), rig.log.pane(1)};
    };
    // The hook fires from inside this tick, so the window exists once the call returns.
    rig.scheduler.timerTick(1);

    QVERIFY(rig.window);
    QCOMPARE(running.colour, TimerLog::Running);
    QCOMPARE(opened[0].text, ended.text);
    QCOMPARE(opened[0].colour, ended.colour);
    QCOMPARE(opened[1].text, running.text);
    QCOMPARE(opened[1].colour, running.colour);
    QCOMPARE(tableChanges.count(), 0);
    QCOMPARE(rig.window->windowTitle(), TimersWindow::EnabledCaption);
    QVERIFY(rig.button(QStringLiteral("Check2"))->isChecked());
    QCOMPARE(rig.button(QStringLiteral("Check2"))->text(), QStringLiteral("Timers ON"));
    // The rows show the table as loaded, the saved ones switched on.
    QVERIFY(rig.box(QStringLiteral("chkEnable(1)"))->isChecked());
    QCOMPARE(boxBack(rig.box(QStringLiteral("chkEnable(1)"))), kOnBack);
}

void TestTimersWindow::allowManual()
{
    Rig rig;
    rig.make().show();
    QLineEdit *name = rig.edit(QStringLiteral("Text1(0)"));
    QLineEdit *time = rig.edit(QStringLiteral("Text2(0)"));
    // Typing into the name box while Allow Manual is off is ignored, so the table keeps no macro.
    QTest::keyClicks(name, QStringLiteral("x.cro"));
    QVERIFY(name->isReadOnly());
    QCOMPARE(rig.table.entry(0).macroName, QString());

    // With Allow Manual on, typed text goes straight into the table. The macro path is the typed
    // name within the program folder.
    rig.box(QStringLiteral("Check4"))->click();
    QTest::keyClicks(name, QStringLiteral("x.cro"));
    QTest::keyClicks(time, QStringLiteral("8:00:00 PM"));
    QCOMPARE(rig.table.entry(0).macroName, QStringLiteral("x.cro"));
    QCOMPARE(rig.table.entry(0).macroPath, rig.inFolder(QStringLiteral("x.cro")));
    QCOMPARE(rig.table.entry(0).startTime, QStringLiteral("8:00:00 PM"));
    QVERIFY(rig.table.timersChanged());

    rig.box(QStringLiteral("Check4"))->click();
    QVERIFY(name->isReadOnly());
    QVERIFY(time->isReadOnly());

    // A click on a box that takes no typing sends the focus to the macro list.
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    QTest::mouseClick(time, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), rig.files());
}

void TestTimersWindow::doubleClickPlaysTheMacro()
{
    Rig rig;
    // b.cro is given a command different from a.cro's, so the sent list tells which macro a double
    // click played.
    writeFile(rig.inFolder(QStringLiteral("b.cro")), "\"01100000001000000001\"\r\n");
    rig.make().show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    QListWidget *list = rig.files();
    const QPoint at = list->visualItemRect(list->findItems(QStringLiteral("b.cro"), Qt::MatchExactly).first()).center();
    // As a mouse does it: a first click, then the second press marked as double.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

    QVERIFY2(rig.sent.contains(QStringLiteral("send 0110000000100000")), qPrintable(rig.sent.join(u'|')));
    // The first click selects b.cro. Nothing must send a.cro's command, since no a.cro play is
    // wanted.
    QVERIFY(!rig.sent.contains(QStringLiteral("send 0110000000000000")));
}

void TestTimersWindow::clockSetterControls()
{
    Rig rig;
    rig.make().show();
    // Label2 shows the clock setter's start time, which begins at the rig clock's time with PM
    // checked.
    const auto startTime = [&rig] { return rig.label(QStringLiteral("Label2")); };
    QCOMPARE(startTime(), kNowText);
    QVERIFY(rig.box(QStringLiteral("chkPM"))->isChecked());

    // The upper arrow raises the value.
    QScrollBar *minutes = rig.find<QScrollBar>(QStringLiteral("VSTime(1)"));
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    // A click two pixels from the top of the minutes scroll bar raises the minutes from 05 to 06.
    QTest::mouseClick(minutes, Qt::LeftButton, {}, QPoint(minutes->width() / 2, 2));
    QCOMPARE(startTime(), QStringLiteral("7:06:09 PM"));
    QCOMPARE(rig.edit(QStringLiteral("Text3(1)"))->text(), QStringLiteral("06"));
    QScrollBar *hour = rig.find<QScrollBar>(QStringLiteral("VSTime(0)"));
    // Six single steps down take the hour from 7 to 1, still PM.
    for (int i = 0; i < 6; ++i)
        hour->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(startTime(), QStringLiteral("1:06:09 PM"));
    QCOMPARE(rig.edit(QStringLiteral("Text3(0)"))->text(), QStringLiteral("01"));

    QLineEdit *seconds = rig.edit(QStringLiteral("Text3(2)"));
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("4"));
    QCOMPARE(startTime(), QStringLiteral("1:06:04 PM"));
    seconds->selectAll();
    // Text that is not a number stays in the box but leaves the start time as it was.
    QTest::keyClicks(seconds, QStringLiteral("x"));
    QCOMPARE(startTime(), QStringLiteral("1:06:04 PM"));
    QCOMPARE(seconds->text(), QStringLiteral("x"));

    // With PM unchecked and AM not checked, the start time is written with no AM or PM.
    rig.box(QStringLiteral("chkPM"))->click();
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("30"));
    QCOMPARE(startTime(), QStringLiteral("1:06:30"));

    // Syncing at 0:10 writes 12:10:00 AM, checks AM alone and shows hour 12. The hour scroll bar
    // then reads -12.
    rig.clock.set(QDateTime(kNow.date(), QTime(0, 10, 0)));
    rig.button(QStringLiteral("cmdTimeReSet"))->click();
    QCOMPARE(startTime(), QStringLiteral("12:10:00 AM"));
    QVERIFY(rig.box(QStringLiteral("chkAM"))->isChecked());
    QVERIFY(!rig.box(QStringLiteral("chkPM"))->isChecked());
    QCOMPARE(rig.edit(QStringLiteral("Text3(0)"))->text(), QStringLiteral("12"));
    QCOMPARE(hour->value(), -12);
}

// Push buttons are clicked and labels get a mouse click. Every control plays one click sound, and
// only Minimize also plays the resize sound.
void TestTimersWindow::buttonsAndLabels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<int>("resizeSounds");

    QTest::newRow("Status / Log shows the log") << "cmdStatusDump" << QStringList{"show log"} << true << false << 0;
    QTest::newRow("Help opens TimersMnu") << "cmdHelp" << QStringList{"help trbHelp.html#TimersMnu"} << true << false << 0;
    QTest::newRow("X hides and gives the main window the focus")
        << "lblExit" << QStringList{"focus main"} << false << false << 0;
    QTest::newRow("_ minimises, with the resize sound") << "lblMin" << QStringList() << true << true << 1;
}

void TestTimersWindow::buttonsAndLabels()
{
    QFETCH(QString, control);
    QFETCH(QStringList, calls);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    QFETCH(int, resizeSounds);

    Rig rig;
    rig.make().show();
    QWidget *widget = rig.find(control);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        button->click();
    else
        QTest::mouseClick(widget, Qt::LeftButton);

    QCOMPARE(rig.calls, calls);
    QCOMPARE(rig.window->isVisible(), visible);
    QCOMPARE(rig.window->isMinimized(), minimized);
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 1);
    QCOMPARE(rig.played(QStringLiteral("expand.wav")), resizeSounds);
}

void TestTimersWindow::howToUseShowsTheInformation()
{
    Rig rig;
    rig.make().show();
    rig.button(QStringLiteral("Command5"))->click();

    // The information window is a child of the timers window named frmTimeNfo.
    auto *info = rig.window->findChild<TimerInfoWindow *>(QStringLiteral("frmTimeNfo"));
    QVERIFY(info);
    QVERIFY(info->isVisible());
    QCOMPARE(info->windowTitle(), QStringLiteral("   Timer Information"));
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 1);
}

void TestTimersWindow::setupTimersRestoresAMinimisedWindow()
{
    Rig rig;
    // Opening a minimised window restores it and plays the resize sound once; the clear makes sure
    // only that sound is counted.
    rig.make().showMinimized();
    rig.player.clear();
    rig.window->open();
    QVERIFY(rig.window->isVisible());
    QVERIFY(!rig.window->isMinimized());
    QCOMPARE(rig.played(QStringLiteral("expand.wav")), 1);
}

void TestTimersWindow::position_data()
{
    QTest::addColumn<bool>("minimize");

    QTest::newRow("stored when it unloads") << false;
    QTest::newRow("not stored while minimised") << true;
}

// The position is stored in twips under "Settings". A twip is 1/1440 inch, so at 96 dpi the stored
// 750 becomes about 50 pixels.
void TestTimersWindow::position()
{
    QFETCH(bool, minimize);

    Rig rig;
    rig.settings.write(QStringLiteral("Settings"), QStringLiteral("TimerMainLeft"), QStringLiteral("750"));
    rig.settings.write(QStringLiteral("Settings"), QStringLiteral("TimerMainTop"), QStringLiteral("1500"));
    rig.make();
    const double dpi = rig.window->logicalDpiX();
    QCOMPARE(rig.window->pos(), QPoint(Twips::toPixels(750, dpi), Twips::toPixels(1500, dpi)));

    rig.window->show();
    rig.window->move(200, 120);
    // A minimised window stores nothing on unload, so the values written before make() remain.
    if (minimize)
        rig.window->showMinimized();
    rig.window->unload();

    const auto stored = [&rig](const char *key) {
        return rig.settings.read(QStringLiteral("Settings"), QLatin1String(key), QString());
    };
    QCOMPARE(stored("TimerMainLeft"), minimize ? QStringLiteral("750") : QString::number(Twips::fromPixels(200, dpi)));
    QCOMPARE(stored("TimerMainTop"), minimize ? QStringLiteral("1500") : QString::number(Twips::fromPixels(120, dpi)));
}

void TestTimersWindow::positionStoredOffScreenComesOnScreen()
{
    Rig rig;
    // A left edge far off every screen is brought to the available area's left edge, while the
    // stored top is used as it is.
    rig.settings.write(QStringLiteral("Settings"), QStringLiteral("TimerMainLeft"), QStringLiteral("-150000"));
    rig.settings.write(QStringLiteral("Settings"), QStringLiteral("TimerMainTop"), QStringLiteral("1500"));
    rig.make();
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    QCOMPARE(rig.window->pos(), QPoint(free.left(), Twips::toPixels(1500, rig.window->logicalDpiX())));
}

void TestTimersWindow::currentSystemTime()
{
    Rig rig;
    rig.make().show();
    QCOMPARE(rig.label(QStringLiteral("Label3")), kNowText);
    rig.clock.set(kNow.addSecs(2));
    // Label3 follows the rig clock. QTRY gives the window's refresh time to run.
    QTRY_COMPARE(rig.label(QStringLiteral("Label3")), QStringLiteral("7:05:11 PM"));
}

void TestTimersWindow::sunStartByKeyboard()
{
    Rig rig;
    rig.storeLocation();
    // Row 0 is filled and on before the window is made. The location is stored, so a sun event is
    // accepted without a message.
    rig.table.setMacroName(0, QStringLiteral("a.cro"));
    rig.table.setStartTime(0, QStringLiteral("7:00:00 PM"));
    rig.table.setEnabled(0, true);
    rig.showActive();
    QComboBox *startsAt = rig.startsAt(0);
    QSpinBox *offset = rig.spin("spnOffset", 0);
    QSpinBox *random = rig.spin("spnRandom", 0);
    QLineEdit *time = rig.edit(QStringLiteral("Text2(0)"));
    // On a clock time, the offset and random boxes are disabled and the time box is enabled.
    QVERIFY(!offset->isEnabled() && !random->isEnabled() && time->isEnabled());

    // Along the row: the time box, then what the timer starts at, the offset and the window.
    time->setFocus();
    QTest::keyClick(time, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), startsAt);
    // Two steps down from Clock time land on Sunset.
    QTest::keyClick(startsAt, Qt::Key_Down);
    QTest::keyClick(startsAt, Qt::Key_Down);
    QCOMPARE(startsAt->currentText(), QStringLiteral("Sunset"));
    QTest::keyClick(startsAt, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), offset);
    QTest::keyClicks(offset, QStringLiteral("15"));
    QTest::keyClick(offset, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), random);

    QCOMPARE(rig.table.entry(0).sun, (SunRule{SunRule::Sunset, 15, 0}));
    QVERIFY(rig.table.timersChanged());
    QCOMPARE(offset->text(), QStringLiteral("+15 min"));
    QCOMPARE(random->text(), QStringLiteral("exact"));
    QVERIFY(offset->isEnabled() && random->isEnabled());
    // A sun start disables the time box but keeps its text, so going back to the clock time
    // restores 7:00:00 PM.
    QVERIFY(!time->isEnabled());
    QCOMPARE(time->text(), QStringLiteral("7:00:00 PM"));
    QVERIFY(QRegularExpression(QStringLiteral("^today \\d{1,2}:\\d\\d [AP]M$")).match(rig.today(0)).hasMatch());
    QCOMPARE(rig.today(0), rig.plannedToday(0));
    // The pane tells the new rule and today's start, as the timers go by it.
    const StartPlan plan = TimerStarts(rig.settings).planFor(0, rig.table.entry(0), kNow.date());
    // The pane must read as statusOf writes it with today's plan, so it names today's start.
    QCOMPARE(rig.log.pane(0).text, TimerLog::statusOf(rig.table, 0, &plan).text);
    QVERIFY(rig.log.pane(0).text.contains(QStringLiteral("today")));

    // A random window of 20 shows "±20 min" and turns the label into a range with an en dash.
    QTest::keyClicks(random, QStringLiteral("20"));
    QCOMPARE(rig.table.entry(0).sun, (SunRule{SunRule::Sunset, 15, 20}));
    QCOMPARE(random->text(), QStringLiteral("±20 min"));
    QCOMPARE(rig.today(0), rig.plannedToday(0));
    QVERIFY(rig.today(0).contains(u'–'));

    // Back to the clock time: it is kept, and the rule keeps no offset.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), startsAt);
    // Home picks Clock time, which resets the whole rule, offset and random included, and empties
    // the label.
    QTest::keyClick(startsAt, Qt::Key_Home);
    QCOMPARE(rig.table.entry(0).sun, SunRule{});
    QVERIFY(time->isEnabled() && !offset->isEnabled() && !random->isEnabled());
    QCOMPARE(time->text(), QStringLiteral("7:00:00 PM"));
    QCOMPARE(rig.today(0), QString());
    QCOMPARE(rig.messages.texts(), QStringList());
}

void TestTimersWindow::sunEventNeedsALocation_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");

    // Each row leaves the place unusable: nothing stored, only a latitude, or a latitude that is
    // no number.
    QTest::newRow("no place stored") << "" << "";
    QTest::newRow("only a latitude stored") << kLatitude << "";
    QTest::newRow("no place in what is stored") << "north" << kLongitude;
}

void TestTimersWindow::sunEventNeedsALocation()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);

    Rig rig;
    rig.storeLocation(latitude, longitude);
    rig.showActive();
    QComboBox *startsAt = rig.startsAt(2);
    startsAt->setFocus();
    // End picks the last event in the list. It is refused, and the box goes back to Clock time
    // without touching the table.
    QTest::keyClick(startsAt, Qt::Key_End);

    QCOMPARE(rig.messages.texts(), QStringList{kNeedsLocation});
    QCOMPARE(startsAt->currentText(), QStringLiteral("Clock time"));
    QCOMPARE(rig.table.entry(2).sun, SunRule{});
    QVERIFY(!rig.table.timersChanged());
    QVERIFY(!rig.spin("spnOffset", 2)->isEnabled());
    // Focus moves to the latitude box so the place can be typed next.
    QCOMPARE(QApplication::focusWidget(), rig.edit(QStringLiteral("txtLatitude")));
}

void TestTimersWindow::locationEntry_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("storedLatitude");
    QTest::addColumn<QString>("storedLongitude");

    // Every row starts from the default stored place. Refused or half-entered input keeps it, a
    // valid place replaces it, and emptying both boxes removes it.
    QTest::newRow("a latitude beyond the pole: told, not stored")
        << "95" << "10" << "The latitude \"95\" is no latitude" << kLatitude << kLongitude;
    QTest::newRow("a comma for the point: told, not stored")
        << "60,17" << "24.94" << "The latitude \"60,17\" is no latitude" << kLatitude << kLongitude;
    QTest::newRow("a word for the longitude: told, not stored")
        << "60.17" << "east" << "The longitude \"east\" is no longitude" << kLatitude << kLongitude;
    QTest::newRow("half a place waits for the other half") << "60.17" << "" << "" << kLatitude << kLongitude;
    QTest::newRow("a place far north: stored") << "78.22" << "15.65" << "" << "78.22" << "15.65";
    QTest::newRow("both emptied: the place is removed") << "" << "" << "" << "" << "";
}

void TestTimersWindow::locationEntry()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, told);
    QFETCH(QString, storedLatitude);
    QFETCH(QString, storedLongitude);

    Rig rig;
    rig.storeLocation();
    // Row 1 follows sunset, so its label depends on the stored place.
    rig.table.setSunRule(1, SunRule{SunRule::Sunset, 0, 0});
    rig.showActive();
    QCOMPARE(rig.edit(QStringLiteral("txtLatitude"))->text(), kLatitude);
    QCOMPARE(rig.edit(QStringLiteral("txtLongitude"))->text(), kLongitude);
    const QString before = rig.today(1);
    QCOMPARE(before, rig.plannedToday(1));

    // The longitude is set without Enter; only typing and committing the latitude makes the window
    // act on both boxes.
    rig.edit(QStringLiteral("txtLongitude"))->setText(longitude);
    rig.type(rig.edit(QStringLiteral("txtLatitude")), latitude);

    const QStringList texts = rig.messages.texts();
    QCOMPARE(texts.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(texts.first().startsWith(told), qPrintable(texts.first()));
    QCOMPARE(rig.storedLocation(), std::pair(storedLatitude, storedLongitude));
    // The label tells the start for the stored place, whatever the boxes hold.
    QCOMPARE(rig.today(1), rig.plannedToday(1));
    // When the stored latitude changes, the sunset start for row 1 must change with it.
    if (storedLatitude != kLatitude)
        QVERIFY(rig.today(1) != before);
}

void TestTimersWindow::nonsenseLocationToldOnce()
{
    Rig rig;
    rig.showActive();
    QLineEdit *latitude = rig.edit(QStringLiteral("txtLatitude"));
    rig.type(rig.edit(QStringLiteral("txtLongitude")), kLongitude);
    // A latitude of 91 is refused once. Pressing Enter again and moving the focus away must not
    // repeat the message.
    rig.type(latitude, QStringLiteral("91"));
    QTest::keyClick(latitude, Qt::Key_Return);
    rig.edit(QStringLiteral("txtLongitude"))->setFocus();
    QCOMPARE(rig.messages.texts().size(), 1);

    // A different nonsense value is told again. A valid one is told nothing and is stored with the
    // longitude.
    rig.type(latitude, QStringLiteral("-91"));
    QCOMPARE(rig.messages.texts().size(), 2);
    rig.type(latitude, kLatitude);
    QCOMPARE(rig.messages.texts().size(), 2);
    QCOMPARE(rig.storedLocation(), std::pair(kLatitude, kLongitude));
}

void TestTimersWindow::loadedSunRulesShow_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("random");

    // Rules are parsed from "<event> <offset> <random>" text. The empty text parses to a clock
    // time, whose controls show "0 min" and "exact".
    QTest::newRow("a clock time") << "" << "Clock time" << "0 min" << "exact";
    QTest::newRow("sunrise on the minute") << "sunrise +0 0" << "Sunrise" << "0 min" << "exact";
    QTest::newRow("half an hour before dusk, give or take 20") << "dusk -30 20" << "Dusk" << "-30 min" << "±20 min";
    QTest::newRow("the widest sunset") << "sunset +180 60" << "Sunset" << "+180 min" << "±60 min";
    QTest::newRow("dawn") << "dawn -180 1" << "Dawn" << "-180 min" << "±1 min";
}

void TestTimersWindow::loadedSunRulesShow()
{
    QFETCH(QString, rule);
    QFETCH(QString, event);
    QFETCH(QString, offset);
    QFETCH(QString, random);

    Rig rig;
    rig.storeLocation();
    {
        TimerTable saved(rig.folder());
        saved.setMacroName(4, QStringLiteral("a.cro"));
        saved.setStartTime(4, QStringLiteral("7:00:00 PM"));
        // The parsed rule is used directly, so every rule text in the data must parse.
        saved.setSunRule(4, *SunRule::parse(rule));
        saved.setEnabled(4, true);
        QVERIFY(TimerFiles::save(saved));
    }
    rig.make();

    const bool sun = !rule.isEmpty();
    QCOMPARE(rig.startsAt(4)->currentText(), event);
    QCOMPARE(rig.spin("spnOffset", 4)->text(), offset);
    QCOMPARE(rig.spin("spnRandom", 4)->text(), random);
    QCOMPARE(rig.spin("spnOffset", 4)->isEnabled(), sun);
    QCOMPARE(rig.spin("spnRandom", 4)->isEnabled(), sun);
    // Only a clock-time row keeps its time box enabled. The saved time text shows in every case.
    QCOMPARE(rig.edit(QStringLiteral("Text2(4)"))->isEnabled(), !sun);
    QCOMPARE(rig.edit(QStringLiteral("Text2(4)"))->text(), QStringLiteral("7:00:00 PM"));
    QCOMPARE(rig.today(4), sun ? rig.plannedToday(4) : QString());
    // Loading sun rules must not mark the timers changed.
    QVERIFY(!rig.table.timersChanged());
}

void TestTimersWindow::startsFollowTheDay()
{
    Rig rig;
    rig.storeLocation();
    // Row 3 follows dusk plus 10 minutes on weekdays only, starting from the Monday clock.
    rig.table.setSunRule(3, SunRule{SunRule::Dusk, 10, 0});
    rig.table.setWeekdaysOnly(3, true);
    rig.make().show();
    QCOMPARE(rig.today(3), rig.plannedToday(3));

    // Monday to Saturday at the same time.
    rig.clock.set(kNow.addDays(5));
    QTRY_COMPARE(rig.today(3), QStringLiteral("not today (M-F only)"));
    rig.clock.set(kNow.addDays(7));
    QTRY_COMPARE(rig.today(3), rig.plannedToday(3));
}

void TestTimersWindow::loopRowHasNoSunControls()
{
    Rig rig;
    rig.make();
    // Every timer row below TimerTable::Loop has an event box.
    for (int row = 0; row < TimerTable::Loop; ++row)
        QVERIFY(rig.window->findChild<QComboBox *>(QStringLiteral("cboStartsAt(%1)").arg(row)));
    const auto *loop = rig.find<QGroupBox>(QStringLiteral("Frame1"));
    QVERIFY(loop->findChildren<QComboBox *>().isEmpty());
    QVERIFY(loop->findChildren<QSpinBox *>().isEmpty());
    const QString index = QStringLiteral("(%1)").arg(TimerTable::Loop);
    // The loop row has none of the four sun controls.
    for (const char *name : {"cboStartsAt", "spnOffset", "spnRandom", "lblToday"})
        QVERIFY(!rig.window->findChild<QWidget *>(QLatin1String(name) + index));
}

void TestTimersWindow::sunControlsNamesAndTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("tip");

    // Each sun control carries an accessible name naming its timer by row plus one, as well as a
    // tip.
    QTest::newRow("starts at, row 1") << "cboStartsAt(0)" << "Timer 1 starts at"
                                      << "Start Timer 1 at its clock time, or at sunrise, sunset, dawn or dusk";
    QTest::newRow("offset, row 3") << "spnOffset(2)" << "Timer 3 offset in minutes from the sun event"
                                   << "Minutes Timer 3 starts after the sun event (negative: before it)";
    QTest::newRow("random window, row 6")
        << "spnRandom(5)" << "Timer 6 random window"
        << "Timer 6 starts up to this many minutes earlier or later, drawn anew each day";
    QTest::newRow("start today, row 4") << "lblToday(3)" << "Timer 4 start today" << "When Timer 4 starts today";
    QTest::newRow("latitude") << "txtLatitude" << "Latitude"
                              << "This place's latitude in decimal degrees, north positive (for example 51.48)";
    QTest::newRow("longitude") << "txtLongitude" << "Longitude"
                               << "This place's longitude in decimal degrees, east positive (for example -0.01)";
}

void TestTimersWindow::sunControlsNamesAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QString, tip);

    Rig rig;
    rig.make();
    const QWidget *control = rig.find(name);
    QCOMPARE(control->accessibleName(), accessibleName);
    QCOMPARE(Tooltips::tipOf(control), tip);
}

void TestTimersWindow::fitsASmallScreen()
{
    Rig rig;
    rig.make();
    // 1024 by 768, less a title bar.
    QVERIFY2(rig.window->minimumWidth() <= 1024, qPrintable(QString::number(rig.window->minimumWidth())));
    QVERIFY2(rig.window->minimumHeight() <= 736, qPrintable(QString::number(rig.window->minimumHeight())));
}

void TestTimersWindow::savingLogsTodaysSunStart()
{
    Rig rig;
    rig.storeLocation();
    rig.showActive();
    rig.table.setMacroName(1, QStringLiteral("porch.cro"));
    // Dusk less 30 minutes with no random window. closeAndSave returns true when the save
    // succeeds.
    rig.table.setSunRule(1, {SunRule::Dusk, -30, 0});
    rig.table.setEnabled(1, true);
    QVERIFY(rig.window->closeAndSave());
    const StartPlan plan = TimerStarts(rig.settings).planFor(1, rig.table.entry(1), kNow.date());
    QVERIFY(plan.time);
    // The saved status names the rule and today's start from the same plan, both in the log text
    // and in pane 1.
    const QString logged = QStringLiteral("at dusk -30, ") + TimeText::clockText(*plan.time) + QStringLiteral(" today");
    QVERIFY2(rig.log.text().contains(logged), qPrintable(rig.log.text()));
    QVERIFY(rig.log.pane(1).text.contains(logged));
}

QTEST_MAIN(TestTimersWindow)
#include "test_timerswindow.moc"
