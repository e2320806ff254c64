#include "editor/gui/editorwindow.h"
#include "editor/macroitems.h"
#include "filecontents.h"
#include "fixturefiles.h"
#include "keyboardfaults.h"
#include "memorysettingsstore.h"
#include "namedchild.h"
#include "platform/gui/desktoplauncher.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "samplemacro.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Records what the editor opens and starts; with realStart it starts
// programs as Quillmark does.
class RecordingDesktop final : public DesktopLauncher
{
public:
    // Records the path instead of opening anything and reports success.
    bool openDocument(const QString &path) override
    {
        opened << path;
        return true;
    }
    // Without realStart, records the program and its arguments as one list, hands startError back
    // through error, and fails only when that text is set.
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      QString *error) override
    {
        if (realStart)
            return SystemDesktop().startProgram(program, arguments, workingFolder, error);
        started << (QStringList{program} + arguments);
        *error = startError;
        return startError.isEmpty();
    }

    bool realStart = false;
    QStringList opened;
    QList<QStringList> started;
    QString startError;
};

// Two items with pauses of 60 and 15.5 seconds, so the runtime reads 1m 00.00s at the first and 1m
// 15.50s at the second.
const QByteArray kTwoItems = "\"01100000000000000060\"\r\n\"0110000000100000015.5\"\r\n";
// Pauses as TRB's recorder writes them, longer than four characters.
const QByteArray kLongPauses = "\"0110000000000000100.5\"\r\n\"011000000010000060.25\"\r\n";

struct Fixture
{
    // With realStart, Run in TRB starts its program as Quillmark does.
    explicit Fixture(bool realStart = false)
    {
        // The program folder must exist before the window lists its files, and the window is shown
        // and made active so focus and keyboard tests behave as they would on a desktop.
        desktop.realStart = realStart;
        QDir().mkpath(env.programFolder());
        window = std::make_unique<EditorWindow>(
            EditorServices{sounds, settings, messages, desktop, env.programFolder()});
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Defaults to QPushButton, since most of the controls clicked are buttons.
    template<typename T = QPushButton>
    T *control(const QString &name)
    {
        return namedChild<T>(window.get(), name);
    }
    QLineEdit *box(const char *name) { return control<QLineEdit>(QLatin1String(name)); }
    // Types the item into the edit boxes as a user would and presses Add/Replace.
    void add(const QString &house, const QString &unit, const QString &action, const QString &pause,
             int option = 1, const QString &itemNumber = {})
    {
        // optAddHow(n) picks where Add puts the item: 0 at the typed item number, 1, the default
        // here, appends, and 2 replaces the selected item.
        control<QRadioButton>(QStringLiteral("optAddHow(%1)").arg(option))->click();
        for (const auto &[name, text] : {std::pair{"txtHouse", house}, std::pair{"txtUnit", unit},
                                         std::pair{"txtAction", action}, std::pair{"txtPause", pause}}) {
            box(name)->setFocus();
            box(name)->setText(text);
        }
        // The item number box is filled only for option 0.
        if (option == 0)
            box("txtItemNum")->setText(itemNumber);
        control(QStringLiteral("cmdAdd"))->click();
    }
    QStringList rows() const
    {
        QStringList texts;
        for (const EditorItem &item : window->document().items().items())
            texts << QStringList{item.house, item.unit, item.action, item.pause}.join(QLatin1Char(' '));
        return texts;
    }
    // Emits a click and then a double-click on the selected name, as a real double-click would.
    void loadFromList(const QString &name)
    {
        auto *files = control<QListWidget>(QStringLiteral("File1"));
        files->setCurrentItem(files->findItems(name, Qt::MatchExactly).value(0));
        Q_EMIT files->itemClicked(files->currentItem());
        Q_EMIT files->itemDoubleClicked(files->currentItem());
    }
    void refresh() { control(QStringLiteral("cmdRefresh"))->click(); }
    // Makes the given zero-based row current in the item number column.
    void select(int row)
    {
        auto *numbers = control<QListView>(QStringLiteral("lstNum"));
        numbers->setCurrentIndex(numbers->model()->index(row, 0));
    }
    // Uses the list's modelColumn, since each column list shows a different column of one model.
    void doubleClick(const QString &listName, int row)
    {
        auto *list = control<QListView>(listName);
        const QModelIndex index = list->model()->index(row, list->modelColumn());
        list->setCurrentIndex(index);
        Q_EMIT list->doubleClicked(index);
    }
    QMenu *menu() { return window->findChild<QMenu *>(QStringLiteral("mnuFile")); }
    QStringList playedFiles() const
    {
        QStringList names;
        for (const QString &path : player.played())
            names << QFileInfo(path).fileName();
        return names;
    }
    QString file(const QString &name) const { return env.programFolder() + QLatin1Char('/') + name; }
    // Closes the window and tells whether it asked to save.
    bool closeAsksToSave()
    {
        // Earlier messages are cleared so that only the close's own questions count, and any
        // question is answered No.
        messages.clear();
        messages.queueAnswer(QMessageBox::No);
        window->close();
        return messages.titles().contains(QStringLiteral("Save Changes"));
    }

    // Members are built in declaration order, so sounds follows settings and player, and the
    // window made in the constructor gets references to all of them; declaring the window last
    // destroys it first, before the objects it uses.
    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    EventSounds sounds{QuillmarkSounds, settings, player, env.programFolder()};
    RecordingMessages messages;
    RecordingDesktop desktop;
    std::unique_ptr<EditorWindow> window;
};

} // namespace

class TestEditorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlTakesTheKeyboard();
    void addTakesTheNormalisedBoxes();
    void addAsItemNumber_data();
    void addAsItemNumber();
    void replaceNeedsASelectedItem();
    void refusedItemsAreTold_data();
    void refusedItemsAreTold();
    void runtimeOfTheSelectedRow();
    void secondsButtonFillsThePause_data();
    void secondsButtonFillsThePause();
    void loadAsksBeforeReplacingChanges();
    void saveWritesTheLoadedFile();
    void saveAsAsksBeforeOverwriting();
    void failedSaveKeepsTheChanges();
    void clearAllForgetsTheMacro();
    void selectFolderEmptiesTheEditor();
    void fileDialogsOpenInTheProgramFolder();
    void runInTrbNeedsTheAssociation();
    void runInTrbStartsTheTrbBesideIt();
    void runInTrbTellsWhenTrbCannotStart();
    void longPausesSurviveEditing_data();
    void longPausesSurviveEditing();
    void loadingTellsWhatIsLeftOut_data();
    void loadingTellsWhatIsLeftOut();
    void rightClickOpensTheMenu_data();
    void rightClickOpensTheMenu();
    void soundsTheHelpPromises_data();
    void soundsTheHelpPromises();
    void runtimeEmptiesWithTheEditor_data();
    void runtimeEmptiesWithTheEditor();
};

void TestEditorWindow::addTakesTheNormalisedBoxes()
{
    Fixture f;
    // Lower case, a leading zero and an action abbreviation are normalised, an empty pause becomes
    // 0001, and 1.5 is padded to 01.5.
    f.add(QStringLiteral("b"), QStringLiteral("05"), QStringLiteral("n"), QString());
    f.add(QStringLiteral("c"), QStringLiteral("7"), QStringLiteral("d"), QStringLiteral("1.5"));
    QCOMPARE(f.rows(), QStringList({"B 5 ON 0001", "C PRE DIM 01.5"}));
    // The boxes keep the item, so it can be added again at once.
    QCOMPARE(f.box("txtAction")->text(), QStringLiteral("DIM"));
    // The document counts as changed after adds, so closing asks to save.
    QVERIFY(f.window->document().isChanged());
    QVERIFY(f.closeAsksToSave());
}

void TestEditorWindow::addAsItemNumber_data()
{
    QTest::addColumn<QString>("itemNumber");
    QTest::addColumn<QStringList>("rows");
    // The item number is one-based: 1 inserts first and 3, one past the two items, appends; 0, 4
    // and text add nothing.
    QTest::newRow("first") << "1" << QStringList{"C 3 OFF 0001", "A 1 ON 0001", "A 2 ON 0001"};
    QTest::newRow("n + 1 appends") << "3" << QStringList{"A 1 ON 0001", "A 2 ON 0001", "C 3 OFF 0001"};
    QTest::newRow("0 adds nothing") << "0" << QStringList{"A 1 ON 0001", "A 2 ON 0001"};
    QTest::newRow("n + 2 adds nothing") << "4" << QStringList{"A 1 ON 0001", "A 2 ON 0001"};
    QTest::newRow("no number adds nothing") << "x" << QStringList{"A 1 ON 0001", "A 2 ON 0001"};
}

