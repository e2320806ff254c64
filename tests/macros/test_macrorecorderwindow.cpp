/*
 * Drives the macro recorder window, frmMcrSetup, end to end over a fresh program folder. The real
 * pause dialog is answered by PauseAnswerer, and the real unit panel publishes into the recorder.
 * RigMessages answers the save dialog with the path the test sets, while the base class records
 * every question and message. RecordingSender and RecordingWaiter log what playback sends and
 * waits. Each request signal the window emits is appended to Rig::calls, so a test can assert the
 * order of show, focus, flash-off, reset and editor requests next to the sounds played, the files
 * written and the settings stored.
 */
#include "fixturefiles.h"
#include "linerecorder.h"
#include "macros/gui/macrorecorderwindow.h"
#include "macros/gui/pausedialog.h"
#include "macros/macrorecorder.h"
#include "memorysettingsstore.h"
#include "namedchild.h"
#include "panel/unitpanel.h"
#include "pauseanswerer.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "recordingmessages.h"
#include "recordingsender.h"
#include "recordingsoundplayer.h"
#include "recordingwaiter.h"
#include "shell/unitpanelwidget.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"
#include "x10/firecrackerport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

namespace {

// The command bits that unitOn(0) and unitOff(0) publish after house 0 is selected.
const QString kUnit1On = QStringLiteral("0110000000000000");
const QString kUnit1Off = QStringLiteral("0110000000100000");

QByteArray contents(const QString &path)
{
    QFile file(path);
    // Returns "<unreadable>" on a failed open, so a missing file never matches an expected empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Answers the save dialog with savePath and notes it among the window's requests.
class RigMessages final : public RecordingMessages
{
public:
    // Both members are references into Rig, so a savePath set after construction is the one the
    // next save dialog returns.
    RigMessages(QStringList &calls, const QString &savePath)
        : m_calls(calls)
        , m_savePath(savePath)
    {
    }
    QString chooseFileToSave(QWidget *parent, const FileDialogLook &look, const QString &folder,
                             const QString &name) override
    {
        // The base call runs first so the file question is still recorded for fileQuestions().
        RecordingMessages::chooseFileToSave(parent, look, folder, name);
        m_calls << QStringLiteral("choose");
        // An empty savePath stands for a cancelled dialog in the save and close tests.
        return m_savePath;
    }

private:
    QStringList &m_calls;
    const QString &m_savePath;
};

// frmMcrSetup over a fresh program folder holding the default sounds, with
// the real pause dialog answered by PauseAnswerer, the real unit panel
// publishing to the recorder as the main window's wiring does, and every
// request and service recorded.
struct Rig
{
    // The order matters: folder, sounds, connections and the sound setting are in place before the
    // window is built, and every signal hookup follows its creation.
    Rig()
    {
        QDir().mkpath(folder());
        // Creates an empty file in the program folder for each sound the tests count, since
        // played() matches full paths inside that folder.
        for (const char *sound : {"click.wav", "rec.wav", "expand.wav"})
            writeFile(inFolder(QString::fromLatin1(sound)), QByteArray());
        // The same panel-to-recorder wiring as the main window, so panel presses reach the
        // recorder's commandTextChanged.
        QObject::connect(&panel, &UnitPanel::recorderCommandTextChanged, &recorder,
                         &MacroRecorder::commandTextChanged);
        panel.selectHouse(0);
        // Per-command macro sound starts off; the Test player tests set it per row.
        setMacroSound(false);
        window = std::make_unique<MacroRecorderWindow>(recorder, services);
        QObject::connect(window.get(), &MacroRecorderWindow::showMainWindowRequested, window.get(),
                         [this] { calls << QStringLiteral("show main"); });
        QObject::connect(window.get(), &MacroRecorderWindow::focusMainWindowRequested, window.get(),
                         [this] { calls << QStringLiteral("focus main"); });
        QObject::connect(window.get(), &MacroRecorderWindow::flashOffRequested, window.get(),
                         [this] { calls << QStringLiteral("flash off"); });
        // Besides noting the request, this resets the panel's recorder text, as the main window's
        // wiring does when recording starts.
        QObject::connect(window.get(), &MacroRecorderWindow::recorderTextResetRequested, window.get(), [this] {
            calls << QStringLiteral("reset text");
            panel.resetRecorderText();
        });
        QObject::connect(window.get(), &MacroRecorderWindow::editorRequested, window.get(),
                         [this] { calls << QStringLiteral("editor"); });
    }

    // "Sound on each command in macro", which the test player follows.
    void setMacroSound(bool on)
    {
        // TimerMsound holds "1" or "0"; the Test button's click depends on it (see
        // testPlaysWithTheScrollBarPause).
        SettingKeys::TimerMsound.write(settings, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString folder() const { return env.programFolder(); }
    QString inFolder(const QString &name) const { return folder() + QLatin1Char('/') + name; }

    template<typename Control = QWidget>
    Control *find(const QString &name) const
    {
        // Looks a control up by object name among the window's children; the window itself is not
        // among them.
        return namedChild<Control>(window.get(), name);
    }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    QListWidget *files() const { return find<QListWidget>(QStringLiteral("File1")); }
    QColor counterColour() const
    {
        return find<QLabel>(QStringLiteral("lblNumOfCmds"))->palette().color(QPalette::WindowText);
    }
    // Counts plays of one file of the program folder, as EventSounds builds sound paths from that
    // folder.
    int played(const QString &sound) const { return int(player.played().count(inFolder(sound))); }
    void select(const QString &name) const
    {
        const QList<QListWidgetItem *> items = files()->findItems(name, Qt::MatchExactly);
        // A missing name aborts the run at once rather than failing later on a null item.
        if (items.isEmpty())
            qFatal("%s is not listed", qPrintable(name));
        files()->setCurrentItem(items.first());
    }

    // Presses Rec and sends unit 1 On, then Off, answering each pause.
    void recordTwoCommands()
    {
        // Check3 is the Rec button. The answers are queued before the presses because the dialog
        // asks inside each press: first 0:01, then 0:.5.
        button(QStringLiteral("Check3"))->click();
        answerer.queue(QStringLiteral("00"), QStringLiteral("01"));
        answerer.queue(QStringLiteral("0"), QStringLiteral(".5"));
        panel.unitOn(0);
        panel.unitOff(0);
    }

    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    // Declared after settings and player, which it uses, so both exist before it is built.
    EventSounds sounds{TrbSounds, settings, player, env.programFolder()};
    QStringList calls;
    QString savePath;
    // Declared after calls and savePath, which it holds by reference.
    RigMessages messages{calls, savePath};
    QStringList log;
    RecordingSender sender{log};
    RecordingWaiter waiter;
    PlayerContext context{sender, waiter, nullptr, nullptr, &settings};
    // The last argument is the editor's path; the Editor button shows only once that file exists.
    RecorderWindowServices services{context, sounds, settings, messages, env.programFolder(),
                                    inFolder(QStringLiteral("quillmark"))};
    PauseDialog dialog{messages};
    PauseAnswerer answerer{dialog};
    // The recorder asks its pause questions through the real dialog, which answerer watches.
    MacroRecorder recorder{dialog};
    LineRecorder lines;
    RecordingWaiter portWaiter;
    FireCrackerPort port{lines, portWaiter};
    UnitPanel panel{port, nullptr};
    // Declared last, so the window is destroyed first, before the recorder, panel and services it
    // uses.
    std::unique_ptr<MacroRecorderWindow> window;
};

} // namespace

class TestMacroRecorderWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsCaptionsAndTips_data();
    void controlsCaptionsAndTips();
    void tooltipsFollowThePreference();
    void clickSoundByButton_data();
    void clickSoundByButton();
    void recordingOnAndOff();
    void workedExampleSavedByteForByte();
    void pauseOutOfRangeIsAskedAgain_data();
    void pauseOutOfRangeIsAskedAgain();
    void stoppingRecordingClosesThePauseDialog();
    void discardQuestion_data();
    void discardQuestion();
    void backOnAnEmptyListAndAfterCommands();
    void startOverKeepsRecording();
    void saveThatWritesNothing_data();
    void saveThatWritesNothing();
    void saveAsksForAMacroInTheProgramFolder();
    void saveDialogSetUp();
    void exitQuestion_data();
    void exitQuestion();
    void closingWithCommandsRecorded_data();
    void closingWithCommandsRecorded();
    void positionStoredUnlessMinimized_data();
    void positionStoredUnlessMinimized();
    void positionRestoredOnOpen();
    void deleteFromTheProgramFolder_data();
    void deleteFromTheProgramFolder();
    void deleteWithNothingSelected();
    void refreshListsTheMacrosOfTheFolder();
    void testPlaysWithTheScrollBarPause_data();
    void testPlaysWithTheScrollBarPause();
    void doubleClickPlaysWithTheRecorderListPlayer();
    void listPlayersSayWhereAMacroStopped_data();
    void listPlayersSayWhereAMacroStopped();
    void scrollBarSetsTheTestPause();
    void editorButtonOnlyWhenTheEditorExists();
    void labelsDragTheWindow_data();
    void labelsDragTheWindow();
    void keyboardAlone();
};

void TestMacroRecorderWindow::controlsCaptionsAndTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");

    // Captions keep their ampersand access keys and exact spacing, trailing blanks included; an
    // empty tip means none is set.
    QTest::newRow("Rec") << "Check3" << "&Rec" << "";
    QTest::newRow("Back") << "cmdBack" << "&Back" << "Deletes the last recorded command";
    QTest::newRow("Start Over") << "cmdRemovegr" << "Start &Over" << "Clear recorded commands and start over";
    QTest::newRow("Save") << "cmdSavegr" << "&Save" << "Save macro";
    QTest::newRow("Exit") << "cmdQuitgr" << "E&xit " << "Exit macro setup";
    QTest::newRow("Help") << "cmdHelp" << "&Help" << "";
    QTest::newRow("macro list") << "File1" << "" << " Double Click Macro to Run ";
    QTest::newRow("Test") << "cmdCroSend" << "&Test"
                          << "Runs selected macro with the selected pause between each command";
    QTest::newRow("Delete") << "Command1" << "Delete" << "Delete selected macro";
    QTest::newRow("Refresh") << "cmdRefresh" << "Refresh" << "";
    QTest::newRow("Editor") << "cmdEditor" << "Editor" << "";
    QTest::newRow("test hint") << "Label5"
                               << "Press Test to send Macro with quick pause between each command.            "
                               << " Set the command pause time with the scroll bar below ";
    QTest::newRow("how to record") << "Label4"
                                   << " Press Rec and then press the command buttons on the main window to create "
                                      "macro.  When finished, press the Save button."
                                   << "";
    QTest::newRow("back hint") << "Label2" << "   Use the back button to delete the last      command" << "";
    QTest::newRow("counter caption") << "lblNumOfCmdsLbl" << "Number of Commands Recorded " << "";
    QTest::newRow("counter") << "lblNumOfCmds" << "0" << "";
    QTest::newRow("scroll bar hint") << "Label3" << "<-- Set test speed with scroll bar." << "";
    QTest::newRow("test pause") << "lblSleep" << "01 sec" << "";
}

void TestMacroRecorderWindow::controlsCaptionsAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);

    Rig rig;
    // Every row also checks the window title, including its leading spaces.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("   Setup Macros"));
    QWidget *control = rig.find(name);
    // The list has no text property worth checking, so an empty expected text skips the caption
    // compare.
    if (!text.isEmpty())
        QCOMPARE(control->property("text").toString(), text);
    QCOMPARE(Tooltips::tipOf(control), tip);
}

