/*
 * Drives the sounds window of TRB and Quillmark through its widgets, found by object name, and
 * checks captions, tips, the Apply/Close button, file dialogs, message boxes and which sounds
 * play. Rig seeds a test program folder with an empty file for each default sound plus chime.wav.
 * It then builds EventSounds and the window over an in-memory store, a recording player and
 * recorded message boxes. Many tests run once for each program, because the two windows differ in
 * the None button's name, in when the click sound plays, in whether opening rereads the store and
 * in the resize sound on closing.
 */
#include "memorysettingsstore.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "sounds/eventsounds.h"
#include "sounds/gui/soundsetupwindow.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using Program = SoundSetupWindow::Program;
// Registering the enum lets Program be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(SoundSetupWindow::Program)

namespace {

// The sound window of one program over a program folder that holds the
// default sounds and one more, with the store, player and message boxes
// recorded.
struct Rig
{
    // The table and the resize event index depend on the program. The folder and its files are
    // created in the body before EventSounds and the window, which is why those two are held by
    // unique_ptr.
    explicit Rig(Program program)
        : table(program == Program::Trb ? TrbSounds : QuillmarkSounds)
        , resizeEvent(program == Program::Trb ? int(TrbSound::ResizeWindow) : int(QuillmarkSound::ResizeWindow))
    {
        QDir().mkpath(env.programFolder());
        for (const SoundEvent &event : table.events)
            touch(QString::fromLatin1(event.defaultFile));
        touch(QStringLiteral("chime.wav"));
        sounds = std::make_unique<EventSounds>(table, settings, player, env.programFolder());
        window = std::make_unique<SoundSetupWindow>(program, *sounds, messages);
    }