void TestEditorWindow::addAsItemNumber()
{
    QFETCH(QString, itemNumber);
    QFETCH(QStringList, rows);
    Fixture f;
    f.add(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("ON"), {});
    f.add(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("ON"), {});
    f.add(QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("OFF"), {}, 0, itemNumber);
    QCOMPARE(f.rows(), rows);
    // The two earlier adds have already changed the document, even in rows where the third adds
    // nothing.
    QVERIFY(f.window->document().isChanged());
    // The item number list has as many rows as the document has items.
    QCOMPARE(f.control<QListView>(QStringLiteral("lstNum"))->model()->rowCount(), rows.size());
}

void TestEditorWindow::replaceNeedsASelectedItem()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    // With no item selected, option 2 replaces nothing.
    f.control<QListView>(QStringLiteral("lstNum"))->clearSelection();
    f.add(QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("ON"), {}, 2);
    QCOMPARE(f.rows(), QStringList({"A 1 ON 0060", "A 1 OFF 015.5"}));

    auto *numbers = f.control<QListView>(QStringLiteral("lstNum"));
    // Selecting row 1 lets the same add replace the second item, with its empty pause filled in as
    // 0001.
    numbers->setCurrentIndex(numbers->model()->index(1, 0));
    f.add(QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("ON"), {}, 2);
    QCOMPARE(f.rows(), QStringList({"A 1 ON 0060", "D 4 ON 0001"}));
}

void TestEditorWindow::refusedItemsAreTold_data()
{
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // focused names the box that holds the focus after the refusal, the same box the message
    // blames.
    QTest::newRow("ALL with ON") << "A" << "ALL" << "ON" << "Incorrect or missing Unit Code" << "txtUnit";
    QTest::newRow("no house") << "" << "1" << "ON" << "Incorrect or missing HouseCode" << "txtHouse";
    QTest::newRow("house Q") << "Q" << "1" << "ON" << "Incorrect or missing HouseCode" << "txtHouse";
    QTest::newRow("unit 2.5") << "A" << "2.5" << "ON" << "Incorrect or missing Unit Code" << "txtUnit";
    QTest::newRow("no action") << "A" << "1" << "XX" << "Incorrect or missing Action" << "txtAction";
}

void TestEditorWindow::refusedItemsAreTold()
{
    QFETCH(QString, house);
    QFETCH(QString, unit);
    QFETCH(QString, action);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    Fixture f;
    f.add(house, unit, action, {});
    QCOMPARE(f.messages.texts(), QStringList{message});
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // A refused add leaves the document unchanged.
    QVERIFY(!f.window->document().isChanged());
}

void TestEditorWindow::runtimeOfTheSelectedRow()
{
    Fixture f;
    // Clicking Add before any placement is chosen only puts a tip in the tips box.
    f.control(QStringLiteral("cmdAdd"))->click();
    QVERIFY(f.window->tips().contains(QStringLiteral("You must select how you want the command entered first!")));
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    auto *runtime = f.control<QLabel>(QStringLiteral("txtIPause"));
    // After loading, the runtime label shows the total up to the current row, here 60 seconds as
    // 1m 00.00s.
    QCOMPARE(runtime->text(), QStringLiteral("1m 00.00s"));
    auto *pauses = f.control<QListView>(QStringLiteral("lstPause"));
    // Clicking row 1 in the pause list selects that row in every column list, and the runtime
    // becomes 60 + 15.5 = 75.5 seconds, or 1m 15.50s.
    QTest::mouseClick(pauses->viewport(), Qt::LeftButton, {}, pauses->visualRect(pauses->model()->index(1, 4)).center());
    QCOMPARE(f.window->currentRow(), 1);
    QCOMPARE(runtime->text(), QStringLiteral("1m 15.50s"));
    QCOMPARE(f.control<QListView>(QStringLiteral("lstHouse"))->currentIndex().row(), 1);
}

void TestEditorWindow::secondsButtonFillsThePause_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<QString>("message");
    // Minutes and seconds add into one pause: 1 min 30 s and 1.5 min both give 90 s, padded to
    // 0090, while 2.5 s rounds to 2. Unreadable input shows a message and sets 00.3, and 999
    // minutes is 59940 seconds, five digits, so the box keeps its earlier 7.
    QTest::newRow("1 min 30 s") << "1" << "30" << "0090" << "";
    QTest::newRow("1.5 min") << "1.5" << "" << "0090" << "";
    QTest::newRow("2.5 s rounds to even") << "" << "2.5" << "0002" << "";
    QTest::newRow("seconds no number") << "" << "x" << "00.3" << "You must enter a valid number from .5 to 99";
    QTest::newRow("minutes no number") << "y" << "" << "00.3" << "You must enter a valid number";
    // More than the four characters of a pause is not cut to a wrong number.
    QTest::newRow("too long") << "999" << "" << "0007" << "";
}