void TestMacroRecorderWindow::tooltipsFollowThePreference()
{
    Rig rig;
    QPushButton *save = rig.button(QStringLiteral("cmdSavegr"));
    // Turning tips off clears each control's tooltip, and turning them on restores the stored tip.
    Tooltips::apply(rig.window.get(), false);
    QVERIFY(save->toolTip().isEmpty());
    Tooltips::apply(rig.window.get(), true);
    QCOMPARE(save->toolTip(), QStringLiteral("Save macro"));
}

void TestMacroRecorderWindow::clickSoundByButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Help clicks") << "cmdHelp" << 1;
    QTest::newRow("Refresh clicks") << "cmdRefresh" << 1;
    QTest::newRow("Save is silent") << "cmdSavegr" << 0;
    QTest::newRow("Start Over is silent") << "cmdRemovegr" << 0;
}

void TestMacroRecorderWindow::clickSoundByButton()
{
    QFETCH(QString, name);
    QFETCH(int, clicks);

    Rig rig;
    // Help and Refresh click once each, while Save and Start Over stay silent.
    rig.button(name)->click();
    QCOMPARE(rig.played(QStringLiteral("click.wav")), clicks);
    // With master sound off a second press adds no click, so the count is unchanged.
    rig.sounds.setMasterOn(false);
    rig.button(name)->click();
    QCOMPARE(rig.played(QStringLiteral("click.wav")), clicks);
}

