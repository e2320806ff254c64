/*
 * Tests SplashWindow as both the startup window and the about box, through a Splash helper. The
 * helper builds the window in a fresh program folder with an in-memory settings store, a message
 * recorder, and an opener that only records URLs. Table-driven cases check each label's text and
 * tip; other cases check the size in twips, the frameless tool flags, centring and fonts. The 400
 * ms single-shot timer tmr1 must hide the window and emit startupClosed exactly once, and a click
 * or key hides the window early without cutting startup short. showAsAbout() keeps the window up
 * until it is clicked, and the picture and web labels open their targets or report a missing
 * agreement file.
 */
#include "memorysettingsstore.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/programfolder.h"
#include "recordingmessages.h"
#include "shell/splashwindow.h"
#include "store/trbfolder.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// A splash in a fresh program folder whose shell opener only records.
struct Splash
{
    // Creates only an empty program folder; tests that need seeded files remove it and seed it
    // again.
    Splash() { QDir().mkpath(env.programFolder()); }

    SplashWindow &make()
    {
        // Replaces any earlier window; make() must run before showAndWait(), which dereferences
        // window.
        window = std::make_unique<SplashWindow>(settings, env.programFolder(), messages);
        // The opener records each URL instead of opening it and always reports success.
        window->setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // The spy is attached as soon as the window exists, so a startupClosed emitted before
        // show() is also counted.
        closed = std::make_unique<QSignalSpy>(window.get(), &SplashWindow::startupClosed);
        return *window;
    }

    bool showAndWait()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Declared first, so it is built before the constructor body uses it and destroyed after the
    // window and the spy.
    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingMessages messages;
    QList<QUrl> opened;
    std::unique_ptr<SplashWindow> window;
    std::unique_ptr<QSignalSpy> closed;
};

} // namespace

class TestSplashWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labels_data();
    void labels();
    void windowShape();
    void startupTimerClosesAndAnnounces();
    void clickOrKeyHidesWhileStartupGoesOn_data();
    void clickOrKeyHidesWhileStartupGoesOn();
    void aboutBoxStaysUntilClicked();
    void linksOpenTheirTargets_data();
    void linksOpenTheirTargets();
    void missingAgreementIsReported();
};

void TestSplashWindow::labels_data()
{
    // Each row gives a QLabel's object name, its text, and the tip it must carry while tooltips
    // are on.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");

    const QString close = QStringLiteral("Click to close");
    QTest::newRow("product name") << QStringLiteral("lblProductName") << QStringLiteral("Torlund ") << close;
    QTest::newRow("platform") << QStringLiteral("lblPlatform") << QStringLiteral("For Linux") << close;
    QTest::newRow("version from the build")
        << QStringLiteral("lblVersion") << QStringLiteral("Version " TORLUND_VERSION) << close;
    QTest::newRow("company") << QStringLiteral("lblCompany") << QStringLiteral("The Torlund developers") << close;
    QTest::newRow("file description") << QStringLiteral("lblFileDescription")
                                      << QStringLiteral("Control for the X10 FireCracker (CM17A)") << close;
    QTest::newRow("legal notice") << QStringLiteral("lblCopyright")
                                  << QStringLiteral("Copyright (c) 2026 the Torlund developers") << close;
    // Label3 has no text and covers the whole window (see windowShape), so it receives clicks that
    // land between the other labels.
    QTest::newRow("transparent cover") << QStringLiteral("Label3") << QString() << close;
    QTest::newRow("web link names its page")
        << QStringLiteral("lblWeb") << QStringLiteral("Click for Web Site") << QStringLiteral("https://torlund.example.org/");
    QTest::newRow("picture") << QStringLiteral("Image1") << QString()
                             << QStringLiteral("Click here to view the User License Agreement.");
}

void TestSplashWindow::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    Splash splash;
    SplashWindow &window = splash.make();

    auto *label = window.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // Both the registered tip and the live toolTip must match; apply() with false must then blank
    // the live tip.
    QCOMPARE(Tooltips::tipOf(label), tip);
    QCOMPARE(label->toolTip(), tip);
    Tooltips::apply(&window, false);
    QCOMPARE(label->toolTip(), QString());
}

