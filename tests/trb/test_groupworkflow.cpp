// A user records a group with the main window's own buttons, switches it,
// names it, and sets up the quick button and the T buttons, on the
// simulated FireCracker.
#include "filecontents.h"
#include "fixturefiles.h"
#include "groups/gui/delaydialog.h"
#include "groups/gui/grouprecorderwindow.h"
#include "groups/gui/quicksetupwindow.h"
#include "macros/gui/macrorecorderwindow.h"
#include "namedchild.h"
#include "pauseanswerer.h"
#include "runningtrb.h"
#include "shell/mainmenu.h"
#include "panel/mainpreferences.h"
#include "shell/mainwindow.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "x10/simulatedfirecracker.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Registers DecodedCommand with Qt's meta-type system so that commandDecoded arguments captured by
// QSignalSpy can be read back with value<DecodedCommand>(), as the group button, delay button and
// quick button tests do.
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

// House A selected, the group panel open.
struct Fixture : RunningTrb
{
    // Runs after the RunningTrb constructor has seeded the folder and waited for started, so trb
    // is valid and mainWindow() can be read here.
    Fixture()
    {
        main = trb->mainWindow();
        main->setGroupsExpanded(true);
    }
    // Finds a named child of any window through namedChild. The type defaults to QPushButton,
    // which most recorder and setup controls are. The main window's unit buttons are fetched as
    // QToolButton by press.
    template<typename T = QPushButton>
    T *control(QWidget *window, const QString &name)
    {
        return namedChild<T>(window, name);
    }
    // Sends a real left mouse click through QTest to a main-window tool button, so it takes the
    // same path as a user's press rather than a direct click() call.
    void press(const QString &name) { QTest::mouseClick(control<QToolButton>(main, name), Qt::LeftButton); }
    // Group files are zero-based on disk, while messages number them from one. optGrSelect(2)
    // saves to file2.grp and warns "Group 3 Already Exists!". optGrSelect(1) fails as "Group 2".
    QString groupFile(int index) const { return env.programFolder() + QStringLiteral("/file%1.grp").arg(index); }
    // Writes a group file directly, bypassing the recorder, so a test can start from an existing
    // group.
    void writeGroup(int index, const QByteArray &bytes) { writeFile(groupFile(index), bytes); }

    // Not owned; set in the constructor from trb, which keeps the window.
    MainWindow *main = nullptr;
};

// Answers the next delay dialog with minutes and seconds, or cancels it.
void answerDelay(QObject *context, const QString &minutes, const QString &seconds, bool cancel = false)
{
    // The delay dialog is modal, so the click that opens it does not return until it closes.
    // Queuing the answer with a zero-time single shot lets it run inside the dialog's own event
    // loop. It must therefore be called before that click. The timer is dropped if context is
    // destroyed first.
    QTimer::singleShot(0, context, [=] {
        // Any other modal widget, or none, aborts the whole test run with qFatal instead of
        // hanging.
        auto *dialog = qobject_cast<DelayDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no delay dialog");
        dialog->findChild<QLineEdit *>(QStringLiteral("txtMin"))->setText(minutes);
        auto *secondsBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtSec"));
        secondsBox->setText(seconds);
        // setText does not emit textEdited; only user edits do. Emitting it by hand makes the
        // dialog react as if the seconds were typed.
        Q_EMIT secondsBox->textEdited(seconds);
        // Command1 cancels and cmdContinue accepts; delayButtonSwitchesOnAndOff uses both.
        dialog->findChild<QPushButton *>(cancel ? QStringLiteral("Command1") : QStringLiteral("cmdContinue"))
            ->click();
    });
}

} // namespace

// Each slot builds its own Fixture, so every test gets a new program folder and a new TRB
// instance.
class TestGroupWorkflow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordTheHallGroup();
    void overwritingAsksAndCancelKeepsTheGroup();
    void emptyNameIsAskedFor();
    void updateLabelKeepsTheCommands();
    void failedSaveIsToldAndKeepsTheRecording();
    void onlyOneRecorderTakesThePresses();
    void groupRecorderEndsMacroRecordingKeepingItsCommands();
    void groupButtonsSendTheGroup();
    void delayButtonsFollowTheirPreference();
    void delayButtonSwitchesOnAndOff();
    void quickButtonSetup();
    void quickMenuEntryRepairsTheGroup();
};