    QString inFolder(const QString &name) const { return env.programFolder() + QLatin1Char('/') + name; }
    // Opening for writing creates an empty file, which is enough for the tests; if the folder
    // cannot be written, the run stops at once.
    void touch(const QString &name) const
    {
        QFile file(inFolder(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(name));
    }
    QString defaultPath(int event) const { return inFolder(QString::fromLatin1(table.events[event].defaultFile)); }
    QString stored(int event) const
    {
        // "-" is the fallback, so it marks an event whose key was never written.
        return settings.read(QString::fromLatin1(SoundsSection), QString::fromLatin1(table.events[event].key), "-");
    }

    QPushButton *button(const QString &name) const
    {
        auto *button = window->findChild<QPushButton *>(name);
        if (!button)
            qFatal("no button %s", qPrintable(name));
        return button;
    }
    void click(const QString &name) const { button(name)->click(); }
    QPushButton *applyOrClose() const { return button(QStringLiteral("Command4")); }
    QListWidget *list() const { return window->findChild<QListWidget *>(QStringLiteral("List1")); }
    QString shownLabel() const { return window->findChild<QLabel *>(QStringLiteral("lblSnd"))->text(); }
    int played(const QString &path) const { return int(player.played().count(path)); }
    // Event 0 is Button Click in both tables, so this counts plays of the default click file.
    int clicks() const { return played(defaultPath(0)); }

    void open() const { window->openFromMenu(); }
    void select(int event) const { list()->setCurrentRow(event); }

    // Answers the next file dialog as a user would: types the path and
    // presses Enter, or presses Esc when there is no path.
    void answerFileDialog(const QString &path)
    {
        // The zero-delay timer runs inside the modal dialog's event loop once click() has opened
        // it; click() returns only after the dialog is closed, so this must be queued before
        // clicking Browse.
        QTimer::singleShot(0, window.get(), [this, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("no file dialog");
            dialogTitle = dialog->windowTitle();
            dialogFilter = dialog->selectedNameFilter();
            // Recording the click count while the dialog is open shows whether the click sounded
            // before or after it.
            clicksWhileDialogOpen = clicks();
            if (path.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // The typed path is entered through the dialog's line edit with that object name, and
            // Return accepts it.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    const SoundTable &table;
    const int resizeEvent;
    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    RecordingMessages messages;
    std::unique_ptr<EventSounds> sounds;
    // Declared after sounds, so it is destroyed first and never outlives the EventSounds it refers
    // to.
    std::unique_ptr<SoundSetupWindow> window;
    QString dialogTitle;
    QString dialogFilter;
    // Stays -1 when no file dialog was opened.
    int clicksWhileDialogOpen = -1;
};

QString noneButton(Program program)
{
    return program == Program::Trb ? QStringLiteral("Command5") : QStringLiteral("cmdNone");
}

// Adds one row per program, named for example "Resize Window, TRB", for tests whose only column is
// the program.
void addProgramRows(const char *name)
{
    QTest::addRow("%s, TRB", name) << Program::Trb;
    QTest::addRow("%s, Quillmark", name) << Program::Quillmark;
}

} // namespace

class TestSoundSetupWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsCaptionsAndTips_data();
    void controlsCaptionsAndTips();
    void windowAndEventList_data();
    void windowAndEventList();
    void selectingShowsThePath();
    void applyLabelFollowsTheChangedFlag();
    void noneAppliedSilencesTheEventNowAndNextRun_data();
    void noneAppliedSilencesTheEventNowAndNextRun();
    void restoreAnswered_data();
    void restoreAnswered();
    void browseChoosesAFile();
    void browseWithoutApplyChangesNothing_data();
    void browseWithoutApplyChangesNothing();
    void closingWithoutApplyDropsChanges_data();
    void closingWithoutApplyDropsChanges();
    void playPlaysTheShownPathWhateverTheMasterSwitch();
    void clickSoundByProgram_data();
    void clickSoundByProgram();
    void openingRereadsTheStoreOnlyInQuillmark_data();
    void openingRereadsTheStoreOnlyInQuillmark();
    void resizeSoundByProgram_data();
    void resizeSoundByProgram();
};

void TestSoundSetupWindow::controlsCaptionsAndTips_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("enabled");
    for (const Program program : {Program::Trb, Program::Quillmark}) {
        const char *prefix = program == Program::Trb ? "TRB" : "Quillmark";
        // Browse, Play and None start disabled because no event is selected after opening;
        // selectingShowsThePath checks they are enabled once one is.
        QTest::addRow("%s Browse", prefix) << program << "Command1" << "&Browse" << " Select a new sound" << false;
        QTest::addRow("%s Play", prefix) << program << "Command2" << "&Play" << " Play selected sound" << false;
        QTest::addRow("%s None", prefix) << program << noneButton(program) << "&None" << "Remove sound from event"
                                         << false;
        QTest::addRow("%s Restore", prefix) << program << "Command3" << "&Restore" << "Restore all sounds to default"
                                            << true;
        QTest::addRow("%s Close", prefix) << program << "Command4" << "&Close" << " Close " << true;
        QTest::addRow("%s Cancel", prefix) << program << "cmdCancel" << "Cancel" << " Close " << true;
    }
}

void TestSoundSetupWindow::controlsCaptionsAndTips()
{
    QFETCH(Program, program);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(bool, enabled);
    Rig rig(program);
    rig.open();
    QCOMPARE(rig.button(name)->text(), text);
    QCOMPARE(Tooltips::tipOf(rig.button(name)), tip);
    QCOMPARE(rig.button(name)->isEnabled(), enabled);
}

void TestSoundSetupWindow::windowAndEventList_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QSize>("designedTwips");
    QTest::newRow("TRB") << Program::Trb
                         << QStringList{" Button Click", " Resize Window", " Item gets Recorded", " Timer Starts",
                                        " Macro sends command"}
                         << QSize(4800, 2145);
    QTest::newRow("Quillmark") << Program::Quillmark
                               << QStringList{" Button Click", " Data Moves in Editor", " Resize Window"}
                               << QSize(4785, 1980);
}

void TestSoundSetupWindow::windowAndEventList()
{
    QFETCH(Program, program);
    QFETCH(QStringList, captions);
    QFETCH(QSize, designedTwips);
    Rig rig(program);
    rig.open();
    QCOMPARE(rig.window->objectName(), QStringLiteral("frmPrefSetup"));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Sounds"));
    QVERIFY(!rig.window->isModal());
    QVERIFY(!rig.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(rig.window->minimumSize(), rig.window->maximumSize());
    // The window must be at least its designed size converted from twips; a larger size passes.
    QVERIFY(rig.window->width() >= Twips::toPixels(designedTwips.width()));
    QVERIFY(rig.window->height() >= Twips::toPixels(designedTwips.height()));
    QCOMPARE(rig.window->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), QStringLiteral("Sound Events"));
    QStringList listed;
    for (int row = 0; row < rig.list()->count(); ++row)
        listed << rig.list()->item(row)->text();
    QCOMPARE(listed, captions);
    // The path label stays empty until an event is selected.
    QCOMPARE(rig.shownLabel(), QString());
}

void TestSoundSetupWindow::selectingShowsThePath()
{
    Rig rig(Program::Trb);
    // Put in force before opening, so the window shows "none" without any edit.
    rig.sounds->setPath(TrbSound::TimerStarts, QStringLiteral("none"));
    rig.open();
    rig.select(TrbSound::ItemGetsRecorded);
    QCOMPARE(rig.shownLabel(), rig.defaultPath(TrbSound::ItemGetsRecorded));
    for (const char *name : {"Command1", "Command2", "Command5"})
        QVERIFY2(rig.button(QLatin1String(name))->isEnabled(), name);
    rig.select(TrbSound::TimerStarts);
    QCOMPARE(rig.shownLabel(), QStringLiteral("none"));
}

void TestSoundSetupWindow::applyLabelFollowsTheChangedFlag()
{
    Rig rig(Program::Trb);
    rig.open();
    rig.select(TrbSound::ButtonClick);
    // Command5 is TRB's None button; the pending change turns Close into Apply.
    rig.click(QStringLiteral("Command5"));
    QCOMPARE(rig.applyOrClose()->text(), QStringLiteral("&Apply"));
    QCOMPARE(Tooltips::tipOf(rig.applyOrClose()), QStringLiteral(" Apply Changes "));

    // The first press applies and keeps the window open; the second, with nothing changed, closes
    // it.
    rig.click(QStringLiteral("Command4"));
    QCOMPARE(rig.stored(TrbSound::ButtonClick), QStringLiteral("none"));
    QCOMPARE(rig.applyOrClose()->text(), QStringLiteral("&Close"));
    QCOMPARE(Tooltips::tipOf(rig.applyOrClose()), QStringLiteral(" Close "));
    QVERIFY(rig.window->isVisible());

    rig.click(QStringLiteral("Command4"));
    QVERIFY(!rig.window->isVisible());
}

void TestSoundSetupWindow::noneAppliedSilencesTheEventNowAndNextRun_data()
{
    QTest::addColumn<Program>("program");
    addProgramRows("Resize Window");
}

void TestSoundSetupWindow::noneAppliedSilencesTheEventNowAndNextRun()
{
    QFETCH(Program, program);
    Rig rig(program);
    rig.open();
    rig.select(rig.resizeEvent);
    rig.click(noneButton(program));
    QCOMPARE(rig.shownLabel(), QStringLiteral("none"));
    rig.click(QStringLiteral("Command4"));

    QCOMPARE(rig.stored(rig.resizeEvent), QStringLiteral("none"));
    // Played on the running instance and, below, on a fresh EventSounds over the same store, which
    // stands for the next run; neither may play the default file.
    rig.sounds->play(rig.resizeEvent);
    EventSounds nextRun(rig.table, rig.settings, rig.player, rig.env.programFolder());
    QCOMPARE(nextRun.path(rig.resizeEvent), QStringLiteral("none"));
    nextRun.play(rig.resizeEvent);
    QCOMPARE(rig.played(rig.defaultPath(rig.resizeEvent)), 0);
    // The other events still sound.
    rig.player.clear();
    nextRun.play(0);
    QCOMPARE(rig.clicks(), 1);
}

void TestSoundSetupWindow::restoreAnswered_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("clicks");
    QTest::newRow("TRB, Yes: click first") << Program::Trb << QMessageBox::Yes << 1;
    QTest::newRow("TRB, No: silent") << Program::Trb << QMessageBox::No << 0;
    QTest::newRow("Quillmark, Yes: silent") << Program::Quillmark << QMessageBox::Yes << 0;
    QTest::newRow("Quillmark, No: click") << Program::Quillmark << QMessageBox::No << 1;
}

void TestSoundSetupWindow::restoreAnswered()
{
    QFETCH(Program, program);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, clicks);
    Rig rig(program);
    const QString chime = rig.inFolder(QStringLiteral("chime.wav"));
    // Every event, Button Click included, gets chime.wav, so a restore is visible on every event
    // and any click counts as a play of chime.
    for (int event = 0; event < int(rig.table.events.size()); ++event)
        rig.sounds->savePath(event, chime);
    rig.open();
    // Selecting event 1 and pressing None leaves an unapplied change, which answering No must keep
    // shown.
    rig.select(1);
    rig.click(noneButton(program));
    // The answer is queued before Restore is pressed, because the recorded message box takes the
    // next queued answer.
    rig.messages.queueAnswer(answer);