void TestEditorWindow::secondsButtonFillsThePause()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, pause);
    QFETCH(QString, message);
    Fixture f;
    f.box("txtPause")->setText(QStringLiteral("7"));
    // The calculator dialog is modal, so a zero-delay timer fills its boxes and presses Continue
    // from inside the dialog's event loop once the click below has opened it.
    QTimer::singleShot(0, f.window.get(), [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        for (const auto &[name, text] : {std::pair{"txtMin", minutes}, std::pair{"txtSec", seconds}}) {
            auto *box = dialog->findChild<QLineEdit *>(QLatin1String(name));
            box->setFocus();
            QTest::keyClicks(box, text);
        }
        dialog->findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
    });
    f.control(QStringLiteral("cmdCalc"))->click();
    // Activation and focus go back to the editor after the modal dialog closes.
    QApplication::setActiveWindow(f.window.get());
    f.box("txtHouse")->setFocus();
    QCOMPARE(f.box("txtPause")->text(), pause);
    // value(0) gives an empty string when no message was shown.
    QCOMPARE(f.messages.texts().value(0), message.isEmpty() ? QString() : message);
}

void TestEditorWindow::loadAsksBeforeReplacingChanges()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    writeFile(f.file(QStringLiteral("other.cro")), "\"0110000000000000005\"\r\n");
    f.refresh();
    // Changes to an empty editor are nothing to lose.
    f.add(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("ON"), {});
    // Command1 deletes the current item, leaving the editor empty again, so loading two.cro next
    // asks nothing.
    f.control(QStringLiteral("Command1"))->click();
    f.loadFromList(QStringLiteral("two.cro"));
    QVERIFY(f.messages.titles().isEmpty());
    QCOMPARE(f.control<QLabel>(QStringLiteral("lblFile"))->text(), QStringLiteral("Loaded macro =\ntwo.cro"));
    // Command4, Save, becomes enabled once a file is loaded.
    QVERIFY(f.control(QStringLiteral("Command4"))->isEnabled());

    f.add(QStringLiteral("A"), QStringLiteral("9"), QStringLiteral("ON"), {});
    // Answering No to Load New File keeps the three items and the loaded name, while Save turns
    // disabled because the list now selects another file.
    f.messages.queueAnswer(QMessageBox::No);
    f.loadFromList(QStringLiteral("other.cro"));
    QCOMPARE(f.messages.titles(), QStringList{"Load New File"});
    QCOMPARE(f.rows().size(), 3);
    QCOMPARE(f.window->document().loadedName(), QStringLiteral("two.cro"));
    QVERIFY2(!f.control(QStringLiteral("Command4"))->isEnabled(), "another file is selected");

    f.messages.queueAnswer(QMessageBox::Yes);
    f.loadFromList(QStringLiteral("other.cro"));
    // other.cro's three-character pause 005 loads as written.
    QCOMPARE(f.rows(), QStringList{"A 1 ON 005"});
    QVERIFY(!f.window->document().isChanged());
}

void TestEditorWindow::saveWritesTheLoadedFile()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    // Save without a loaded macro is Save As.
    f.add(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("ON"), {});
    // Save is disabled while no file is loaded, so the test enables it to show that clicking it
    // asks for a file name.
    f.control(QStringLiteral("Command4"))->setEnabled(true);
    f.control(QStringLiteral("Command4"))->click();
    QCOMPARE(f.messages.fileQuestions().size(), 1);

    f.loadFromList(QStringLiteral("two.cro"));
    // Save writes the loaded file in place, with the two original lines unchanged ahead of the new
    // one, and the document is no longer marked changed.
    f.add(QStringLiteral("P"), QStringLiteral("16"), QStringLiteral("OFF"), QStringLiteral("2"));
    f.control(QStringLiteral("Command4"))->click();
    const std::optional<MacroItems::LoadedMacro> saved = MacroItems::read(f.file(QStringLiteral("two.cro")));
    QVERIFY(saved);
    QCOMPARE(saved->items.size(), 3);
    QCOMPARE(saved->items.last(), (EditorItem{"P", "16", "OFF", "0002"}));
    QVERIFY(contents(f.file(QStringLiteral("two.cro"))).startsWith(kTwoItems));
    QVERIFY(!f.window->document().isChanged());
    QVERIFY(f.window->tips().contains(QStringLiteral("two.cro saved successfully")));
}