void TestGroupWorkflow::recordTheHallGroup()
{
    Fixture f;
    // Opening the recorder from the main window also produces exactly one message, titled
    // "Groups", checked below.
    f.control(f.main, QStringLiteral("cmdCreateGr"))->click();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(f.messages.titles(), QStringList{"Groups"});
    // These two On presses are the only ones that count, giving the counter 2 below.
    f.press(QStringLiteral("cmdOn(0)"));
    f.press(QStringLiteral("cmdOn(1)"));
    // Only unit On presses are recorded.
    for (const char *name : {"cmdOff(2)", "cmdBright", "cmdAllOn", "cmdAllOff"})
        f.press(QString::fromLatin1(name));
    QCOMPARE(f.control<QLabel>(window, QStringLiteral("lblGrpCounter"))->text(), QStringLiteral("2"));
    // Selecting slot 2 makes file2.grp and label lblGrpLbl(2) the targets of the save.
    f.control<QRadioButton>(window, QStringLiteral("optGrSelect(2)"))->click();
    f.control<QLineEdit>(window, QStringLiteral("txtGrName"))->setText(QStringLiteral("Hall"));
    f.control(window, QStringLiteral("cmdSaveGr"))->click();

    // One quoted line per recorded press, each ended by CRLF, in the order the units were pressed.
    QCOMPARE(contents(f.groupFile(2)), QByteArray("\"0110000000000000\"\r\n\"0110000000010000\"\r\n"));
    QCOMPARE(f.control<QLabel>(f.main, QStringLiteral("lblGrpLbl(2)"))->text(), QStringLiteral("Hall"));
    // A successful save resets the recorder: counter back to 0, save disabled and recording
    // switched off.
    QCOMPARE(f.control<QLabel>(window, QStringLiteral("lblGrpCounter"))->text(), QStringLiteral("0"));
    QVERIFY(!f.control(window, QStringLiteral("cmdSaveGr"))->isEnabled());
    QVERIFY(!f.control(window, QStringLiteral("chkRec"))->isChecked());

    // The name is in the database: a new run shows it.
    TrbDatabase database(f.env.programFolder() + QStringLiteral("/trb.tbz"));
    // Reading the settings row straight from trb.tbz shows the name was written to the database,
    // not only shown on the label; grpName uses the same zero-based slot index.
    QCOMPARE(database.loadSettingsRow()->grpName[2], QStringLiteral("Hall"));
}

void TestGroupWorkflow::overwritingAsksAndCancelKeepsTheGroup()
{
    Fixture f;
    // An existing one-line group that must survive the cancelled overwrite byte for byte.
    const QByteArray kept = "\"0111000000000000\"\r\n";
    f.writeGroup(2, kept);
    // The menu entry starts recording as well, as chkRec shows after the cancelled save.
    f.main->menu().setupGroup->trigger();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    f.press(QStringLiteral("cmdOn(3)"));
    f.control<QRadioButton>(window, QStringLiteral("optGrSelect(2)"))->click();
    f.control<QLineEdit>(window, QStringLiteral("txtGrName"))->setText(QStringLiteral("Porch"));
    // Clearing first makes titles() hold only the save's question. The queued Cancel answers the
    // next message box.
    f.messages.clear();
    f.messages.queueAnswer(QMessageBox::Cancel);
    f.control(window, QStringLiteral("cmdSaveGr"))->click();
    QCOMPARE(f.messages.titles(), QStringList{"Group 3 Already Exists!"});
    QCOMPARE(f.messages.texts(), QStringList{"OK to overwrite existing group?"});
    QCOMPARE(contents(f.groupFile(2)), kept);
    // Cancel keeps recording on, with its one press still counted, so the same save can be
    // retried.
    QVERIFY(f.control(window, QStringLiteral("chkRec"))->isChecked());
    QCOMPARE(f.control<QLabel>(window, QStringLiteral("lblGrpCounter"))->text(), QStringLiteral("1"));

    // No answer is queued this time, and the save goes ahead: the file now holds the new press in
    // place of kept.
    f.control(window, QStringLiteral("cmdSaveGr"))->click();
    QCOMPARE(contents(f.groupFile(2)), QByteArray("\"0110000000011000\"\r\n"));
}