void TestMacroRecorderWindow::recordingOnAndOff()
{
    Rig rig;
    // The window must be shown for the isVisible checks on Back and Label2 to mean anything.
    rig.window->show();
    QPushButton *rec = rig.button(QStringLiteral("Check3"));
    const QString click = QStringLiteral("click.wav");

    // Starting asks for the main window first, then the reset of the panel's recorder text; the
    // button becomes Cancel and the counter turns red.
    rec->click();
    QVERIFY(rig.recorder.isRecording());
    QVERIFY(rec->isChecked());
    QCOMPARE(rec->text(), QStringLiteral("&Cancel"));
    QCOMPARE(rig.counterColour(), QColor(Qt::red));
    // Back and its hint appear only while recording.
    QVERIFY(rig.button(QStringLiteral("cmdBack"))->isVisible());
    QVERIFY(rig.find(QStringLiteral("Label2"))->isVisible());
    QCOMPARE(rig.calls, QStringList({QStringLiteral("show main"), QStringLiteral("reset text")}));
    QCOMPARE(rig.played(click), 1);

    rig.calls.clear();
    // With nothing counted, stopping asks no discard question, so no message appears. It asks to
    // show the main window and turn the flash off, and resets the caption and colour.
    rec->click();
    QVERIFY(!rig.recorder.isRecording());
    QVERIFY(!rec->isChecked());
    QCOMPARE(rec->text(), QStringLiteral("&Rec"));
    QCOMPARE(rig.counterColour(), QColor(Qt::black));
    QVERIFY(!rig.button(QStringLiteral("cmdBack"))->isVisible());
    QVERIFY(!rig.find(QStringLiteral("Label2"))->isVisible());
    QCOMPARE(rig.calls, QStringList({QStringLiteral("show main"), QStringLiteral("flash off")}));
    QCOMPARE(rig.played(click), 2);
    QVERIFY(rig.messages.texts().isEmpty());

    // Without "Sound on button clicks" the flag changes are silent.
    rig.sounds.setMasterOn(false);
    // The third toggle, with master sound off, plays no click.
    rec->click();
    QCOMPARE(rig.played(click), 2);
}

void TestMacroRecorderWindow::workedExampleSavedByteForByte()
{
    Rig rig;
    rig.window->show();
    rig.recordTwoCommands();
    QCOMPARE(rig.answerer.answered(), 2);
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("2"));
    // rec.wav plays once for each recorded command.
    QCOMPARE(rig.played(QStringLiteral("rec.wav")), 2);

    rig.savePath = rig.inFolder(QStringLiteral("example.cro"));
    // Save asks for the path through RigMessages and writes the worked example byte for byte.
    rig.button(QStringLiteral("cmdSavegr"))->click();
    QCOMPARE(contents(rig.savePath), QByteArray("\"01100000000000000001\"\r\n\"011000000010000000.5\"\r\n"));
    // Recording is off and the Rec button released with it.
    QVERIFY(!rig.recorder.isRecording());
    QCOMPARE(rig.button(QStringLiteral("Check3"))->text(), QStringLiteral("&Rec"));
    QVERIFY(!rig.button(QStringLiteral("Check3"))->isChecked());
    // The counter shows 0 and turns black once the save ends recording.
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("0"));
    QCOMPARE(rig.counterColour(), QColor(Qt::black));
    // The saved macro appears in the file list without a separate refresh.
    QCOMPARE(rig.files()->findItems(QStringLiteral("example.cro"), Qt::MatchExactly).size(), 1);
    QVERIFY(rig.calls.contains(QStringLiteral("flash off")));
    QVERIFY(rig.messages.texts().isEmpty());
}