void TestEditorWindow::saveAsAsksBeforeOverwriting()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("kept.cro")), kTwoItems);
    f.add(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("ON"), {});
    // The file answer is queued before the No that answers the overwrite question.
    f.messages.queueFileAnswer(f.file(QStringLiteral("kept.cro")));
    f.messages.queueAnswer(QMessageBox::No);
    f.control(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.messages.titles(), QStringList{"Overwrite File"});
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("Are you sure you want to overwrite %1!").arg(f.file("kept.cro"))});
    QCOMPARE(contents(f.file(QStringLiteral("kept.cro"))), kTwoItems);
    QVERIFY(f.window->document().isChanged());

    // A new name is written as typed, and Save then writes to it.
    f.messages.queueFileAnswer(f.file(QStringLiteral("fresh")));
    f.control(QStringLiteral("cmdSave"))->click();
    // fresh gets no .cro added, and its one item with an empty pause is written with 0001.
    QCOMPARE(contents(f.file(QStringLiteral("fresh"))), QByteArray("\"01100000000000000001\"\r\n"));
    f.add(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("ON"), {});
    // After Save As, Save writes to fresh, now two lines, and kept.cro stays as it was.
    f.control(QStringLiteral("Command4"))->click();
    QCOMPARE(contents(f.file(QStringLiteral("fresh"))).count('\n'), 2);
    QCOMPARE(contents(f.file(QStringLiteral("kept.cro"))), kTwoItems);
}

void TestEditorWindow::failedSaveKeepsTheChanges()
{
    Fixture f;
    f.add(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("ON"), {});
    // A folder where the file should be makes the save fail, even for root.
    QVERIFY(QDir().mkpath(f.file(QStringLiteral("blocked.cro"))));
    f.messages.queueFileAnswer(f.file(QStringLiteral("blocked.cro")));
    f.messages.queueFileAnswer(f.file(QStringLiteral("blocked.cro")));
    f.messages.queueAnswer(QMessageBox::Yes);
    f.control(QStringLiteral("cmdSave"))->click();
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("The macro could not be saved to ")));
    QVERIFY(f.window->document().isChanged());
    // Closing keeps the window when the save it asked for fails.
    f.messages.clear();
    f.messages.queueAnswer(QMessageBox::Yes);
    f.messages.queueAnswer(QMessageBox::Yes);
    // close() returning false means the close was refused, and the window stays visible.
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
}

void TestEditorWindow::clearAllForgetsTheMacro()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.control(QStringLiteral("Command1"))->click();
    QCOMPARE(f.rows().size(), 1);
    QVERIFY(f.window->document().isChanged());
    // Clear All empties the items and forgets the loaded name, so Save turns disabled, the file
    // and runtime labels go blank, and closing asks nothing.
    f.control(QStringLiteral("cmdClear"))->click();
    QVERIFY(f.rows().isEmpty());
    QVERIFY(!f.control(QStringLiteral("Command4"))->isEnabled());
    QCOMPARE(f.control<QLabel>(QStringLiteral("lblFile"))->text(), QString());
    QCOMPARE(f.control<QLabel>(QStringLiteral("txtIPause"))->text(), QString());
    QVERIFY(!f.closeAsksToSave());
}

void TestEditorWindow::selectFolderEmptiesTheEditor()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.control(QStringLiteral("cmdCD"))->click();
    // With no file answer queued the folder is unchanged and still lists two.cro, but the items
    // are already gone.
    QCOMPARE(f.messages.titles(), QStringList{"Select Drive and Folder"});
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.control<QListWidget>(QStringLiteral("File1"))->count(), 1);

    const QString other = f.env.root() + QStringLiteral("/other");
    QDir().mkpath(other);
    writeFile(other + QStringLiteral("/a.cro"), kTwoItems);
    writeFile(other + QStringLiteral("/b.cro"), kTwoItems);
    writeFile(other + QStringLiteral("/notes.txt"), "x");
    // Picking b.cro in another folder switches the list to that folder's .cro files, a.cro first,
    // with notes.txt left out.
    f.messages.queueFileAnswer(other + QStringLiteral("/b.cro"));
    f.control(QStringLiteral("cmdCD"))->click();
    auto *files = f.control<QListWidget>(QStringLiteral("File1"));
    QCOMPARE(files->count(), 2);
    QCOMPARE(files->item(0)->text(), QStringLiteral("a.cro"));
    // Save no longer names the old file, which the emptied editor would overwrite.
    QVERIFY(f.window->document().loadedName().isEmpty());
}

