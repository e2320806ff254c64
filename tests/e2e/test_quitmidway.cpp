// Quitting TRB while it is busy: in a macro's pause, in a group's auto-off
// delay, in the quick routine's wait and in a loop-timer pass. TRB ends
// cleanly: no crash, nothing more sent, the port left in standby, and the
// settings written as the shut-down writes them.
#include "fixturefiles.h"
#include "groups/gui/delaydialog.h"
#include "groups/gui/quicksetupwindow.h"
#include "runningtrb.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "timers/gui/timerswindow.h"
#include "timers/timertable.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Lets QSignalSpy record the argument of commandDecoded.
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

QByteArray line(int unit, const char *pause)
{
    // The pause text is appended as given: empty for a group file's line.
    return "\"" + X10::commandDataBits(1, false, X10::Command::UnitOn, unit).toLatin1() + pause + "\"\r\n";
}

using Busy = std::function<void(RunningTrb &)>;

} // namespace

class TestQuitMidway : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quitWhileBusy_data();
    void quitWhileBusy();
};

void TestQuitMidway::quitWhileBusy_data()
{
    QTest::addColumn<Busy>("busy");
    // The number of decoded commands to wait for before quitting; the loop-timer row waits for 2.
    QTest::addColumn<int>("sentBeforeQuit");
    QTest::newRow("macro pause") << Busy([](RunningTrb &f) {
        writeFile(f.env.programFolder() + QStringLiteral("/long.cro"), line(1, "0005") + line(2, "0005") + line(3, "0005"));
        f.trb->playHandedOver(QFile::encodeName(f.env.programFolder() + QStringLiteral("/long.cro")));
    }) << 1;
    QTest::newRow("group auto-off delay") << Busy([](RunningTrb &f) {
        writeFile(f.env.programFolder() + QStringLiteral("/file0.grp"), line(4, ""));
        // Queued before the click, it runs inside the modal dialog's event loop once the click has
        // opened it; setText does not emit textEdited, so that signal is emitted by hand.
        QTimer::singleShot(0, f.trb.get(), [&f] {
            auto *dialog = qobject_cast<DelayDialog *>(QApplication::activeModalWidget());
            dialog->findChild<QLineEdit *>(QStringLiteral("txtSec"))->setText(QStringLiteral("30"));
            Q_EMIT dialog->findChild<QLineEdit *>(QStringLiteral("txtSec"))->textEdited(QStringLiteral("30"));
            dialog->findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
        });
        // The group buttons are clicked with the group section expanded.
        f.trb->mainWindow()->setGroupsExpanded(true);
        f.trb->mainWindow()->findChild<QPushButton *>(QStringLiteral("Command2(0)"))->click();
    }) << 1;
    QTest::newRow("quick routine") << Busy([](RunningTrb &f) {
        writeFile(f.env.programFolder() + QStringLiteral("/file5.grp"), line(5, ""));
        // Group 6, 30 seconds before Off, as the setup window stores it.
        f.trb->mainWindow()->menu().setupQuick->trigger();
        QuickSetupWindow *setup = f.trb->quickSetup();
        setup->findChild<QLineEdit *>(QStringLiteral("txtSec"))->setText(QStringLiteral("30"));
        setup->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
        setup->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        // Starts the quick routine as set up above, which then waits its 30 seconds.
        f.trb->mainWindow()->findChild<QPushButton *>(QStringLiteral("cmdPanic"))->click();
    }) << 1;
    QTest::newRow("loop-timer pass") << Busy([](RunningTrb &f) {
        writeFile(f.env.programFolder() + QStringLiteral("/loop.cro"), line(6, "0003") + line(7, "0003"));
        TimersWindow &timers = f.trb->timersWindow();
        timers.findChild<QCheckBox *>(QStringLiteral("Check4"))->click();
        QTest::keyClicks(timers.findChild<QLineEdit *>(QStringLiteral("Text1(6)")), QStringLiteral("loop.cro"));
        timers.findChild<QCheckBox *>(QStringLiteral("chkEnable(6)"))->click();
        // Gives the loop timer time to start its pass before the quitter can close the window.
        QTest::qWait(5000);
    }) << 2;
}

void TestQuitMidway::quitWhileBusy()
{
    QFETCH(Busy, busy);
    QFETCH(int, sentBeforeQuit);
    RunningTrb f;
    SimulatedFireCracker &device = f.trb->port().simulator();
    QSignalSpy decoded(&device, &SimulatedFireCracker::commandDecoded);
    int sentAtQuit = -1;
    // The user quits once the first command is out, from inside the busy wait.
    QTimer quitter;
    // Polls every 100 ms; sentAtQuit guards the close so the window is closed exactly once, when
    // the count first reaches sentBeforeQuit.
    connect(&quitter, &QTimer::timeout, this, [&] {
        if (decoded.count() >= sentBeforeQuit && sentAtQuit < 0) {
            sentAtQuit = int(decoded.count());
            f.trb->mainWindow()->close();
        }
    });
    quitter.start(100);
    busy(f);
    // Up to 20 seconds for the busy step to send its first commands and the quit to happen.
    QTRY_VERIFY_WITH_TIMEOUT(sentAtQuit >= 0, 20000);
    QTest::qWait(500);
    // 500 ms after quitting the count is unchanged: nothing went out after the quit.
    QCOMPARE(int(decoded.count()), sentAtQuit);
    // RTS and DTR both high: the port is left in standby.
    QVERIFY(device.rts() && device.dtr());
    // MainLeft is present only if the shut-down wrote the window settings.
    QVERIFY(!f.trb->settings().read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), {}).isEmpty());
    // The settings row was written to the database as the shut-down writes it, with house code
    // "0".
    QCOMPARE(TrbDatabase(f.env.programFolder() + QStringLiteral("/trb.tbz")).loadSettingsRow()->housCode,
             QStringLiteral("0"));
}

QTEST_MAIN(TestQuitMidway)
#include "test_quitmidway.moc"