void TestGroupWorkflow::emptyNameIsAskedFor()
{
    Fixture f;
    f.main->menu().setupGroup->trigger();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    f.press(QStringLiteral("cmdOn(0)"));
    // An empty name makes the save ask for one with the "Name Group" question.
    f.control<QLineEdit>(window, QStringLiteral("txtGrName"))->clear();
    f.messages.clear();
    // The name is longer than 30 characters and contains "&" and both quote kinds. This checks
    // truncation to left(30) and that nothing is taken as a mnemonic or markup.
    const QString name = QStringLiteral("Kitchen & \"Dining\" 'Room' 30 chars long!!");
    // Answers the text-input question with the full, untruncated name.
    f.messages.queueTextAnswer(name);
    f.control(window, QStringLiteral("cmdSaveGr"))->click();
    QCOMPARE(f.messages.titles(), QStringList{"Name Group"});
    // The name box holds 30 characters; the label shows them as typed, "&" included.
    QCOMPARE(f.control<QLabel>(f.main, QStringLiteral("lblGrpLbl(0)"))->text(), name.left(30));
    // Plain-text format is what keeps "&" and the quotes literal on the label.
    QCOMPARE(f.control<QLabel>(f.main, QStringLiteral("lblGrpLbl(0)"))->textFormat(), Qt::PlainText);
    QCOMPARE(contents(f.groupFile(0)), QByteArray("\"0110000000000000\"\r\n"));

    // Cancelling the question saves the group with an empty name.
    f.control(window, QStringLiteral("chkRec"))->click();
    // Recording is restarted with no press made, so only the label is checked after this save.
    f.control<QLineEdit>(window, QStringLiteral("txtGrName"))->clear();
    f.control(window, QStringLiteral("cmdSaveGr"))->click();
    QCOMPARE(f.control<QLabel>(f.main, QStringLiteral("lblGrpLbl(0)"))->text(), QString());
}

void TestGroupWorkflow::updateLabelKeepsTheCommands()
{
    Fixture f;
    // Group 4 already exists. The cmdOn(5) press recorded next must not reach its file.
    f.writeGroup(4, "\"0110000000000000\"\r\n");
    f.main->menu().setupGroup->trigger();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    f.press(QStringLiteral("cmdOn(5)"));
    f.control<QRadioButton>(window, QStringLiteral("optGrSelect(4)"))->click();
    f.control<QLineEdit>(window, QStringLiteral("txtGrName"))->setText(QStringLiteral("Garden"));
    // cmdLabelOnly renames the group without writing commands. The file is unchanged and recording
    // ends.
    f.control(window, QStringLiteral("cmdLabelOnly"))->click();
    QCOMPARE(f.control<QLabel>(f.main, QStringLiteral("lblGrpLbl(4)"))->text(), QStringLiteral("Garden"));
    QCOMPARE(contents(f.groupFile(4)), QByteArray("\"0110000000000000\"\r\n"));
    QVERIFY(!f.control(window, QStringLiteral("chkRec"))->isChecked());
}

