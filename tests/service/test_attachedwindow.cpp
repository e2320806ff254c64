// TRB's window attached to a real trb-service: what the window sends goes out
// from the service's process, the service runs the timers the window edits,
// and the service's end is told once and offered to be taken over.
#include "servicefixture.h"

#include "control/servicelink.h"
#include "groups/groupsender.h"
#include "macros/sendcommand.h"
#include "panel/mainpreferences.h"
#include "platform/inisettingsstore.h"
#include "platform/singleinstance.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "shell/devicemonitorwindow.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/timerlog.h"
#include "trbapplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

QByteArray bits(const char *words)
{
    return SendCommand::dataBits(QString::fromLatin1(words).split(u' '), nullptr).value().toLatin1();
}

const QByteArray kAOneOn = bits("a 1 on");
const QByteArray kATwoOn = bits("a 2 on");
const QByteArray kAThreeOn = bits("a 3 on");

template<typename Widget = QPushButton>
Widget *control(const QWidget *window, const QString &name)
{
    auto *widget = window->findChild<Widget *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

class NoPrompt final : public DatabasePrompt
{
public:
    QString askForDatabase() override { return {}; }
};

// The service started first, then TRB's window in this process attached to
// it as trb attaches when it finds the service running.
struct AttachedWindow
{
    explicit AttachedWindow(ServiceFixture &f)
        : fixture(f)
        , service(f.service())
    {
        if (!QTest::qWaitFor([&] { return f.out(service).contains("trb-service: started on port"); }, 10000))
            qFatal("the service did not start: %s", service.readAllStandardError().constData());
        if (instances.listen() != InstanceServer::ListenResult::OtherInstanceRunning)
            qFatal("the service does not own TRB's socket");
        QString error;
        link = ServiceLink::attach(instances.runningInstanceName(), &error);
        if (!link)
            qFatal("cannot attach: %s", qPrintable(error));
        trb = std::make_unique<TrbApplication>(TrbApplication::Environment{
            f.env.programFolder(), messages, prompt, player, {}, {}, nullptr, &instances, link.get()});
        QSignalSpy started(trb.get(), &TrbApplication::started);
        trb->start();
        if (!started.wait(10000))
            qFatal("TRB's window did not start");
    }

    void press(const QString &name) const
    {
        QTest::mouseClick(control<QToolButton>(trb->mainWindow(), name), Qt::LeftButton);
    }
    QByteArray serviceOut() const { return fixture.out(service); }

    ServiceFixture &fixture;
    QProcess &service;
    IniSettingsStore settings;
    InstanceServer instances{settings};
    RecordingMessages messages;
    NoPrompt prompt;
    RecordingSoundPlayer player;
    std::unique_ptr<ServiceLink> link;
    std::unique_ptr<TrbApplication> trb;
};

} // namespace

class TestAttachedWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unitsAndGroupsGoOutFromTheService();
    void timerSavedInTheWindowFiresInTheService();
    void serviceEndIsToldOnceAndOfferedToBeTakenOver_data();
    void serviceEndIsToldOnceAndOfferedToBeTakenOver();
};