void TestSplashWindow::windowShape()
{
    Splash splash;
    SplashWindow &window = splash.make();
    QVERIFY(splash.showAndWait());

    QCOMPARE(window.objectName(), QStringLiteral("frmSplash"));
    QCOMPARE(window.windowTitle(), QStringLiteral("     "));
    // Sizes are in twips, converted with the window's own DPI: at 96 dpi, 5685 twips is
    // 5685*96/1440 = 379 px and 3240 twips is 216 px.
    const QSize size(Twips::toPixels(5685, window.logicalDpiX()), Twips::toPixels(3240, window.logicalDpiY()));
    QCOMPARE(window.size(), size);
    // Equal minimum and maximum sizes make the size fixed.
    QCOMPARE(window.minimumSize(), size);
    QCOMPARE(window.maximumSize(), size);
    QCOMPARE(window.windowType(), Qt::Tool);
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // The window must be centred on the available screen area to within one pixel, which allows
    // for rounding when a size is odd.
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label3"))->geometry(), window.rect());

    const QFont title = window.findChild<QLabel *>(QStringLiteral("lblProductName"))->font();
    const QFont plain = window.findChild<QLabel *>(QStringLiteral("lblPlatform"))->font();
    QVERIFY(title.bold());
    // The title font must be bold and more than one and a half times the plain label's size.
    QVERIFY(title.pointSizeF() > 1.5 * plain.pointSizeF());
}

void TestSplashWindow::startupTimerClosesAndAnnounces()
{
    // The spy is in place before the splash exists, so any lastWindowClosed the splash triggers is
    // caught.
    QSignalSpy lastWindow(qApp, &QGuiApplication::lastWindowClosed);
    QElapsedTimer clock;
    clock.start();
    Splash splash;
    SplashWindow &window = splash.make();
    QVERIFY(splash.showAndWait());

    auto *timer = window.findChild<QTimer *>(QStringLiteral("tmr1"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 400);
    QVERIFY(timer->isSingleShot());
    QVERIFY(timer->isActive());
    QCOMPARE(splash.closed->count(), 0);

    QVERIFY(splash.closed->wait(3000));
    // The clock starts before the window is built, and the check allows 100 ms below the 400 ms
    // interval for timer jitter.
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!window.isVisible());
    // Waiting past another interval shows that the signal is not emitted a second time.
    QTest::qWait(500);
    QCOMPARE(splash.closed->count(), 1);
    QVERIFY2(lastWindow.isEmpty(), "closing the splash must not end a program whose main window is in the tray");
}

void TestSplashWindow::clickOrKeyHidesWhileStartupGoesOn_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("click between the labels") << QStringLiteral("Label3");
    QTest::newRow("click on the product name") << QStringLiteral("lblProductName");
    QTest::newRow("click on the version") << QStringLiteral("lblVersion");
    QTest::newRow("click on the legal notice") << QStringLiteral("lblCopyright");
    QTest::newRow("click on the window's border") << QStringLiteral("frmSplash");
    QTest::newRow("any key") << QString();
}

void TestSplashWindow::clickOrKeyHidesWhileStartupGoesOn()
{
    QFETCH(QString, target);
    Splash splash;
    SplashWindow &window = splash.make();
    QVERIFY(splash.showAndWait());

    if (target.isEmpty()) {
        QTest::keyClick(&window, Qt::Key_A);
    } else {
        // frmSplash is the window itself; every other name is a child widget.
        QWidget *widget = target == window.objectName() ? &window : window.findChild<QWidget *>(target);
        QVERIFY(widget);
        // The window is clicked at (1,1), near its edge, because Label3 covers its centre; a null
        // point clicks the centre of a child.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget == &window ? QPoint(1, 1) : QPoint());
    }

    QVERIFY(!window.isVisible());
    // Hiding does not emit startupClosed; the timer keeps running and emits it later.
    QCOMPARE(splash.closed->count(), 0);
    QVERIFY2(splash.closed->wait(3000), "the main window still loads after the splash was clicked away");
    // Clicking a label with no link opens nothing.
    QVERIFY(splash.opened.isEmpty());
}