void TestMacroRecorderWindow::pauseOutOfRangeIsAskedAgain_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("refusals");

    // Each row holds minutes and seconds in pairs, one pair per question, plus how many range
    // messages the retries should show.
    QTest::newRow("99:99 accepted as 6039") << QStringList{"99", "99"} << "6039" << 0;
    // 99:100 is 6040 seconds, one above the top, so it is refused once.
    QTest::newRow("99:100 refused, then 99:99") << QStringList{"99", "100", "99", "99"} << "6039" << 1;
    // 0.1 s is below the 0.2 s bottom; 0.2 s is stored padded as "00.2".
    QTest::newRow("0:.1 refused, then 0:.2 stored as 00.2") << QStringList{"0", ".1", "0", ".2"} << "00.2" << 1;
}

void TestMacroRecorderWindow::pauseOutOfRangeIsAskedAgain()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    QFETCH(int, refusals);

    Rig rig;
    rig.button(QStringLiteral("Check3"))->click();
    for (int i = 0; i + 1 < typed.size(); i += 2)
        rig.answerer.queue(typed.at(i), typed.at(i + 1));
    rig.panel.unitOn(0);
    // One dialog answer is given per typed pair.
    QCOMPARE(rig.answerer.answered(), int(typed.size() / 2));
    // Each refusal shows the range message once.
    QCOMPARE(rig.messages.texts(),
             QStringList(refusals, QStringLiteral("You must enter a numerical value from .2 to 6039 seconds")));
    QCOMPARE(rig.recorder.lines(), QList<MacroLine>({{kUnit1On, stored}}));
}

void TestMacroRecorderWindow::stoppingRecordingClosesThePauseDialog()
{
    Rig rig;
    QPushButton *rec = rig.button(QStringLiteral("Check3"));
    // Recording starts before the press, so the press opens the pause dialog.
    rec->click();
    // Clicking Rec while the dialog shows stops recording with nothing counted, which closes the
    // dialog without a question.
    rig.answerer.onShown = [rec] { rec->click(); };
    rig.panel.unitOn(0);
    QVERIFY(!rig.dialog.isVisible());
    QVERIFY(!rig.recorder.isRecording());
    // The command whose question was cut short is not added.
    QVERIFY(rig.recorder.lines().isEmpty());
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("0"));
}

void TestMacroRecorderWindow::discardQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("no keeps recording, the button down and the commands") << QMessageBox::No;
    QTest::newRow("yes empties the list; a following save writes an empty file") << QMessageBox::Yes;
}

void TestMacroRecorderWindow::discardQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);

    Rig rig;
    rig.recordTwoCommands();
    QPushButton *rec = rig.button(QStringLiteral("Check3"));
    // The queued answer goes to the discard question that Rec raises when commands are counted.
    rig.messages.queueAnswer(answer);
    rec->click();
    QCOMPARE(rig.messages.titles(), QStringList{QStringLiteral("Discard Recorded Commands?")});
    QCOMPARE(rig.messages.texts(),
             QStringList{QStringLiteral("Are you sure you want to discard the recorded commands")});

    // No keeps recording with the button down as Cancel; Yes stops and empties the list.
    const bool kept = answer == QMessageBox::No;
    QCOMPARE(rig.recorder.isRecording(), kept);
    QCOMPARE(rec->isChecked(), kept);
    QCOMPARE(rec->text(), kept ? QStringLiteral("&Cancel") : QStringLiteral("&Rec"));
    QCOMPARE(rig.recorder.lines().size(), kept ? 2 : 0);
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), kept ? QStringLiteral("2") : QStringLiteral("0"));

    rig.savePath = rig.inFolder(QStringLiteral("after.cro"));
    rig.button(QStringLiteral("cmdSavegr"))->click();
    // Two lines of 20 characters, each with two quotes and CRLF, make 2 * 24 = 48 bytes; after a
    // discard the file is empty.
    QCOMPARE(contents(rig.savePath).size(), kept ? 48 : 0);
}

void TestMacroRecorderWindow::backOnAnEmptyListAndAfterCommands()
{
    Rig rig;
    rig.button(QStringLiteral("Check3"))->click();
    QPushButton *back = rig.button(QStringLiteral("cmdBack"));
    // Back on an empty list leaves the counter at 0 and plays no rec.wav.
    back->click();
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("0"));
    QCOMPARE(rig.played(QStringLiteral("rec.wav")), 0);

    // Two questions, answered as 0:1 and 0:2, store "0001" and "0002".
    rig.answerer.queue(QStringLiteral("0"), QStringLiteral("1"));
    rig.answerer.queue(QStringLiteral("0"), QStringLiteral("2"));
    rig.panel.unitOn(0);
    rig.panel.unitOff(0);
    const int clicks = rig.played(QStringLiteral("click.wav"));
    back->click();
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("1"));
    QCOMPARE(rig.recorder.lines(), QList<MacroLine>({{kUnit1On, QStringLiteral("0001")}}));
    // rec.wav plays three times: once for each of the two commands and once for Back. Back also
    // adds one click.
    QCOMPARE(rig.played(QStringLiteral("rec.wav")), 3);
    QCOMPARE(rig.played(QStringLiteral("click.wav")), clicks + 1);
}

void TestMacroRecorderWindow::startOverKeepsRecording()
{
    Rig rig;
    rig.recordTwoCommands();
    const int clicks = rig.played(QStringLiteral("click.wav"));
    rig.calls.clear();
    // Start Over empties the list but keeps recording, asks only for the flash off and plays no
    // click.
    rig.button(QStringLiteral("cmdRemovegr"))->click();
    QVERIFY(rig.recorder.lines().isEmpty());
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("0"));
    QVERIFY(rig.recorder.isRecording());
    QCOMPARE(rig.calls, QStringList{QStringLiteral("flash off")});
    QCOMPARE(rig.played(QStringLiteral("click.wav")), clicks);
}