void TestAttachedWindow::unitsAndGroupsGoOutFromTheService()
{
    ServiceFixture f;
    QVERIFY(Groups::write(f.env.programFolder(), 1, {QString::fromLatin1(kAOneOn), QString::fromLatin1(kATwoOn)}));
    AttachedWindow w(f);
    MainWindow *main = w.trb->mainWindow();
    // Shown as attached; the port is the service's, never opened here.
    QVERIFY(w.trb->port().relayed());
    QVERIFY(!w.trb->port().simulated());
    QVERIFY(!control<QLabel>(main, QStringLiteral("lblService"))->isHidden());
    QVERIFY(main->windowTitle().contains(QStringLiteral("service")));
    QVERIFY(!w.trb->scheduler());

    w.press(QStringLiteral("cmdOn(2)"));
    QTRY_COMPARE_WITH_TIMEOUT(w.serviceOut().count(kAThreeOn), 1, 5000);
    // The Virtual FireCracker shows what the service's device received.
    QVERIFY(w.trb->monitor() && w.trb->monitor()->isVisible());
    QTRY_VERIFY(w.trb->port().simulator().isOn(1, 3));

    control<QToolButton>(main, QStringLiteral("cmdGrpOn(1)"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.serviceOut().count(kAOneOn), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w.serviceOut().count(kATwoOn), 1, 5000);
    QTRY_VERIFY(w.trb->port().simulator().isOn(1, 2));
    // Each once, and the service runs on when the window ends.
    QTest::qWait(500);
    QCOMPARE(w.serviceOut().count(kAThreeOn), 1);
    QVERIFY(w.messages.texts().isEmpty());
    w.trb->end();
    QTest::qWait(300);
    QCOMPARE(w.service.state(), QProcess::Running);
}

void TestAttachedWindow::timerSavedInTheWindowFiresInTheService()
{
    ServiceFixture f;
    f.write(QStringLiteral("morning.cro"), "\"" + kAOneOn + "0.25\"\r\n");
    f.environment.insert(QStringLiteral("TORLUND_CLOCK_START"), QStringLiteral("2026-12-14T08:00:00"));
    AttachedWindow w(f);

    w.trb->mainWindow()->menu().setupTimer->trigger();
    TimersWindow &timers = w.trb->timersWindow();
    control<QCheckBox>(&timers, QStringLiteral("Check4"))->click();
    QTest::keyClicks(control<QLineEdit>(&timers, QStringLiteral("Text1(0)")), QStringLiteral("morning.cro"));
    QTest::keyClicks(control<QLineEdit>(&timers, QStringLiteral("Text2(0)")), QStringLiteral("8:00:08 AM"));
    control<QCheckBox>(&timers, QStringLiteral("chkEnable(0)"))->click();
    // The master switch is the service's.
    if (!w.trb->preferences().timersOn())
        control(w.trb->mainWindow(), QStringLiteral("Check1"))->click();
    QTRY_VERIFY(w.trb->timerLog().text().contains(QStringLiteral("Master Timer Enabled")));
    control(&timers, QStringLiteral("Command3"))->click();
    // The service read the files again; its status pane shows the new timer.
    QTRY_VERIFY_WITH_TIMEOUT(w.trb->timerLog().pane(0).text.contains(QStringLiteral("morning.cro")), 5000);

    QTRY_VERIFY_WITH_TIMEOUT(w.serviceOut().contains(kAOneOn), 15000);
    // The service's log entries reach the window as they happen.
    QTRY_VERIFY_WITH_TIMEOUT(w.trb->timerLog().text().count(QStringLiteral("morning.cro")) >= 1, 5000);
    QTest::qWait(1500);
    QCOMPARE(w.serviceOut().count(kAOneOn), 1);
    QVERIFY2(w.messages.texts().isEmpty(), qPrintable(w.messages.texts().join(u'\n')));
}

void TestAttachedWindow::serviceEndIsToldOnceAndOfferedToBeTakenOver_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("stopped by the system") << false;
    QTest::newRow("killed, then a command") << true;
}

void TestAttachedWindow::serviceEndIsToldOnceAndOfferedToBeTakenOver()
{
    QFETCH(bool, killed);
    ServiceFixture f;
    AttachedWindow w(f);
    QSignalSpy takeOver(w.trb.get(), &TrbApplication::takeOverRequested);
    w.messages.queueAnswer(QMessageBox::No);
    if (killed) {
        w.service.kill();
        QVERIFY(w.service.waitForFinished(5000));
        w.press(QStringLiteral("cmdOn(2)"));
    } else {
        w.service.terminate();
        QVERIFY(w.service.waitForFinished(5000));
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.messages.titles().count(QStringLiteral("TRB's service ended")), 1, 5000);
    const QString told = w.messages.texts().last();
    QCOMPARE(told.contains(QStringLiteral("not sent")), killed);
    // No longer shown as attached; the port shows as failed, saying why.
    QVERIFY(control<QLabel>(w.trb->mainWindow(), QStringLiteral("lblService"))->isHidden());
    QVERIFY(!control<QLabel>(w.trb->mainWindow(), QStringLiteral("lblPortState"))->isHidden());
    // Nothing more goes anywhere, and nothing is told twice.
    w.press(QStringLiteral("cmdOn(0)"));
    QTest::qWait(300);
    QCOMPARE(w.messages.titles().count(QStringLiteral("TRB's service ended")), 1);
    QVERIFY(!w.trb->port().isOpen());
    QCOMPARE(takeOver.count(), 0);
    // The port's setup is where the user takes it over after all.
    w.messages.queueAnswer(QMessageBox::Yes);
    w.trb->mainWindow()->menu().port->trigger();
    QCOMPARE(takeOver.count(), 1);
    QVERIFY(!w.messages.texts().last().contains(QStringLiteral("not sent")));
}

QTEST_MAIN(TestAttachedWindow)
#include "test_attachedwindow.moc"