void TestEditorWindow::fileDialogsOpenInTheProgramFolder()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.control(QStringLiteral("cmdSave"))->click();
    f.control(QStringLiteral("cmdCD"))->click();
    const QString folder = f.env.programFolder();
    using Question = RecordingMessages::FileQuestion;
    // Each recorded question keeps its title, start folder and suggested name, and Save As
    // suggests the loaded file's name.
    QCOMPARE(f.messages.fileQuestions(),
             (QList<Question>{{QStringLiteral("Save Macro As"), folder, QStringLiteral("two.cro")},
                              {QStringLiteral("Click any macro to select it's folder"), folder, QString()}}));

    // Both dialogs are built directly with the window's looks, so their settings can be checked
    // without showing them.
    const std::unique_ptr<QFileDialog> save =
        MessageBoxes::makeSaveDialog(nullptr, EditorWindow::saveLook(), folder, QStringLiteral("two.cro"));
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->nameFilters(),
             (QStringList{QStringLiteral("All Files (*)"), QStringLiteral("Macro Files (*.cro)")}));
    QCOMPARE(save->selectedNameFilter(), QStringLiteral("Macro Files (*.cro)"));
    QVERIFY2(save->testOption(QFileDialog::DontConfirmOverwrite), "the editor asks in its own words");
    QVERIFY(save->testOption(QFileDialog::DontUseNativeDialog));
    const std::unique_ptr<QFileDialog> open = MessageBoxes::makeOpenDialog(nullptr, EditorWindow::folderLook(), folder);
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(open->selectedNameFilter(), QStringLiteral("TRB Macro Files (*.cro)"));
    QCOMPARE(QFileInfo(open->directory().absolutePath()), QFileInfo(folder));
}

void TestEditorWindow::runInTrbNeedsTheAssociation()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    // With DoSet in the Macro group set to No, Command3 starts nothing and says the macro files
    // are not associated.
    f.settings.write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("No"));
    f.control(QStringLiteral("Command3"))->click();
    QVERIFY(f.desktop.started.isEmpty());
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("It seems you do not have the macro files associated")));
}

void TestEditorWindow::runInTrbStartsTheTrbBesideIt()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.settings.write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("Yes"));
    f.control(QStringLiteral("Command3"))->click();
    // The program is looked for in the application's own folder and is given the macro's full path
    // as its only argument.
    const QString trb = QCoreApplication::applicationDirPath() + QStringLiteral("/trb");
    QCOMPARE(f.desktop.started, QList<QStringList>{(QStringList{trb, f.file(QStringLiteral("two.cro"))})});
    QVERIFY(f.messages.texts().isEmpty());
    QVERIFY2(f.desktop.opened.isEmpty(), "the desktop's opener may start nothing for a macro");

    // A start error is reported once, naming the macro, the program and the error text.
    f.desktop.startError = QStringLiteral("Permission denied");
    f.control(QStringLiteral("Command3"))->click();
    QCOMPARE(f.messages.texts().size(), 1);
    const QString message = f.messages.texts().constFirst();
    QVERIFY2(message.contains(f.file(QStringLiteral("two.cro"))) && message.contains(trb)
                 && message.contains(QStringLiteral("Permission denied")),
             qPrintable(message));
}

void TestEditorWindow::runInTrbTellsWhenTrbCannotStart()
{
    // Skipped when a program of that name sits beside the test, since realStart would really start
    // it.
    if (QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/trb")))
        QSKIP("a trb beside the test would be started");
    Fixture f(true);
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.settings.write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("Yes"));
    f.control(QStringLiteral("Command3"))->click();
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY2(f.messages.texts().constFirst().startsWith(
                 QStringLiteral("TRB could not be started to run %1.").arg(f.file(QStringLiteral("two.cro")))),
             qPrintable(f.messages.texts().constFirst()));
}

void TestEditorWindow::longPausesSurviveEditing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("how");
    // There are three ways to copy an item into the boxes: double-click its pause, double-click
    // its item number, or press Return on the item number list.
    QTest::newRow("pause double-clicked") << 0 << "lstPause";
    QTest::newRow("item number double-clicked") << 1 << "lstNum";
    QTest::newRow("key on the item number") << 0 << "key";
}

