/*
 * Tests the dialog that asks where the database file is: its texts, window flags and placement,
 * the answer each button gives, the file dialog it builds for browsing, and the modal prompt that
 * wraps it. The tests inject a recording chooser through setFileChooser, so Yes never opens a real
 * file dialog, and ChooserLog keeps how the dialog called it.
 * DialogDatabasePrompt::askAboutDatabase blocks in the dialog's modal loop, so clickWhenShown arms
 * a polling timer beforehand that clicks a button from inside that loop. Each test gets a fresh
 * TestEnvironment whose program folder init creates and cleanup discards.
 */
#include "shell/databasedialog.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A file chooser that answers at once and remembers how it was asked.
struct ChooserLog
{
    // Counts the chooser's invocations, so a test can require that it ran exactly zero times or
    // once.
    int calls = 0;
    QString startFolder;
    QWidget *parent = nullptr;
};

// Returns a chooser that records its parent and start folder in log and then returns answer. The
// log is captured by reference, so it must outlive the chooser; the tests declare it before the
// dialog. An empty answer acts as a cancelled file dialog, as in the "Yes then cancel" row of
// answers_data.
DatabaseDialog::FileChooser answering(const QString &answer, ChooserLog &log)
{
    return [answer, &log](QWidget *parent, const QString &startFolder) {
        ++log.calls;
        log.parent = parent;
        log.startFolder = startFolder;
        return answer;
    };
}

// Clicks a button of frmDBDialog once it is shown modally; keeps the message
// it showed in *message when given.
void clickWhenShown(const QString &buttonName, QString *message = nullptr)
{
    // The timer has no parent; it deletes itself through deleteLater once it has found the dialog,
    // and until then it keeps polling every 10 ms.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer polls instead of firing once because the dialog becomes the active modal widget
    // only after askAboutDatabase has entered its loop. Using the timer as the context object ties
    // the lambda's lifetime to the timer's.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, buttonName, message] {
        QWidget *modal = QApplication::activeModalWidget();
        // While some other modal widget is active, or none is, the timer waits for its next tick.
        if (!modal || modal->objectName() != QLatin1String("frmDBDialog"))
            return;
        // The timer stops before the click, so the button is pressed only once even if the modal
        // loop keeps running for a moment.
        timer->stop();
        timer->deleteLater();
        // The message is read before the click, because the click closes the dialog.
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("lblMessage")); label && message)
            *message = label->text();
        if (auto *button = modal->findChild<QPushButton *>(buttonName))
            button->click();
    });
    timer->start();
}

} // namespace

class TestDatabaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsItsTexts();
    void windowHasNoCloseBoxAndStaysOutOfTaskBar();
    void centredOnScreen();
    void answers_data();
    void answers();
    void fileDialogIsSetUp();
    void fileDialogListsOnlyTrbTbz();
    void promptShowsDialogModally_data();
    void promptShowsDialogModally();

private:
    // Rebuilt in init for every test, so no test sees another test's program folder.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestDatabaseDialog::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The folder must exist because the dialog and its file dialog start there, and
    // fileDialogListsOnlyTrbTbz writes files into it.
    QDir().mkpath(m_env->programFolder());
}

void TestDatabaseDialog::cleanup()
{
    // Destroying the environment after each test discards the folder and everything written to it.
    m_env.reset();
}

void TestDatabaseDialog::showsItsTexts()
{
    DatabaseDialog dialog(m_env->programFolder());

    QCOMPARE(dialog.objectName(), QStringLiteral("frmDBDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Torlund"));
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("lblMessage"));
    QVERIFY(message);
    QCOMPARE(message->text(),
             QStringLiteral("Please confirm the location of Torlund's database 'trb.tbz'.\n\nSearch for Database ? "));
    auto *yes = dialog.findChild<QPushButton *>(QStringLiteral("cmdYes"));
    auto *fresh = dialog.findChild<QPushButton *>(QStringLiteral("cmdFresh"));
    auto *no = dialog.findChild<QPushButton *>(QStringLiteral("cmdNo"));
    QVERIFY(yes);
    QVERIFY(fresh);
    QVERIFY(no);
    QCOMPARE(yes->text(), QStringLiteral("&Yes"));
    QCOMPARE(fresh->text(), QStringLiteral("Make a &Fresh One"));
    QCOMPARE(no->text(), QStringLiteral("&No"));
    // Every button needs a non-empty accessible name; the failure message names the button that
    // lacks one.
    for (QPushButton *button : {yes, fresh, no})
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));

    const QString problem = QStringLiteral("The database /srv/x10/trb.tbz cannot be read: file is not a database.");
    // setProblem puts the problem text and a blank line in front of the standard question instead
    // of replacing it.
    dialog.setProblem(problem);
    QCOMPARE(message->text(), problem + QStringLiteral("\n\nPlease confirm the location of Torlund's database "
                                                       "'trb.tbz'.\n\nSearch for Database ? "));
}