    rig.click(QStringLiteral("Command3"));
    QCOMPARE(rig.messages.titles(), QStringList{"Restore Default?"});
    // An Enter pressed out of habit keeps the user's sounds.
    QCOMPARE(rig.messages.defaults(), QList<QMessageBox::StandardButton>{QMessageBox::No});
    QCOMPARE(rig.messages.texts(),
             QStringList{"Are you sure you want to restore All of the sound file to the default?"});
    // The click sounds before the paths change: it is the user's click file.
    QCOMPARE(rig.played(chime), clicks);
    const bool restored = answer == QMessageBox::Yes;
    for (int event = 0; event < int(rig.table.events.size()); ++event) {
        const QString expected = restored ? rig.defaultPath(event) : chime;
        QCOMPARE(rig.stored(event), expected);
        QCOMPARE(rig.sounds->path(event), expected);
    }
    // After Yes the defaults are applied and the change is dropped; after No the pending "none"
    // stays shown and Apply stays.
    QCOMPARE(rig.shownLabel(), restored ? rig.defaultPath(1) : QStringLiteral("none"));
    QCOMPARE(rig.applyOrClose()->text(), restored ? QStringLiteral("&Close") : QStringLiteral("&Apply"));
    QVERIFY(rig.window->isVisible());
}