void TestMacroRecorderWindow::saveThatWritesNothing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("told");

    // An empty chosen name makes RigMessages return an empty path, which acts as a cancelled
    // dialog.
    QTest::newRow("cancelled dialog saves nothing and says nothing") << "" << false;
    // The folder is missing, so the write fails and one message naming the file is shown.
    QTest::newRow("unwritable path is told and keeps the commands") << "missing folder/x.cro" << true;
}

void TestMacroRecorderWindow::saveThatWritesNothing()
{
    QFETCH(QString, chosen);
    QFETCH(bool, told);

    Rig rig;
    rig.recordTwoCommands();
    rig.savePath = chosen.isEmpty() ? QString() : rig.inFolder(chosen);
    rig.calls.clear();
    // The save reports failure; either way the dialog was asked and the flash turned off, and
    // recording, the checked button, the list and the counter all remain.
    QVERIFY(!rig.window->save());
    QCOMPARE(rig.calls, QStringList({QStringLiteral("choose"), QStringLiteral("flash off")}));
    QVERIFY(rig.recorder.isRecording());
    QVERIFY(rig.button(QStringLiteral("Check3"))->isChecked());
    QCOMPARE(rig.recorder.lines().size(), 2);
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("2"));
    QCOMPARE(rig.messages.texts().size(), told ? 1 : 0);
    if (told)
        QVERIFY(rig.messages.texts().constFirst().contains(QStringLiteral("x.cro")));
}

void TestMacroRecorderWindow::saveAsksForAMacroInTheProgramFolder()
{
    Rig rig;
    rig.recordTwoCommands();
    rig.window->save();
    // The save dialog opens in the program folder with no name filled in.
    QCOMPARE(rig.messages.fileQuestions(),
             (QList<RecordingMessages::FileQuestion>{{QStringLiteral("Save Macro As"), rig.folder(), QString()}}));
}

void TestMacroRecorderWindow::saveDialogSetUp()
{
    TestEnvironment env;
    // Builds the dialog from the window's saveLook directly, so no user interaction is needed.
    const std::unique_ptr<QFileDialog> dialog =
        MessageBoxes::makeSaveDialog(nullptr, MacroRecorderWindow::saveLook(), env.root(), QString());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Macro As"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("*.cro")});
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("cro"));
    QCOMPARE(QFileInfo(dialog->directory().absolutePath()), QFileInfo(env.root()));
    // The Qt dialog is forced, so its title, filter and suffix are the ones checked here.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
}

void TestMacroRecorderWindow::exitQuestion_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("closes");

    // Each row gives whether commands were recorded, the answer queued for the exit question, and
    // whether the window closes.
    QTest::newRow("cancel keeps the window and the commands") << true << QMessageBox::Cancel << false;
    QTest::newRow("ok quits without saving") << true << QMessageBox::Ok << true;
    // With nothing recorded no question is asked, so the queued NoButton stays unused.
    QTest::newRow("nothing recorded quits without asking") << false << QMessageBox::NoButton << true;
}

void TestMacroRecorderWindow::exitQuestion()
{
    QFETCH(bool, record);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, closes);

    Rig rig;
    rig.window->show();
    if (record)
        rig.recordTwoCommands();
    else
        rig.button(QStringLiteral("Check3"))->click();
    rig.messages.queueAnswer(answer);
    rig.button(QStringLiteral("cmdQuitgr"))->click();

    QCOMPARE(rig.messages.titles(), record ? QStringList{QStringLiteral("Macro Not Saved !")} : QStringList());
    QCOMPARE(rig.messages.texts(), record ? QStringList{QStringLiteral("Quit without saving?")} : QStringList());
    // A window that closes stops recording, empties the list and asks for the main window's focus.
    // Exit never opens the save dialog.
    QCOMPARE(rig.window->isVisible(), !closes);
    QCOMPARE(rig.recorder.isRecording(), !closes);
    QCOMPARE(rig.recorder.lines().size(), closes ? 0 : 2);
    QCOMPARE(rig.calls.contains(QStringLiteral("focus main")), closes);
    QVERIFY(!rig.calls.contains(QStringLiteral("choose")));
}

void TestMacroRecorderWindow::closingWithCommandsRecorded_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");

    // Yes quits without saving; No opens the save dialog, and the window closes only if that save
    // writes the file.
    QTest::newRow("yes quits without saving") << QMessageBox::Yes << "" << true << false;
    QTest::newRow("no saves, then closes") << QMessageBox::No << "closing.cro" << true << true;
    QTest::newRow("no with a cancelled save keeps the window") << QMessageBox::No << "" << false << false;
}

void TestMacroRecorderWindow::closingWithCommandsRecorded()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, chosen);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    Rig rig;
    rig.window->show();
    rig.recordTwoCommands();
    rig.savePath = chosen.isEmpty() ? QString() : rig.inFolder(chosen);
    rig.messages.queueAnswer(answer);
    // Closing the window raises its own question, whose title differs from Exit's in spacing and
    // whose text is two lines.
    rig.window->close();

    QCOMPARE(rig.messages.titles(), QStringList{QStringLiteral("Macro Not Saved!")});
    QCOMPARE(rig.messages.texts(), QStringList{QStringLiteral(
                                       "You have commands recorded in the Macro Recorder.\n"
                                       "Do you want to quit without saving?")});
    QCOMPARE(rig.window->isVisible(), !closes);
    // The save dialog is asked only after No.
    QCOMPARE(rig.calls.contains(QStringLiteral("choose")), answer == QMessageBox::No);
    // With an empty savePath QFile::exists is false, so a cancelled save shows as nothing saved.
    QCOMPARE(QFile::exists(rig.savePath), saved);
    // A closed window records nothing more; an open one keeps recording.
    QCOMPARE(rig.recorder.isRecording(), !closes);
    QCOMPARE(rig.recorder.lines().size(), closes ? 0 : 2);
}