void TestEditorWindow::longPausesSurviveEditing()
{
    QFETCH(int, row);
    QFETCH(QString, how);
    Fixture f;
    writeFile(f.file(QStringLiteral("long.cro")), kLongPauses);
    f.refresh();
    f.loadFromList(QStringLiteral("long.cro"));
    f.select(row);
    if (how == QLatin1String("key"))
        QTest::keyClick(f.control<QListView>(QStringLiteral("lstNum")), Qt::Key_Return);
    else
        f.doubleClick(how, row);
    const EditorItem item = f.window->document().items().items().at(row);
    // The pause box gets the pause as stored, 100.5 or 60.25, longer than the four characters a
    // typed pause gets.
    QCOMPARE(f.box("txtPause")->text(), item.pause);
    // A double-click on the pause copies only the pause; the rest is typed.
    f.box("txtHouse")->setText(item.house);
    f.box("txtUnit")->setText(item.unit);
    f.box("txtAction")->setText(item.action);
    // Replacing the item with the same values marks the document changed, and saving must then
    // write the file back byte for byte, with the long pauses neither cut nor padded.
    f.control<QRadioButton>(QStringLiteral("optAddHow(2)"))->click();
    f.select(row);
    f.control(QStringLiteral("cmdAdd"))->click();
    QVERIFY(f.window->document().isChanged());
    f.control(QStringLiteral("Command4"))->click();
    QCOMPARE(contents(f.file(QStringLiteral("long.cro"))), kLongPauses);
}

void TestEditorWindow::loadingTellsWhatIsLeftOut_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("note");
    const QByteArray first = "\"01100000000000000060\"";
    const QByteArray second = "\"0110000000100000015.5\"";
    // CR-only line endings and a byte-order mark still load both items with no note.
    QTest::newRow("CR line ends") << first + '\r' + second + '\r' << 2 << "";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + kTwoItems << 2 << "";
    // Text after a command loads the command and notes its one-based line; a comma with nothing
    // after it is not noted.
    QTest::newRow("text after the closing quote")
        << first + " kitchen\r\n" + second + "\r\n" << 2 << "Lines 1 hold more than a command";
    QTest::newRow("unquoted, more after a comma")
        << "01100000000000000060, kitchen\r\n" + second + "\r\n" << 2 << "Lines 1 hold more than a command";
    QTest::newRow("unquoted, a comma and nothing after it") << "01100000000000000060 ,\r\n" + second << 2 << "";
    QTest::newRow("a line of no command") << second + "\r\nhello\r\n" + second << 2 << "Lines 2 hold no command";
}

void TestEditorWindow::loadingTellsWhatIsLeftOut()
{
    QFETCH(QByteArray, file);
    QFETCH(int, items);
    QFETCH(QString, note);
    Fixture f;
    writeFile(f.file(QStringLiteral("odd.cro")), file);
    f.refresh();
    f.loadFromList(QStringLiteral("odd.cro"));
    QCOMPARE(f.rows().size(), items);
    if (note.isEmpty())
        QVERIFY2(!f.window->tips().contains(QStringLiteral("Lines ")), qPrintable(f.window->tips()));
    else
        QVERIFY2(f.window->tips().contains(note), qPrintable(f.window->tips()));
    // Saving afterwards writes exactly the loaded items, so lines that were left out are dropped
    // from the file.
    f.control(QStringLiteral("Command4"))->click();
    QCOMPARE(MacroItems::read(f.file(QStringLiteral("odd.cro")))->items.size(), items);
}

void TestEditorWindow::rightClickOpensTheMenu_data()
{
    QTest::addColumn<QString>("where");
    // where is an object name or a label's text; an empty value means a point near the window's
    // top-left corner.
    QTest::newRow("window background") << "";
    QTest::newRow("a caption") << "Time from start to selected";
    QTest::newRow("the tips box") << "lblInfo";
    QTest::newRow("the item columns") << "lstHouse";
}

