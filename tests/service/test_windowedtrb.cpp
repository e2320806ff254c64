// TRB's window beside trb --service, ended by the system, and started where
// there is no display, as real processes.
#include "servicefixture.h"

class TestWindowedTrb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceBesideTheWindowEndsAtOnce();
    void macroHandedOverToTheService();
    void windowStartedBesideTheServiceAttachesToIt();
    void windowEndsAsExitDoesOnSignal_data();
    void windowEndsAsExitDoesOnSignal();
    void noDisplaySaysWhatWorks_data();
    void noDisplaySaysWhatWorks();
};

namespace {

QString settingsFile(const ServiceFixture &f)
{
    return f.env.configFolder() + QStringLiteral("/Torbrisk/Torbrisk.ini");
}

// TRB publishes its socket first thing; the database's place is the last
// setting it writes while it starts.
bool startedUp(const ServiceFixture &f)
{
    const QByteArray settings = contents(settingsFile(f));
    return settings.contains("Handle=") && settings.contains("[Database16]");
}

} // namespace

void TestWindowedTrb::serviceBesideTheWindowEndsAtOnce()
{
    ServiceFixture f;
    QProcess &window = f.start(QStringLiteral(TRB_BINARY));
    QTRY_VERIFY_WITH_TIMEOUT(startedUp(f), 15000);
    QProcess &service = f.service();
    QVERIFY(service.waitForFinished(5000));
    QCOMPARE(service.exitCode(), 1);
    QVERIFY(service.readAllStandardError().contains("TRB is already running for this user"));
    QVERIFY(f.out(service).isEmpty());
    QCOMPARE(window.state(), QProcess::Running);
}

// A trb started with a macro while the service runs gives it the macro, as
// it would give it to the window, and ends.
void TestWindowedTrb::macroHandedOverToTheService()
{
    ServiceFixture f;
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains("trb-service: started"), 10000);
    f.write(QStringLiteral("hall.cro"), "\"01110000000100000.25\"\r\n");
    QProcess &second = f.start(QStringLiteral(TRB_BINARY), {f.file(QStringLiteral("hall.cro"))});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains("0111000000010000"), 5000);
    QCOMPARE(service.state(), QProcess::Running);
}

void TestWindowedTrb::windowStartedBesideTheServiceAttachesToIt()
{
    ServiceFixture f;
    QProcess &service = f.service();
    QTRY_VERIFY_WITH_TIMEOUT(f.out(service).contains("trb-service: started on port sim"), 10000);

    QProcess &window = f.start(QStringLiteral(TRB_BINARY));
    QTest::qWait(1500);
    QCOMPARE(window.state(), QProcess::Running);
    // A script's command goes out from the service; the attached window's
    // Virtual FireCracker shows it, and so does the window's output.
    QProcess &send = f.start(QStringLiteral(TRB_BINARY), {QStringLiteral("--send"), QStringLiteral("a"),
                                                          QStringLiteral("3"), QStringLiteral("on")});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);
    // A 3 On.
    QTRY_COMPARE_WITH_TIMEOUT(f.out(service).count("0110000000001000"), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(f.out(window).count("0110000000001000"), 1, 5000);
    // Closing the window leaves the service running.
    window.terminate();
    QVERIFY(window.waitForFinished(10000));
    QCOMPARE(window.exitCode(), 0);
    QCOMPARE(service.state(), QProcess::Running);
    QVERIFY2(!f.out(service).contains("ended"), f.out(service).constData());
}

void TestWindowedTrb::windowEndsAsExitDoesOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("stopped by the system") << int(SIGTERM);
    QTest::newRow("session ended") << int(SIGHUP);
}

void TestWindowedTrb::windowEndsAsExitDoesOnSignal()
{
    QFETCH(int, signalNumber);
    ServiceFixture f;
    QProcess &window = f.start(QStringLiteral(TRB_BINARY));
    QTRY_VERIFY_WITH_TIMEOUT(startedUp(f), 15000);
    // The main window is up once the splash's time is over.
    QTest::qWait(3000);
    QVERIFY(!contents(settingsFile(f)).contains("CurrentVersion"));
    ::kill(pid_t(window.processId()), signalNumber);
    QVERIFY(window.waitForFinished(10000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
    // What only the Exit writes.
    QVERIFY(contents(settingsFile(f)).contains("CurrentVersion=" TORLUND_VERSION));
}

void TestWindowedTrb::noDisplaySaysWhatWorks_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("none named") << QString() << QByteArray("trb: there is no display to show TRB's windows on.\n");
    QTest::newRow("named but not there") << QStringLiteral(":99")
                                         << QByteArray("trb: the display :99 cannot be opened");
}

void TestWindowedTrb::noDisplaySaysWhatWorks()
{
    QFETCH(QString, display);
    QFETCH(QByteArray, firstLine);
    ServiceFixture f;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        f.environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        f.environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess &trb = f.start(QStringLiteral(TRB_BINARY));
    QVERIFY(trb.waitForFinished(10000));
    QCOMPARE(trb.exitStatus(), QProcess::NormalExit);
    QCOMPARE(trb.exitCode(), 1);
    const QByteArray error = trb.readAllStandardError();
    QVERIFY2(error.contains(firstLine), error.constData());
    QVERIFY2(error.contains("'trb --service'") && error.contains("'trb --send' or 'trb --play'"), error.constData());
    QVERIFY2(!error.contains("Reinstalling"), error.constData());
}

QTEST_GUILESS_MAIN(TestWindowedTrb)
#include "test_windowedtrb.moc"