void TestGroupWorkflow::failedSaveIsToldAndKeepsTheRecording()
{
    Fixture f;
    // A folder where the group file should be makes the save fail, even for root.
    QVERIFY(QDir().mkpath(f.groupFile(1)));
    f.main->menu().setupGroup->trigger();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    f.press(QStringLiteral("cmdOn(0)"));
    f.control<QRadioButton>(window, QStringLiteral("optGrSelect(1)"))->click();
    f.control<QLineEdit>(window, QStringLiteral("txtGrName"))->setText(QStringLiteral("Porch"));
    f.messages.clear();
    // Answers the error message box that the failed save shows.
    f.messages.queueAnswer(QMessageBox::Ok);
    f.control(window, QStringLiteral("cmdSaveGr"))->click();
    // Only the start is compared, and last() is used because other messages may come before it.
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("Group 2 could not be saved.")));
    // On failure nothing is applied: the label stays empty, recording stays on, save stays enabled
    // and the one press is kept for a retry.
    QCOMPARE(f.control<QLabel>(f.main, QStringLiteral("lblGrpLbl(1)"))->text(), QString());
    QVERIFY(f.control(window, QStringLiteral("chkRec"))->isChecked());
    QVERIFY(f.control(window, QStringLiteral("cmdSaveGr"))->isEnabled());
    QCOMPARE(f.control<QLabel>(window, QStringLiteral("lblGrpCounter"))->text(), QStringLiteral("1"));
}

void TestGroupWorkflow::onlyOneRecorderTakesThePresses()
{
    Fixture f;
    f.main->menu().setupMacro->trigger();
    MacroRecorderWindow *macros = f.trb->recorderWindow();
    QVERIFY(macros->isVisible());
    f.main->menu().setupGroup->trigger();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    // The two recorders never show at once.
    QVERIFY2(!macros->isVisible(), "the group recorder hides the macro recorder");
    QVERIFY(f.control(window, QStringLiteral("chkRec"))->isChecked());

    // Opening the macro recorder ends group recording.
    f.main->menu().setupMacro->trigger();
    QVERIFY(!f.control(window, QStringLiteral("chkRec"))->isChecked());
    // The macro recorder is disabled exactly while group recording is on. Turning chkRec back on
    // disables it again, and Exit re-enables it.
    QVERIFY(macros->isEnabled());
    f.control(window, QStringLiteral("chkRec"))->click();
    QVERIFY(!macros->isEnabled());
    f.control(window, QStringLiteral("cmdExit"))->click();
    QVERIFY(macros->isEnabled());
    QVERIFY(!window->isVisible());
}

void TestGroupWorkflow::groupRecorderEndsMacroRecordingKeepingItsCommands()
{
    Fixture f;
    f.main->menu().setupMacro->trigger();
    MacroRecorderWindow *macros = f.trb->recorderWindow();
    // Check3 turns on pause questions in the macro recorder. Its PauseDialog is a top-level
    // widget, found by scanning; the last match is kept.
    f.control(macros, QStringLiteral("Check3"))->click();
    PauseDialog *pauseDialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<PauseDialog *>(widget))
            pauseDialog = dialog;
    }
    QVERIFY(pauseDialog);
    // PauseAnswerer answers each pause question from its queue and counts the answers.
    PauseAnswerer answerer(*pauseDialog);
    answerer.queue(QStringLiteral("00"), QStringLiteral("01"));
    f.press(QStringLiteral("cmdOn(0)"));
    // One answer after the first press shows macro recording is running.
    QCOMPARE(answerer.answered(), 1);

    f.main->menu().setupGroup->trigger();
    GroupRecorderWindow *window = f.trb->groupRecorderWindow();
    // A pause question for the hidden macro recorder would be answered, and counted.
    answerer.queue(QStringLiteral("00"), QStringLiteral("02"));
    f.press(QStringLiteral("cmdOn(1)"));
    // The press went to the group recorder instead.
    QCOMPARE(f.control<QLabel>(window, QStringLiteral("lblGrpCounter"))->text(), QStringLiteral("1"));
    f.control(window, QStringLiteral("cmdExit"))->click();
    answerer.queue(QStringLiteral("00"), QStringLiteral("03"));
    f.press(QStringLiteral("cmdOn(2)"));
    // Still one answer: after Exit, the cmdOn(2) press is not recorded by the macro recorder
    // either, because opening the group recorder ended macro recording.
    QCOMPARE(answerer.answered(), 1);

    // The command recorded before waits, unsaved, in the macro recorder.
    f.main->menu().setupMacro->trigger();
    QVERIFY(!f.control(macros, QStringLiteral("Check3"))->isChecked());
    // The command recorded before the group recorder opened is still held.
    QCOMPARE(f.control<QLabel>(macros, QStringLiteral("lblNumOfCmds"))->text(), QStringLiteral("1"));
    f.messages.clear();
    f.messages.queueAnswer(QMessageBox::Cancel);
    // Quitting with an unsaved command asks first. Cancel keeps the window open.
    f.control(macros, QStringLiteral("cmdQuitgr"))->click();
    QCOMPARE(f.messages.titles(), QStringList{"Macro Not Saved !"});
    QVERIFY(macros->isVisible());
}