void TestSoundSetupWindow::browseChoosesAFile()
{
    Rig rig(Program::Trb);
    rig.open();
    rig.select(TrbSound::ButtonClick);
    const QString chime = rig.inFolder(QStringLiteral("chime.wav"));
    rig.answerFileDialog(chime);
    rig.click(QStringLiteral("Command1"));
    // The caption's leading space gives two spaces after the dash.
    QCOMPARE(rig.dialogTitle, QStringLiteral("Sound Event -  Button Click"));
    QCOMPARE(rig.dialogFilter, QStringLiteral("Sound Files (*.wav)"));
    QCOMPARE(rig.shownLabel(), chime);
    QCOMPARE(rig.applyOrClose()->text(), QStringLiteral("&Apply"));

    rig.click(QStringLiteral("Command4"));
    QCOMPARE(rig.stored(TrbSound::ButtonClick), chime);
    QCOMPARE(rig.sounds->path(TrbSound::ButtonClick), chime);
}

void TestSoundSetupWindow::browseWithoutApplyChangesNothing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("file chosen, window cancelled") << "chime.wav";
    QTest::newRow("dialog cancelled") << "";
}

void TestSoundSetupWindow::browseWithoutApplyChangesNothing()
{
    QFETCH(QString, chosen);
    Rig rig(Program::Trb);
    rig.open();
    rig.select(TrbSound::MacroSendsCommand);
    // An empty path makes the dialog helper press Esc.
    rig.answerFileDialog(chosen.isEmpty() ? QString() : rig.inFolder(chosen));
    rig.click(QStringLiteral("Command1"));
    QCOMPARE(rig.applyOrClose()->text(), chosen.isEmpty() ? QStringLiteral("&Close") : QStringLiteral("&Apply"));
    rig.click(QStringLiteral("cmdCancel"));

    const QString inForce = rig.defaultPath(TrbSound::MacroSendsCommand);
    // Cancel after Browse writes nothing, and the default stays in force and still plays.
    QCOMPARE(rig.stored(TrbSound::MacroSendsCommand), QStringLiteral("-"));
    QCOMPARE(rig.sounds->path(TrbSound::MacroSendsCommand), inForce);
    rig.sounds->play(TrbSound::MacroSendsCommand);
    QCOMPARE(rig.played(inForce), 1);
}