void TestDatabaseDialog::windowHasNoCloseBoxAndStaysOutOfTaskBar()
{
    DatabaseDialog dialog(m_env->programFolder());
    const Qt::WindowFlags flags = dialog.windowFlags();

    // CustomizeWindowHint with only the title hint leaves a title bar with no close box and no
    // system menu, so the dialog can only be answered with its buttons.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(dialog.windowType(), Qt::Tool);
}

void TestDatabaseDialog::centredOnScreen()
{
    DatabaseDialog dialog(m_env->programFolder());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Available geometry leaves out panels. The 2-pixel tolerance absorbs rounding: for a
    // 301-pixel-wide frame, the centre falls half a pixel away from the screen's centre.
    const QPoint screenCentre = dialog.screen()->availableGeometry().center();
    const QPoint offset = dialog.frameGeometry().center() - screenCentre;
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2, qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

// Each row gives the button to click, what the chooser returns, how often it should be called, the
// expected path, and the expected choice and dialog result, both stored as ints.
void TestDatabaseDialog::answers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("chooserCalls");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");

    const QString picked = QStringLiteral("/srv/shared/trb.tbz");
    // The choices go into int columns and are compared after an int cast on both sides.
    const int decline = int(DatabaseAnswer::Choice::Decline);
    QTest::newRow("No gives no database, nothing asked")
        << QStringLiteral("cmdNo") << picked << 0 << QString() << decline << int(QDialog::Rejected);
    QTest::newRow("Yes gives the chosen file") << QStringLiteral("cmdYes") << picked << 1 << picked
                                               << int(DatabaseAnswer::Choice::UseFile) << int(QDialog::Accepted);
    // Yes followed by an empty chooser answer ends the same way as No: a decline and Rejected.
    QTest::newRow("Yes then cancel gives no database")
        << QStringLiteral("cmdYes") << QString() << 1 << QString() << decline << int(QDialog::Rejected);
    // Fresh is accepted without asking for a file, so the path stays empty.
    QTest::newRow("Fresh asks for a fresh database, no file")
        << QStringLiteral("cmdFresh") << picked << 0 << QString() << int(DatabaseAnswer::Choice::MakeFresh)
        << int(QDialog::Accepted);
}

void TestDatabaseDialog::answers()
{
    QFETCH(QString, button);
    QFETCH(QString, chosen);
    QFETCH(int, chooserCalls);
    QFETCH(QString, expected);
    QFETCH(int, choice);
    QFETCH(int, result);
    ChooserLog log;
    DatabaseDialog dialog(m_env->programFolder());
    // The chooser is injected before the click, so Yes reaches the recorder and not a real file
    // dialog.
    dialog.setFileChooser(answering(chosen, log));
    // Shown without a modal loop, so the click runs synchronously and the dialog's state can be
    // read right after it.
    dialog.show();

    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(log.calls, chooserCalls);
    // Parent and start folder are checked only when the chooser ran; otherwise the log keeps its
    // defaults.
    if (chooserCalls > 0) {
        QCOMPARE(log.startFolder, m_env->programFolder());
        QCOMPARE(log.parent, &dialog);
    }
    // chosenPath and answer().path must agree for every row.
    QCOMPARE(dialog.chosenPath(), expected);
    QCOMPARE(int(dialog.answer().choice), choice);
    QCOMPARE(dialog.answer().path, expected);
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

void TestDatabaseDialog::fileDialogIsSetUp()
{
    // makeFileDialog is static, so the file dialog can be checked without the question dialog; the
    // unique_ptr owns it.
    const std::unique_ptr<QFileDialog> dialog = DatabaseDialog::makeFileDialog(nullptr, m_env->programFolder());

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Torlund Database"));
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("trb.tbz (trb.tbz)")});
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("trb.tbz (trb.tbz)"));
    // Both sides go through canonicalPath, so symbolic links or a trailing slash in the temporary
    // folder do not fail the comparison.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_env->programFolder()).canonicalPath());
    // fileDialogListsOnlyTrbTbz looks up the child "listView", which needs the dialog to be built
    // from Qt widgets and not to be the platform's native one.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

