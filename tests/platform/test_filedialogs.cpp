// The file dialogs of the prompts interface as a user meets them: a name
// typed and Enter gives the path, Escape gives nothing.
#include "platform/gui/usermessages.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Both dialogs in answers() use this look. The save rows expect a typed "example" to come back as
// "example.cro", and both the open and the save rows expect its second value as the window title.
const FileDialogLook kMacroLook{QStringLiteral("dlgSave"), QStringLiteral("Save Macro As"), {QStringLiteral("*.cro")},
                                QStringLiteral("cro")};

// Types into the dialog that shows next and presses the key, as a user would.
void answerNextDialog(QObject *context, const QString &typed, Qt::Key key, QString *title)
{
    // The timer fires 50 ms later from inside the event loop that the modal dialog runs. Passing
    // context ties the timer to that object's lifetime. If no file dialog is the active modal
    // widget at that moment, nothing is typed and title stays empty, so the title comparison
    // fails.
    QTimer::singleShot(50, context, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        // The name field is looked up by its object name, so the dialog must be one that has a
        // child line edit with that name.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(typed);
        // Return accepts the dialog with the typed name, and Escape rejects it.
        QTest::keyClick(name, key);
    });
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestFileDialogs::answers_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("save gets the suffix") << true << "example" << int(Qt::Key_Return) << "example.cro";
    QTest::newRow("save keeps a typed suffix") << true << "evening.cro" << int(Qt::Key_Return) << "evening.cro";
    QTest::newRow("save cancelled") << true << "example" << int(Qt::Key_Escape) << "";
    // kept.cro is created by answers() before the dialog opens, so the open dialog accepts a name
    // that exists.
    QTest::newRow("open an existing file") << false << "kept.cro" << int(Qt::Key_Return) << "kept.cro";
    QTest::newRow("open cancelled") << false << "kept.cro" << int(Qt::Key_Escape) << "";
}

void TestFileDialogs::answers()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, expected);

    // Each row gets a fresh environment, so the kept file and the chosen paths never carry over
    // between rows.
    TestEnvironment env;
    QFile kept(QDir(env.root()).filePath(QStringLiteral("kept.cro")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();

    MessageBoxes messages;
    QString title;
    // The answer must be scheduled before the choose call below, because that call blocks in the
    // dialog until the timer closes it.
    answerNextDialog(this, typed, Qt::Key(key), &title);
    const QString chosen = save ? messages.chooseFileToSave(nullptr, kMacroLook, env.root(), QString())
                                : messages.chooseFileToOpen(nullptr, kMacroLook, env.root());
    QCOMPARE(title, QStringLiteral("Save Macro As"));
    // An empty expected name maps to a null QString, which is what a cancelled dialog returns.
    // Otherwise the expected value is the name joined onto the root folder.
    QCOMPARE(chosen, expected.isEmpty() ? QString() : QDir(env.root()).filePath(expected));
}

QTEST_MAIN(TestFileDialogs)
#include "test_filedialogs.moc"