void TestSoundSetupWindow::closingWithoutApplyDropsChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

void TestSoundSetupWindow::closingWithoutApplyDropsChanges()
{
    QFETCH(QString, how);
    Rig rig(Program::Quillmark);
    rig.open();
    rig.select(QuillmarkSound::DataMovesInEditor);
    rig.click(QStringLiteral("cmdNone"));
    // The three ways of closing must all drop the pending None.
    if (how == QLatin1String("Cancel"))
        rig.click(QStringLiteral("cmdCancel"));
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(rig.list(), Qt::Key_Escape);
    else
        rig.window->close();
    QVERIFY(!rig.window->isVisible());
    QCOMPARE(rig.stored(QuillmarkSound::DataMovesInEditor), QStringLiteral("-"));
    QCOMPARE(rig.sounds->path(QuillmarkSound::DataMovesInEditor), rig.defaultPath(QuillmarkSound::DataMovesInEditor));

    // The next opening shows the paths in force.
    rig.open();
    rig.select(QuillmarkSound::DataMovesInEditor);
    QCOMPARE(rig.shownLabel(), rig.defaultPath(QuillmarkSound::DataMovesInEditor));
    QCOMPARE(rig.applyOrClose()->text(), QStringLiteral("&Close"));
}

void TestSoundSetupWindow::playPlaysTheShownPathWhateverTheMasterSwitch()
{
    Rig rig(Program::Trb);
    // The master switch is off, yet Play still plays the shown path.
    rig.sounds->setMasterOn(false);
    rig.open();
    rig.select(TrbSound::TimerStarts);
    rig.click(QStringLiteral("Command2"));
    QCOMPARE(rig.player.played(), QStringList{rig.defaultPath(TrbSound::TimerStarts)});

    // What is shown plays, applied or not.
    rig.answerFileDialog(rig.inFolder(QStringLiteral("chime.wav")));
    rig.click(QStringLiteral("Command1"));
    rig.player.clear();
    rig.click(QStringLiteral("Command2"));
    QCOMPARE(rig.player.played(), QStringList{rig.inFolder(QStringLiteral("chime.wav"))});
    // None shows "none", so Play then plays nothing.
    rig.click(QStringLiteral("Command5"));
    rig.player.clear();
    rig.click(QStringLiteral("Command2"));
    QCOMPARE(rig.player.played(), QStringList());
}

