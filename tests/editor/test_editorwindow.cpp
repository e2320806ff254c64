#include "editorwindow.h"
#include "eventsounds.h"
#include "filecontents.h"
#include "fixturefiles.h"
#include "macroitems.h"
#include "memorysettingsstore.h"
#include "namedchild.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray kTwoItems = "\"01100000000000000060\"\r\n\"0110000000100000015.5\"\r\n";

struct Fixture
{
    Fixture()
    {
        QDir().mkpath(env.programFolder());
        window = std::make_unique<EditorWindow>(EditorServices{sounds, settings, messages, env.programFolder()}, hooks());
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    EditorHooks hooks()
    {
        EditorHooks h;
        h.chooseSavePath = [this](QWidget *, const QString &, const QString &) {
            ++saveDialogs;
            return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
        };
        h.chooseFolderFile = [this](QWidget *, const QString &) { return folderFile; };
        h.openDocument = [this](const QString &path) {
            opened << path;
            return true;
        };
        return h;
    }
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
        control<QRadioButton>(QStringLiteral("optAddHow(%1)").arg(option))->click();
        for (const auto &[name, text] : {std::pair{"txtHouse", house}, std::pair{"txtUnit", unit},
                                         std::pair{"txtAction", action}, std::pair{"txtPause", pause}}) {
            box(name)->setFocus();
            box(name)->setText(text);
        }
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
    void loadFromList(const QString &name)
    {
        auto *files = control<QListWidget>(QStringLiteral("File1"));
        files->setCurrentItem(files->findItems(name, Qt::MatchExactly).value(0));
        Q_EMIT files->itemClicked(files->currentItem());
        Q_EMIT files->itemDoubleClicked(files->currentItem());
    }
    void refresh() { control(QStringLiteral("cmdRefresh"))->click(); }
    QString file(const QString &name) const { return env.programFolder() + QLatin1Char('/') + name; }
    // Closes the window and tells whether it asked to save.
    bool closeAsksToSave()
    {
        messages.clear();
        messages.queueAnswer(QMessageBox::No);
        window->close();
        return messages.titles().contains(QStringLiteral("Save Changes"));
    }

    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    EventSounds sounds{QuillmarkSounds, settings, player, env.programFolder()};
    RecordingMessages messages;
    QStringList savePaths;
    int saveDialogs = 0;
    QString folderFile;
    QStringList opened;
    std::unique_ptr<EditorWindow> window;
};

} // namespace

class TestEditorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void runInTrbNeedsTheAssociation();
};

void TestEditorWindow::addTakesTheNormalisedBoxes()
{
    Fixture f;
    f.add(QStringLiteral("b"), QStringLiteral("05"), QStringLiteral("n"), QString());
    f.add(QStringLiteral("c"), QStringLiteral("7"), QStringLiteral("d"), QStringLiteral("1.5"));
    QCOMPARE(f.rows(), QStringList({"B 5 ON 0001", "C PRE DIM 01.5"}));
    // The boxes keep the item, so it can be added again at once.
    QCOMPARE(f.box("txtAction")->text(), QStringLiteral("DIM"));
    QVERIFY(f.window->document().isChanged());
    QVERIFY(f.closeAsksToSave());
}

void TestEditorWindow::addAsItemNumber_data()
{
    QTest::addColumn<QString>("itemNumber");
    QTest::addColumn<QStringList>("rows");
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
    QVERIFY(f.window->document().isChanged());
    QCOMPARE(f.control<QListView>(QStringLiteral("lstNum"))->model()->rowCount(), rows.size());
}

void TestEditorWindow::replaceNeedsASelectedItem()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.control<QListView>(QStringLiteral("lstNum"))->clearSelection();
    f.add(QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("ON"), {}, 2);
    QCOMPARE(f.rows(), QStringList({"A 1 ON 0060", "A 1 OFF 015.5"}));

    auto *numbers = f.control<QListView>(QStringLiteral("lstNum"));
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
    QVERIFY(!f.window->document().isChanged());
}

