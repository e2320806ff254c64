// A macro that stops at a bad line, played from TRB's run-macro window and
// from its command line: the user is told once, with the file and the line,
// and nothing after that line is sent.
#include "macros/gui/runmacrowindow.h"
#include "platform/programfolder.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "shell/mainwindow.h"
#include "store/databaselocator.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "trbapplication.h"
#include "x10/simulatedfirecracker.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Answers every database question without asking anyone: each call returns a default-constructed
// QString, so no dialog waits on a user during the test.
class NoPrompt final : public DatabasePrompt
{
public:
    QString askForDatabase() override { return {}; }
};

} // namespace

class TestPlayFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowPlayersSayWhereAMacroStopped_data();
    void windowPlayersSayWhereAMacroStopped();
};

// Two rows run the same check: once with the macro picked in the run-macro window after start-up,
// once with its path handed to TRB as its macro argument.
void TestPlayFailures::windowPlayersSayWhereAMacroStopped_data()
{
    QTest::addColumn<bool>("fromCommandLine");
    QTest::newRow("run-macro window") << false;
    QTest::newRow("command line") << true;
}

void TestPlayFailures::windowPlayersSayWhereAMacroStopped()
{
    QFETCH(bool, fromCommandLine);
    TestEnvironment env;
    QVERIFY(TrbFolder::seed(env.programFolder(), QStringLiteral("sim")));
    const QString path = env.programFolder() + QStringLiteral("/bad.cro");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three macro lines, and the test expects the play to stop at the second. So exactly one line
    // is decoded, and the third must never reach the port.
    file.write("\"011000000000000000.1\"\r\n\"0110000x000000000.1\"\r\n\"011000000010000000.1\"\r\n");
    file.close();

    RecordingMessages messages;
    NoPrompt prompt;
    RecordingSoundPlayer player;
    TrbApplication::Environment environment{env.programFolder(), messages, prompt, player};
    // QFile::encodeName gives the path as local file-system bytes, the form this argument is
    // stored in.
    if (fromCommandLine)
        environment.macroArgument = QFile::encodeName(path);
    TrbApplication trb(environment);
    QSignalSpy started(&trb, &TrbApplication::started);
    std::unique_ptr<QSignalSpy> decoded;
    trb.start();
    QVERIFY(started.wait(10000));

    if (!fromCommandLine) {
        // The spy is attached only after start-up, so it counts just the commands decoded from
        // this play. On the command-line row the macro may already play during start-up, so no spy
        // is made there and decoded stays null.
        decoded = std::make_unique<QSignalSpy>(&trb.port().simulator(), &SimulatedFireCracker::commandDecoded);
        trb.mainWindow()->findChild<QPushButton *>(QStringLiteral("cmdMacro"))->click();
        QListWidget *list = trb.runMacroWindow()->fileList();
        list->setCurrentItem(list->findItems(QStringLiteral("bad.cro"), Qt::MatchExactly).value(0));
        // Return on the selected entry plays it.
        QTest::keyClick(list, Qt::Key_Return);
    }
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts().size(), 1, 10000);
    QVERIFY2(messages.texts().first().contains(path + QStringLiteral(" stopped at line 2")),
             qPrintable(messages.texts().first()));
    // The pause leaves time for a second report to show before the message count is checked again.
    QTest::qWait(300);
    QCOMPARE(messages.texts().size(), 1);
    if (!fromCommandLine)
        QCOMPARE(decoded->count(), 1);
}

QTEST_MAIN(TestPlayFailures)
#include "test_playfailures.moc"