void TestSplashWindow::aboutBoxStaysUntilClicked()
{
    Splash splash;
    SplashWindow &window = splash.make();
    // The window is never shown here, yet the startup timer still fires; waiting for it makes the
    // about box a separate, later showing.
    QVERIFY(splash.closed->wait(3000));

    window.showAsAbout();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // showAsAbout() leaves tmr1 stopped, so after 600 ms, well past 400, the window is still up
    // and startupClosed is still counted once.
    QVERIFY(!window.findChild<QTimer *>(QStringLiteral("tmr1"))->isActive());
    QTest::qWait(600);
    QVERIFY(window.isVisible());
    QCOMPARE(splash.closed->count(), 1);

    // Any click hides the about box without another startupClosed.
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("lblCompany")), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(splash.closed->count(), 1);
}

void TestSplashWindow::linksOpenTheirTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("webSite");
    QTest::addColumn<QString>("expected");

    // An empty webSite leaves the setting unwritten; the <folder> marker in expected is replaced
    // with the program folder at run time.
    QTest::newRow("web link, no setting: the project's page")
        << QStringLiteral("lblWeb") << QString() << QStringLiteral("https://torlund.example.org/");
    QTest::newRow("web link follows the setting")
        << QStringLiteral("lblWeb") << QStringLiteral("https://mirror.example.net/torlund/")
        << QStringLiteral("https://mirror.example.net/torlund/");
    QTest::newRow("picture opens the seeded agreement")
        << QStringLiteral("Image1") << QString() << QStringLiteral("<folder>/agree.txt");
}

void TestSplashWindow::linksOpenTheirTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, webSite);
    QFETCH(QString, expected);
    Splash splash;
    // The constructor made an empty folder, which is deleted so that TrbFolder::seed starts from
    // nothing and writes agree.txt.
    QVERIFY(QDir(splash.env.programFolder()).removeRecursively());
    QVERIFY(TrbFolder::seed(splash.env.programFolder()));
    if (!webSite.isEmpty())
        SettingKeys::WebSite.write(splash.settings, webSite);
    SplashWindow &window = splash.make();
    QVERIFY(splash.showAndWait());

    QTest::mouseClick(window.findChild<QWidget *>(target), Qt::LeftButton);

    // For the picture row, expected becomes a file URL for programFolder/agree.txt.
    const QUrl url = expected.startsWith(QLatin1String("<folder>"))
        ? QUrl::fromLocalFile(expected.replace(QLatin1String("<folder>"), splash.env.programFolder()))
        : QUrl(expected);
    // Exactly one URL must be opened: the expected one.
    QCOMPARE(splash.opened, QList<QUrl>{url});
    QVERIFY2(window.isVisible(), "opening a target does not close the splash");
    QCOMPARE(splash.messages.texts(), QStringList());
    QFile agreement(splash.env.programFolder() + QStringLiteral("/agree.txt"));
    QVERIFY(agreement.open(QIODevice::ReadOnly));
    // The seeded agreement must carry the same legal notice that lblCopyright shows.
    QVERIFY(agreement.readAll().contains("Copyright (c) 2026 the Torlund developers"));
}

void TestSplashWindow::missingAgreementIsReported()
{
    Splash splash;
    SplashWindow &window = splash.make();
    QVERIFY(splash.showAndWait());
    // Here the folder was never seeded, so agree.txt is absent.
    QVERIFY(!QFile::exists(window.agreementPath()));

    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("Image1")), Qt::LeftButton);

    QVERIFY(splash.opened.isEmpty());
    // Exactly one message, naming agree.txt; nothing is opened and the window stays visible.
    QCOMPARE(splash.messages.texts().size(), 1);
    QVERIFY(splash.messages.texts().constFirst().contains(QLatin1String("agree.txt")));
    QVERIFY(window.isVisible());
}


QTEST_MAIN(TestSplashWindow)
#include "test_splashwindow.moc"