void TestEditorWindow::runtimeOfTheSelectedRow()
{
    Fixture f;
    f.control(QStringLiteral("cmdAdd"))->click();
    QVERIFY(f.window->tips().contains(QStringLiteral("You must select how you want the command entered first!")));
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    auto *runtime = f.control<QLabel>(QStringLiteral("txtIPause"));
    QCOMPARE(runtime->text(), QStringLiteral("1m 00.00s"));
    auto *pauses = f.control<QListView>(QStringLiteral("lstPause"));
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
    QApplication::setActiveWindow(f.window.get());
    f.box("txtHouse")->setFocus();
    QCOMPARE(f.box("txtPause")->text(), pause);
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
    f.control(QStringLiteral("Command1"))->click();
    f.loadFromList(QStringLiteral("two.cro"));
    QVERIFY(f.messages.titles().isEmpty());
    QCOMPARE(f.control<QLabel>(QStringLiteral("lblFile"))->text(), QStringLiteral("Loaded macro =\ntwo.cro"));
    QVERIFY(f.control(QStringLiteral("Command4"))->isEnabled());

    f.add(QStringLiteral("A"), QStringLiteral("9"), QStringLiteral("ON"), {});
    f.messages.queueAnswer(QMessageBox::No);
    f.loadFromList(QStringLiteral("other.cro"));
    QCOMPARE(f.messages.titles(), QStringList{"Load New File"});
    QCOMPARE(f.rows().size(), 3);
    QCOMPARE(f.window->document().loadedName(), QStringLiteral("two.cro"));
    QVERIFY2(!f.control(QStringLiteral("Command4"))->isEnabled(), "another file is selected");

    f.messages.queueAnswer(QMessageBox::Yes);
    f.loadFromList(QStringLiteral("other.cro"));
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
    f.control(QStringLiteral("Command4"))->setEnabled(true);
    f.control(QStringLiteral("Command4"))->click();
    QCOMPARE(f.saveDialogs, 1);

    f.loadFromList(QStringLiteral("two.cro"));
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
    f.savePaths << f.file(QStringLiteral("kept.cro"));
    f.messages.queueAnswer(QMessageBox::No);
    f.control(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.messages.titles(), QStringList{"Overwrite File"});
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("Are you sure you want to overwrite %1!").arg(f.file("kept.cro"))});
    QCOMPARE(contents(f.file(QStringLiteral("kept.cro"))), kTwoItems);
    QVERIFY(f.window->document().isChanged());

    // A new name is written as typed, and Save then writes to it.
    f.savePaths << f.file(QStringLiteral("fresh"));
    f.control(QStringLiteral("cmdSave"))->click();
    QCOMPARE(contents(f.file(QStringLiteral("fresh"))), QByteArray("\"01100000000000000001\"\r\n"));
    f.add(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("ON"), {});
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
    f.savePaths << f.file(QStringLiteral("blocked.cro")) << f.file(QStringLiteral("blocked.cro"));
    f.messages.queueAnswer(QMessageBox::Yes);
    f.control(QStringLiteral("cmdSave"))->click();
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("The macro could not be saved to ")));
    QVERIFY(f.window->document().isChanged());
    // Closing keeps the window when the save it asked for fails.
    f.messages.clear();
    f.messages.queueAnswer(QMessageBox::Yes);
    f.messages.queueAnswer(QMessageBox::Yes);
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
    QCOMPARE(f.messages.titles(), QStringList{"Select Drive and Folder"});
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.control<QListWidget>(QStringLiteral("File1"))->count(), 1);

    const QString other = f.env.root() + QStringLiteral("/other");
    QDir().mkpath(other);
    writeFile(other + QStringLiteral("/a.cro"), kTwoItems);
    writeFile(other + QStringLiteral("/b.cro"), kTwoItems);
    writeFile(other + QStringLiteral("/notes.txt"), "x");
    f.folderFile = other + QStringLiteral("/b.cro");
    f.control(QStringLiteral("cmdCD"))->click();
    auto *files = f.control<QListWidget>(QStringLiteral("File1"));
    QCOMPARE(files->count(), 2);
    QCOMPARE(files->item(0)->text(), QStringLiteral("a.cro"));
    // Save no longer names the old file, which the emptied editor would overwrite.
    QVERIFY(f.window->document().loadedName().isEmpty());
}

void TestEditorWindow::runInTrbNeedsTheAssociation()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("two.cro")), kTwoItems);
    f.refresh();
    f.loadFromList(QStringLiteral("two.cro"));
    f.settings.write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("No"));
    f.control(QStringLiteral("Command3"))->click();
    QVERIFY(f.opened.isEmpty());
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("It seems you do not have the macro files associated")));
    f.settings.write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("Yes"));
    f.control(QStringLiteral("Command3"))->click();
    QCOMPARE(f.opened, QStringList{f.file(QStringLiteral("two.cro"))});
}

QTEST_MAIN(TestEditorWindow)
#include "test_editorwindow.moc"