void TestMacroRecorderWindow::positionStoredUnlessMinimized_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stored");

    QTest::newRow("normal window stores its place") << "normal" << true;
    QTest::newRow("minimized window stores nothing") << "minimized" << false;
    // Closed at the end of a run without ever being opened: the stored place stays as it was.
    QTest::newRow("never opened window stores nothing") << "never opened" << false;
}

void TestMacroRecorderWindow::positionStoredUnlessMinimized()
{
    QFETCH(QString, state);
    QFETCH(bool, stored);

    Rig rig;
    // The "never opened" row skips showing and moving, so close is the first thing that happens to
    // the window.
    if (state != u"never opened") {
        rig.window->show();
        rig.window->move(120, 80);
    }
    // Minimizing after the move leaves the left and top keys unwritten.
    if (state == u"minimized")
        rig.window->showMinimized();
    rig.window->close();
    // Both keys live in the "Settings" section, and either both are written or neither is.
    QCOMPARE(rig.settings.contains(QStringLiteral("Settings"), QStringLiteral("McrMainLeft")), stored);
    QCOMPARE(rig.settings.contains(QStringLiteral("Settings"), QStringLiteral("McrMainTop")), stored);
    if (stored) {
        const double dpi = rig.window->logicalDpiX();
        // The stored place is in twips, converted from pixels at the window's horizontal logical
        // dpi.
        QCOMPARE(SettingKeys::McrMainLeft.read(rig.settings), QString::number(Twips::fromPixels(120, dpi)));
        QCOMPARE(SettingKeys::McrMainTop.read(rig.settings), QString::number(Twips::fromPixels(80, dpi)));
    }
}

void TestMacroRecorderWindow::positionRestoredOnOpen()
{
    Rig rig;
    // Stored as twips; open converts them back to pixels at the window's dpi, so the check holds
    // whatever the screen density.
    SettingKeys::McrMainLeft.write(rig.settings, QStringLiteral("1500"));
    SettingKeys::McrMainTop.write(rig.settings, QStringLiteral("3000"));
    rig.window->open();
    const double dpi = rig.window->logicalDpiX();
    QCOMPARE(rig.window->pos(), QPoint(Twips::toPixels(1500, dpi), Twips::toPixels(3000, dpi)));
    QVERIFY(rig.window->isVisible());
}

void TestMacroRecorderWindow::deleteFromTheProgramFolder_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("ok deletes the program folder's file") << QMessageBox::Ok;
    QTest::newRow("cancel deletes nothing") << QMessageBox::Cancel;
}

// The working folder holds a file of the same name, which must survive.
void TestMacroRecorderWindow::deleteFromTheProgramFolder()
{
    QFETCH(QMessageBox::StandardButton, answer);

    Rig rig;
    // This folder becomes the working folder and holds a file of the same name, so deletion is
    // shown to use the program folder's path.
    const QString elsewhere = rig.env.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    // Puts the working folder back even if a check fails, so later tests see the original one.
    const auto back = qScopeGuard([&] { QDir::setCurrent(previousFolder); });
    QVERIFY(writeFile(elsewhere + QStringLiteral("/lights.cro"), "x"));
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("lights.cro")), "x"));
    // The window was built before the file existed, so Refresh is needed for it to be listed.
    rig.button(QStringLiteral("cmdRefresh"))->click();
    rig.select(QStringLiteral("lights.cro"));
    // Clears the Refresh click, so the click count below belongs to Delete alone.
    rig.player.clear();

    rig.messages.queueAnswer(answer);
    rig.button(QStringLiteral("Command1"))->click();
    const bool deleted = answer == QMessageBox::Ok;
    QCOMPARE(rig.messages.titles(), QStringList{QStringLiteral("Confirm Delete")});
    // The question names the selected file in brackets.
    QCOMPARE(rig.messages.texts(),
             QStringList{QStringLiteral("Are you sure you want to delete the selected macro, (lights.cro)")});
    QCOMPARE(QFile::exists(rig.inFolder(QStringLiteral("lights.cro"))), !deleted);
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/lights.cro")));
    QCOMPARE(rig.files()->count(), deleted ? 0 : 1);
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 1);
    // expand.wav plays only when the file is actually deleted; Delete itself clicks once either
    // way.
    QCOMPARE(rig.played(QStringLiteral("expand.wav")), deleted ? 1 : 0);
}

void TestMacroRecorderWindow::deleteWithNothingSelected()
{
    Rig rig;
    // The file is written after the window is built, so the list starts empty.
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("kept.cro")), "x"));
    // With nothing selected Delete asks nothing and deletes nothing, yet it re-reads the folder.
    rig.button(QStringLiteral("Command1"))->click();
    QVERIFY(rig.messages.texts().isEmpty());
    QVERIFY(QFile::exists(rig.inFolder(QStringLiteral("kept.cro"))));
    // The list was re-read.
    QCOMPARE(rig.files()->count(), 1);
}