void TestSoundSetupWindow::clickSoundByProgram_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<bool>("masterOn");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("clicksWhileDialogOpen");
    QTest::addColumn<int>("clicks");
    // Browse clicks whatever the master switch says: TRB before the dialog, Quillmark after it.
    QTest::newRow("TRB Browse") << Program::Trb << false << "Browse" << 1 << 1;
    QTest::newRow("Quillmark Browse") << Program::Quillmark << false << "Browse" << 0 << 1;
    // Only TRB's Close button clicks, and only with the master switch on.
    QTest::newRow("TRB Close, master on") << Program::Trb << true << "Close" << -1 << 1;
    QTest::newRow("TRB Close, master off") << Program::Trb << false << "Close" << -1 << 0;
    QTest::newRow("Quillmark Close") << Program::Quillmark << true << "Close" << -1 << 0;
    QTest::newRow("TRB Cancel") << Program::Trb << true << "Cancel" << -1 << 0;
    QTest::newRow("TRB None") << Program::Trb << true << "None" << -1 << 0;
}

void TestSoundSetupWindow::clickSoundByProgram()
{
    QFETCH(Program, program);
    QFETCH(bool, masterOn);
    QFETCH(QString, action);
    QFETCH(int, clicksWhileDialogOpen);
    QFETCH(int, clicks);
    Rig rig(program);
    rig.sounds->setMasterOn(masterOn);
    rig.open();
    rig.select(1);
    if (action == QLatin1String("Browse")) {
        // An empty answer presses Esc, so the dialog opens and is cancelled without choosing a
        // file.
        rig.answerFileDialog(QString());
        rig.click(QStringLiteral("Command1"));
    } else if (action == QLatin1String("Close")) {
        rig.click(QStringLiteral("Command4"));
    } else if (action == QLatin1String("Cancel")) {
        rig.click(QStringLiteral("cmdCancel"));
    } else {
        rig.click(noneButton(program));
    }
    QCOMPARE(rig.clicksWhileDialogOpen, clicksWhileDialogOpen);
    QCOMPARE(rig.clicks(), clicks);
}

void TestSoundSetupWindow::openingRereadsTheStoreOnlyInQuillmark_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<bool>("reread");
    QTest::newRow("TRB") << Program::Trb << false;
    QTest::newRow("Quillmark") << Program::Quillmark << true;
}

void TestSoundSetupWindow::openingRereadsTheStoreOnlyInQuillmark()
{
    QFETCH(Program, program);
    QFETCH(bool, reread);
    Rig rig(program);
    const QString chime = rig.inFolder(QStringLiteral("chime.wav"));
    // Written behind the program's back, as the other program would.
    rig.settings.write(QString::fromLatin1(SoundsSection), QString::fromLatin1(rig.table.events[0].key), chime);
    rig.open();
    rig.select(0);
    const QString expected = reread ? chime : rig.defaultPath(0);
    QCOMPARE(rig.shownLabel(), expected);
    QCOMPARE(rig.sounds->path(0), expected);
}

void TestSoundSetupWindow::resizeSoundByProgram_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<bool>("masterOn");
    QTest::addColumn<int>("onClosing");
    QTest::newRow("TRB") << Program::Trb << true << 0;
    QTest::newRow("Quillmark") << Program::Quillmark << true << 1;
    QTest::newRow("Quillmark, master off") << Program::Quillmark << false << 0;
}

void TestSoundSetupWindow::resizeSoundByProgram()
{
    QFETCH(Program, program);
    QFETCH(bool, masterOn);
    QFETCH(int, onClosing);
    Rig rig(program);
    rig.sounds->setMasterOn(masterOn);
    const QString resize = rig.defaultPath(rig.resizeEvent);
    rig.open();
    QCOMPARE(rig.played(resize), 0);
    // Minimizing plays the resize sound in both programs, but only with the master switch on.
    rig.window->showMinimized();
    QCOMPARE(rig.played(resize), masterOn ? 1 : 0);
    // Reopened and cleared so only sounds caused by Cancel are counted.
    rig.open();
    rig.player.clear();

    rig.click(QStringLiteral("cmdCancel"));
    // Only Quillmark plays the resize sound on closing, and only with the master switch on; TRB
    // plays none.
    QCOMPARE(rig.played(resize), onClosing);
}

QTEST_MAIN(TestSoundSetupWindow)
#include "test_soundsetupwindow.moc"