void TestGroupWorkflow::groupButtonsSendTheGroup()
{
    Fixture f;
    f.writeGroup(3, "\"0110010000000000\"\r\n");
    // commandDecoded is emitted once per command the simulated FireCracker receives.
    QSignalSpy decoded(&f.trb->port().simulator(), &SimulatedFireCracker::commandDecoded);
    f.press(QStringLiteral("cmdGrpOn(3)"));
    f.press(QStringLiteral("cmdGrpOff(3)"));
    // A group never recorded sends nothing.
    f.press(QStringLiteral("cmdGrpOn(1)"));
    // Two commands: group 3's On and Off. file1.grp was never written, so cmdGrpOn(1) adds none.
    QCOMPARE(decoded.count(), 2);
    // On sends the stored line as is; the Off string on the next line is what the test expects for
    // the same group.
    QCOMPARE(decoded.at(0).at(0).value<DecodedCommand>().dataBits, QStringLiteral("0110010000000000"));
    QCOMPARE(decoded.at(1).at(0).value<DecodedCommand>().dataBits, QStringLiteral("0110010000100000"));
}

void TestGroupWorkflow::delayButtonsFollowTheirPreference()
{
    Fixture f;
    // Command2(0) is the first delay button of the group panel.
    auto *t = f.control(f.main, QStringLiteral("Command2(0)"));
    // Comparing against the stored preference keeps the test independent of the seeded default.
    const bool shown = f.trb->preferences().delayButtonsShown();
    QCOMPARE(t->isVisible(), shown);
    // One trigger flips the button's visibility, the menu check mark and the stored preference
    // together.
    f.main->menu().showDelay->trigger();
    QCOMPARE(t->isVisible(), !shown);
    QCOMPARE(f.main->menu().showDelay->isChecked(), !shown);
    QCOMPARE(f.trb->preferences().delayButtonsShown(), !shown);
}

void TestGroupWorkflow::delayButtonSwitchesOnAndOff()
{
    Fixture f;
    f.writeGroup(0, "\"0110000000000000\"\r\n");
    QSignalSpy decoded(&f.trb->port().simulator(), &SimulatedFireCracker::commandDecoded);
    auto *t = f.control(f.main, QStringLiteral("Command2(0)"));
    // Queued before the click, because the click blocks in the modal dialog. A cancelled dialog
    // sends nothing.
    answerDelay(f.main, {}, {}, true);
    t->click();
    QCOMPARE(decoded.count(), 0);
    // With 0 minutes and 0 seconds, both On and Off are decoded before click() returns. The second
    // is the Off string for group 0.
    answerDelay(f.main, QStringLiteral("0"), QStringLiteral("0"));
    t->click();
    QCOMPARE(decoded.count(), 2);
    QCOMPARE(decoded.at(1).at(0).value<DecodedCommand>().dataBits, QStringLiteral("0110000000100000"));
}