void TestEditorWindow::rightClickOpensTheMenu()
{
    QFETCH(QString, where);
    Fixture f;
    QPoint at(2, 2);
    if (!where.isEmpty()) {
        // Object names are tried first, then label texts, so labels without a name can be found.
        QWidget *target = f.window->findChild<QWidget *>(where);
        const QList<QLabel *> labels = f.window->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (!target && label->text() == where)
                target = label;
        }
        QVERIFY(target);
        at = target->mapTo(f.window.get(), target->rect().center());
    }
    QVERIFY(!f.menu()->isVisible());
    // Through the window, as the desktop delivers it, so the press becomes a menu request.
    QTest::mousePress(f.window->windowHandle(), Qt::RightButton, {}, at);
    // QTRY_VERIFY waits, since the menu can appear only after the press has gone through the event
    // loop.
    QTRY_VERIFY(f.menu()->isVisible());
    f.menu()->hide();
}

void TestEditorWindow::soundsTheHelpPromises_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("masterOn");
    QTest::addColumn<QStringList>("played");
    // masterOn is the sound switch before the action, and played is what the player must have been
    // asked to play afterwards.
    QTest::newRow("minimising sounds Resize Window") << "minimise" << true << QStringList{"expand.wav"};
    QTest::newRow("restoring sounds Resize Window") << "restore" << true << QStringList{"expand.wav"};
    QTest::newRow("master off: minimising is silent") << "minimise" << false << QStringList{};
    QTest::newRow("switching sounds on clicks") << "switch" << false << QStringList{"click.wav"};
    QTest::newRow("switching sounds off is silent") << "switch" << true << QStringList{};
}

void TestEditorWindow::soundsTheHelpPromises()
{
    QFETCH(QString, action);
    QFETCH(bool, masterOn);
    QFETCH(QStringList, played);
    Fixture f;
    // Sound files are put in the program folder so the sounds have files to play.
    makeFolderWithSounds(f.env.programFolder());
    f.sounds.setMasterOn(masterOn);
    // To test restoring, the window is minimised first and that sound cleared.
    if (action == QLatin1String("restore"))
        f.window->setWindowState(Qt::WindowMinimized);
    f.player.clear();
    if (action == QLatin1String("minimise")) {
        f.window->setWindowState(Qt::WindowMinimized);
    } else if (action == QLatin1String("restore")) {
        f.window->setWindowState(Qt::WindowNoState);
    } else {
        // The menu shows the switch as it stands when it opens.
        QTest::mousePress(f.control<QLabel>(QStringLiteral("Label10")), Qt::LeftButton);
        f.menu()->hide();
        // Opening the menu is itself a click, so that sound is cleared and only the switch's own
        // sound counts.
        f.player.clear();
        const QList<QAction *> actions = f.menu()->findChildren<QAction *>();
        const auto sounds = std::find_if(actions.begin(), actions.end(), [](const QAction *entry) {
            return entry->text() == QLatin1String("Sounds on button clicks");
        });
        QVERIFY(sounds != actions.end());
        (*sounds)->trigger();
        // Triggering the entry flips the master switch.
        QCOMPARE(f.sounds.masterOn(), !masterOn);
    }
    QCOMPARE(f.playedFiles(), played);
}

void TestEditorWindow::runtimeEmptiesWithTheEditor_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("last item deleted") << "delete";
    QTest::newRow("empty file loaded") << "load";
}

void TestEditorWindow::runtimeEmptiesWithTheEditor()
{
    QFETCH(QString, how);
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    writeFile(f.file(QStringLiteral("empty.cro")), "");
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    auto *runtime = f.control<QLabel>(QStringLiteral("txtIPause"));
    QCOMPARE(runtime->text(), QStringLiteral("1m 00.00s"));
    // Deleting row 0 twice removes both items, while loading an empty file replaces them and is
    // kept as the loaded name.
    if (how == QLatin1String("delete")) {
        for (int left = 2; left > 0; --left) {
            f.select(0);
            f.control(QStringLiteral("Command1"))->click();
        }
        QVERIFY(f.rows().isEmpty());
    } else {
        f.loadFromList(QStringLiteral("empty.cro"));
        QCOMPARE(f.window->document().loadedName(), QStringLiteral("empty.cro"));
    }
    // Both ways leave the runtime label blank.
    QCOMPARE(runtime->text(), QString());
}

void TestEditorWindow::everyControlTakesTheKeyboard()
{
    Fixture f;
    // keyboardFaults must find nothing; anything it finds is printed, joined by commas.
    const QStringList faults = keyboardFaults(f.window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

// QTEST_MAIN creates the QApplication the widgets need, unlike the GUI-less main used by the model
// tests.
QTEST_MAIN(TestEditorWindow)
#include "test_editorwindow.moc"