void TestMacroRecorderWindow::refreshListsTheMacrosOfTheFolder()
{
    Rig rig;
    QCOMPARE(rig.files()->count(), 0);
    for (const char *name : {"b.cro", "A.cro", "notes.txt", "UPPER.CRO"})
        QVERIFY(writeFile(rig.inFolder(QString::fromLatin1(name)), "x"));
    // A folder with a .cro name must not be listed.
    QDir().mkpath(rig.inFolder(QStringLiteral("folder.cro")));
    rig.button(QStringLiteral("cmdRefresh"))->click();
    QStringList listed;
    for (int row = 0; row < rig.files()->count(); ++row)
        listed << rig.files()->item(row)->text();
    // Only files ending in .cro, in any case, are listed, sorted without regard to case: A, b,
    // UPPER.
    QCOMPARE(listed, QStringList({QStringLiteral("A.cro"), QStringLiteral("b.cro"), QStringLiteral("UPPER.CRO")}));
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 1);
}

void TestMacroRecorderWindow::testPlaysWithTheScrollBarPause_data()
{
    QTest::addColumn<bool>("macroSound");
    QTest::addColumn<int>("clicks");
    // Test clicks only while the per-command macro sound is off.
    QTest::newRow("clicks while the per-command sound is off") << false << 1;
    QTest::newRow("silent while the per-command sound is on") << true << 0;
}

void TestMacroRecorderWindow::testPlaysWithTheScrollBarPause()
{
    QFETCH(bool, macroSound);
    QFETCH(int, clicks);

    Rig rig;
    rig.setMacroSound(macroSound);
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("two.cro")),
                      "\"01100000000000000001\"\r\n\"011000000010000000.5\"\r\n"));
    rig.window->open();
    rig.select(QStringLiteral("two.cro"));
    // The scroll bar sets a pause of 5 s between commands.
    rig.find<QScrollBar>(QStringLiteral("VScroll1"))->setValue(5);
    rig.player.clear();
    rig.button(QStringLiteral("cmdCroSend"))->click();
    // The sender is woken, each command is sent twice, and control is then returned.
    QCOMPARE(rig.log, QStringList({QStringLiteral("wake"), "send " + kUnit1On, "send " + kUnit1On, "send " + kUnit1Off,
                                   "send " + kUnit1Off, QStringLiteral("return")}));
    // Each command waits 0.2 s and then the scroll bar's 5 s; the stored pauses "0001" and "00.5"
    // are not used.
    QCOMPARE(rig.waiter.waits(), QList<double>({0.2, 5, 0.2, 5}));
    QCOMPARE(rig.waiter.sleeps(), QList<int>{250});
    QCOMPARE(rig.played(QStringLiteral("click.wav")), clicks);
}

void TestMacroRecorderWindow::doubleClickPlaysWithTheRecorderListPlayer()
{
    Rig rig;
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("one.cro")), "\"011000000000000000.1\"\r\n"));
    rig.window->open();
    // The list must be exposed for its item rectangle and mouse events to be real.
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    rig.select(QStringLiteral("one.cro"));
    QListWidget *list = rig.files();
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // As a mouse does it: a first click, then the second press marked as double.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The double-click plays the single command once.
    QCOMPARE(rig.log, QStringList({QStringLiteral("wake"), "send " + kUnit1On, QStringLiteral("return")}));
    // The stored 0.1 s less the allowance, raised to this player's minimum.
    QCOMPARE(rig.waiter.waits(), QList<double>({0.05, 0.05, 0.15}));
}

void TestMacroRecorderWindow::listPlayersSayWhereAMacroStopped_data()
{
    // "list" emits the list's double-click directly; "test" presses the Test button.
    QTest::addColumn<QString>("player"); // the list's double-click, or Test
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message"); // empty: none

    QTest::newRow("double-click, bad line 2") << "list" << "bad.cro" << "bad.cro stopped at line 2";
    QTest::newRow("Test, bad line 2") << "test" << "bad.cro" << "bad.cro stopped at line 2";
    QTest::newRow("Test, a good macro: nothing to say") << "test" << "good.cro" << "";
    QTest::newRow("Test with nothing selected") << "test" << "" << "Select a macro in the list first";
}

void TestMacroRecorderWindow::listPlayersSayWhereAMacroStopped()
{
    QFETCH(QString, player);
    QFETCH(QString, selected);
    QFETCH(QString, message);

    Rig rig;
    // The second line of bad.cro holds an x among its bits, so playback stops there.
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("bad.cro")),
                      "\"01100000000000000001\"\r\n\"0110000x000000000001\"\r\n"));
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("good.cro")), "\"01100000000000000001\"\r\n"));
    rig.window->open();
    if (!selected.isEmpty())
        rig.select(selected);
    // The double-click signal is emitted directly with the current item, with no mouse needed.
    if (player == u"list")
        Q_EMIT rig.files()->itemDoubleClicked(rig.files()->currentItem());
    else
        rig.button(QStringLiteral("cmdCroSend"))->click();
    if (message.isEmpty()) {
        QCOMPARE(rig.messages.texts(), QStringList());
        return;
    }
    QCOMPARE(rig.messages.texts().size(), 1);
    // Only part of the text is checked; the shown text is put into the failure message.
    QVERIFY2(rig.messages.texts().first().contains(message), qPrintable(rig.messages.texts().first()));
}

void TestMacroRecorderWindow::scrollBarSetsTheTestPause()
{
    Rig rig;
    auto *bar = rig.find<QScrollBar>(QStringLiteral("VScroll1"));
    // Range 1 to 60 seconds with a page of 5.
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 60);
    QCOMPARE(bar->pageStep(), 5);
    // One page up from 1 gives 6, shown with two digits as "06 sec".
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(rig.label(QStringLiteral("lblSleep")), QStringLiteral("06 sec"));
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(rig.label(QStringLiteral("lblSleep")), QStringLiteral("60 sec"));
    // Each slider action clicks once, so two actions make two clicks.
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 2);
}