void TestGroupWorkflow::quickButtonSetup()
{
    Fixture f;
    // Stored at index 2, and typed as group "3" in the setup window below: the window numbers
    // groups from 1.
    f.writeGroup(2, "\"0110000000010000\"\r\n");
    auto *quick = f.control(f.main, QStringLiteral("cmdPanic"));
    // A right click opens the quick button's setup instead of running it.
    QTest::mouseClick(quick, Qt::RightButton);
    QuickSetupWindow *setup = f.trb->quickSetup();
    QVERIFY(setup->isVisible());
    auto *group = f.control<QLineEdit>(setup, QStringLiteral("txtGroupNum"));
    group->setText(QStringLiteral("7"));
    // 7 is outside 1 to 6: the box is cleared and the message names the range.
    QCOMPARE(group->text(), QString());
    QCOMPARE(f.messages.texts().last(), QStringLiteral("Group Number must be a number from 1 to 6"));
    group->setText(QStringLiteral("3"));
    // The caption is left empty, and the button then shows "&Quick". A time of 00 and 0 gives the
    // On-only behaviour checked below.
    f.control<QLineEdit>(setup, QStringLiteral("txtBcaption"))->clear();
    f.control<QLineEdit>(setup, QStringLiteral("txtMin"))->setText(QStringLiteral("00"));
    f.control<QLineEdit>(setup, QStringLiteral("txtSec"))->setText(QStringLiteral("0"));
    f.control<QCheckBox>(setup, QStringLiteral("Check1"))->setChecked(true);
    f.control<QRadioButton>(setup, QStringLiteral("Option1(6)"))->click();
    f.control(setup, QStringLiteral("cmdClose"))->click();
    QVERIFY(!setup->isVisible());

    QVERIFY(quick->isVisible());
    QCOMPARE(quick->text(), QStringLiteral("&Quick"));
    QCOMPARE(quick->palette().color(QPalette::Button), QColor(255, 128, 128));
    // Closing the setup also turns on showQuick and shows the "&Quick (Run)" menu entry.
    QVERIFY(f.main->menu().showQuick->isChecked());
    QVERIFY(f.main->menu().quickRun->isVisible());
    QCOMPARE(f.main->menu().quickRun->text(), QStringLiteral("&Quick (Run)"));

    // Time 0: On only, the group stays on.
    QSignalSpy decoded(&f.trb->port().simulator(), &SimulatedFireCracker::commandDecoded);
    quick->click();
    QCOMPARE(decoded.count(), 1);
    QCOMPARE(decoded.at(0).at(0).value<DecodedCommand>().dataBits, QStringLiteral("0110000000010000"));
    // The menu entry runs it once the quick-button timer fires.
    f.main->menu().quickRun->trigger();
    // The menu entry sends nothing at once. QTRY_COMPARE_WITH_TIMEOUT polls for up to 5 seconds
    // until the quick-button timer sends it.
    QCOMPARE(decoded.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 2, 5000);
}

void TestGroupWorkflow::quickMenuEntryRepairsTheGroup()
{
    Fixture f;
    // Opens the setup directly rather than through the menu, so the empty group number can be
    // applied and stored as an empty check2.
    f.trb->quickSetup()->openSetup();
    f.control<QLineEdit>(f.trb->quickSetup(), QStringLiteral("txtGroupNum"))->clear();
    f.control(f.trb->quickSetup(), QStringLiteral("cmdApply"))->click();
    TrbDatabase database(f.env.programFolder() + QStringLiteral("/trb.tbz"));
    QCOMPARE(database.loadSettingsRow()->check2, QString());
    f.control(f.trb->quickSetup(), QStringLiteral("cmdCancel"))->click();
    // The menu entry reopens the setup and replaces the empty stored group with 6, both in the
    // database and in the box. The same TrbDatabase object reads the row anew on each
    // loadSettingsRow call.
    f.main->menu().setupQuick->trigger();
    QCOMPARE(database.loadSettingsRow()->check2, QStringLiteral("6"));
    QCOMPARE(f.control<QLineEdit>(f.trb->quickSetup(), QStringLiteral("txtGroupNum"))->text(), QStringLiteral("6"));
}

// Creates the QApplication the widgets need and runs each private slot; the moc include supplies
// the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestGroupWorkflow)
#include "test_groupworkflow.moc"