void TestDatabaseDialog::fileDialogListsOnlyTrbTbz()
{
    // Only one of the five files is named exactly trb.tbz. The others check that the filter
    // matches the whole name, not an extension, a prefix or a suffix.
    for (const char *name : {"trb.tbz", "other.tbz", "trb.tbz.bak", "atrb.tbz", "notes.txt"}) {
        QFile file(m_env->programFolder() + QLatin1Char('/') + QLatin1String(name));
        // Opening for writing creates the file empty.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const std::unique_ptr<QFileDialog> dialog = DatabaseDialog::makeFileDialog(nullptr, m_env->programFolder());
    dialog->show();
    // The file system model fills in asynchronously, which is why QTRY_COMPARE retries below.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    QVERIFY(view);
    // Collects the names of the rows under the view's root that are not hidden, sorted, so the
    // comparison does not depend on the model's order.
    auto listed = [view] {
        QStringList names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex index = view->model()->index(row, 0, root);
            // Rows the view hides do not count as listed.
            if (!view->isRowHidden(row))
                names << index.data().toString();
        }
        names.sort();
        return names;
    };
    QTRY_COMPARE(listed(), QStringList{QStringLiteral("trb.tbz")});
    // Rejected before the unique_ptr deletes it, so the dialog is closed first.
    dialog->reject();
}

void TestDatabaseDialog::promptShowsDialogModally_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");

    // Only Yes returns a path, the chooser's fixed answer; Fresh and No return none.
    QTest::newRow("Yes and a file") << QStringLiteral("cmdYes") << int(DatabaseAnswer::Choice::UseFile)
                                    << QStringLiteral("/srv/shared/trb.tbz");
    QTest::newRow("Fresh") << QStringLiteral("cmdFresh") << int(DatabaseAnswer::Choice::MakeFresh) << QString();
    QTest::newRow("No") << QStringLiteral("cmdNo") << int(DatabaseAnswer::Choice::Decline) << QString();
}

void TestDatabaseDialog::promptShowsDialogModally()
{
    QFETCH(QString, button);
    QFETCH(int, choice);
    QFETCH(QString, expected);
    ChooserLog log;
    // The prompt builds its own dialog, so the chooser is handed to the prompt, and the button is
    // pressed through clickWhenShown.
    DialogDatabasePrompt prompt(m_env->programFolder());
    prompt.setFileChooser(answering(QStringLiteral("/srv/shared/trb.tbz"), log));
    const QString problem = QStringLiteral("The database /srv/x10/trb.tbz was not found.");
    QString shown;

    // Armed before the blocking call; the timer then fires inside the dialog's modal loop.
    clickWhenShown(button, &shown);
    // The request carries the missing path and the problem text.
    const DatabaseAnswer answer = prompt.askAboutDatabase({QStringLiteral("/srv/x10/trb.tbz"), problem});

    QCOMPARE(int(answer.choice), choice);
    QCOMPARE(answer.path, expected);
    // The chooser runs only for Yes, and then with the program folder; for the other rows
    // startFolder keeps its empty default.
    QCOMPARE(log.startFolder, expected.isEmpty() ? QString() : m_env->programFolder());
    // The shown message starts with the problem, because setProblem puts the problem ahead of the
    // standard question.
    QVERIFY2(shown.startsWith(problem), qPrintable(shown));
}

QTEST_MAIN(TestDatabaseDialog)
#include "test_databasedialog.moc"