void TestMacroRecorderWindow::editorButtonOnlyWhenTheEditorExists()
{
    Rig rig;
    rig.window->open();
    QPushButton *editor = rig.button(QStringLiteral("cmdEditor"));
    // The editor path does not exist yet, so the button is hidden.
    QVERIFY(!editor->isVisible());
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("quillmark")), "#!/bin/sh\n"));
    // Opening again checks once more and shows the button now that the file exists.
    rig.window->open();
    QVERIFY(editor->isVisible());
    // Pressing it requests the editor and clicks once.
    editor->click();
    QCOMPARE(rig.calls, QStringList{QStringLiteral("editor")});
    QCOMPARE(rig.played(QStringLiteral("click.wav")), 1);
}

void TestMacroRecorderWindow::labelsDragTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("drags");

    // Every label drags the window, and so does its own background.
    for (const char *label : {"Label2", "Label3", "Label4", "Label5", "lblNumOfCmds", "lblNumOfCmdsLbl", "lblSleep"})
        QTest::newRow(label) << QString::fromLatin1(label) << true;
    QTest::newRow("window background") << "frmMcrSetup" << true;
    QTest::newRow("a button does not drag") << "cmdSavegr" << false;
}

void TestMacroRecorderWindow::labelsDragTheWindow()
{
    QFETCH(QString, name);
    QFETCH(bool, drags);

    Rig rig;
    rig.window->open();
    rig.window->move(200, 200);
    // find searches only children, so the window itself is matched by its object name.
    QWidget *handle = name == rig.window->objectName() ? rig.window.get() : rig.find(name);
    const QPoint start = handle->mapToGlobal(QPoint(1, 1));
    const QPoint delta(30, 40);
    // Press at (1, 1), move by (30, 40) and release: a drag handle moves the window by exactly
    // that delta, while a button leaves it at (200, 200).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1) + delta, QPointF(start + delta), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1) + delta, QPointF(start + delta), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    QCOMPARE(rig.window->pos(), drags ? QPoint(200, 200) + delta : QPoint(200, 200));
}

// Keys on whatever has the focus: Rec, a unit press in the main window's
// panel, the pause question, Back, Escape for Cancel, Rec again and Save.
void TestMacroRecorderWindow::keyboardAlone()
{
    Rig rig;
    // A real panel widget gives unit buttons that take keyboard focus, as in the main window.
    UnitPanelWidget unitPanel(rig.panel, rig.sounds);
    unitPanel.show();
    rig.window->open();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    // Each key goes to whatever widget has the focus at that moment, as a keyboard would send it.
    const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(code), modifiers);
    };
    // Types a pause as a user would, once the question shows with the focus
    // in its minutes box.
    QTimer asked;
    // Polls every 10 ms, because the pause dialog opens inside the press and blocks until it is
    // answered.
    asked.setInterval(10);
    const auto answerPause = [&](const QString &minutes, const QString &seconds) {
        // Drops the previous pair's connection, so only the newest minutes and seconds are typed.
        asked.disconnect();
        // minutes and seconds are captured by value because the slot runs after answerPause has
        // returned.
        connect(&asked, &QTimer::timeout, &rig.dialog, [&, minutes, seconds] {
            QWidget *focused = QApplication::focusWidget();
            // Waits until the dialog shows with focus in its minutes box before typing anything.
            if (!rig.dialog.isVisible() || !focused || focused->objectName() != u"txtMin")
                return;
            asked.stop();
            // For each box: Ctrl+A selects the old text, the new text is typed, and Return moves
            // on.
            for (const QString &text : {minutes, seconds}) {
                key(Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), text);
                key(Qt::Key_Return);
            }
            // The last Return accepts the dialog.
            key(Qt::Key_Return);
        });
        asked.start();
    };
    const auto pressUnit = [&](const char *button) {
        unitPanel.activateWindow();
        QTRY_VERIFY(unitPanel.isActiveWindow());
        // Focuses the named unit button and presses it with Space, as the keyboard would.
        unitPanel.findChild<QToolButton *>(QLatin1String(button))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        // Reactivates the recorder window so later access keys and Escape reach it.
        rig.window->activateWindow();
        QTRY_VERIFY(rig.window->isActiveWindow());
    };

    // An access key clicks its button a moment later, as the button shows itself pressed.
    key(Qt::Key_R, Qt::AltModifier);
    // The access key clicks Rec a moment later, so the check retries until recording is on.
    QTRY_VERIFY(rig.recorder.isRecording());
    answerPause(QStringLiteral("0"), QStringLiteral("1"));
    pressUnit("cmdOn(0)");
    answerPause(QStringLiteral("0"), QStringLiteral(".5"));
    pressUnit("cmdOff(0)");
    QCOMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("2"));
    // Alt+B presses Back, leaving only the unit-on command.
    key(Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(rig.label(QStringLiteral("lblNumOfCmds")), QStringLiteral("1"));

    // Escape acts as Cancel on Rec, which raises the discard question; the queued No keeps
    // recording.
    rig.messages.queueAnswer(QMessageBox::No);
    key(Qt::Key_Escape);
    QVERIFY2(rig.recorder.isRecording(), "Escape asks before it discards, and No keeps recording");
    QCOMPARE(rig.messages.texts().size(), 1);

    rig.savePath = rig.inFolder(QStringLiteral("keys.cro"));
    // Alt+S saves the one remaining command to the path RigMessages returns.
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(contents(rig.savePath), QByteArray("\"01100000000000000001\"\r\n"));
    QVERIFY(!rig.recorder.isRecording());
}

// The window tests need widgets, so the full application is built.
QTEST_MAIN(TestMacroRecorderWindow)
#include "test_macrorecorderwindow.moc"
