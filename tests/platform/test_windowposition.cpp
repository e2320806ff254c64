/*
 * Checks that WindowPosition::restore puts a window with stored twips positions where it can be
 * reached on the primary screen's free area. Each row gives a stored position in pixels from that
 * area's top-left; the test writes it as twips in an in-memory store and restores it. The position
 * is compared before the window is shown, and the shown frame must then overlap the area. The
 * second test leaves the store empty, so restore can only pull a lost window back.
 */
#include "memorysettingsstore.h"
#include "platform/gui/twips.h"
#include "platform/gui/windowposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// The clamped rows are computed from this size: with a free area 1920 pixels wide, a window far to
// the right lands at x 1920 − 200 = 1720.
const QSize kWindow(200, 150);

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// Any window's pair of keys will do; these are the main window's.
constexpr SettingKey kLeft{"Settings", "MainLeft", "500"};
constexpr SettingKey kTop{"Settings", "MainTop", "500"};

class TestWindowPosition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoredWindowIsOnScreen_data();
    void restoredWindowIsOnScreen();
    void unstoredWindowStaysWhereItWasPut_data();
    void unstoredWindowStaysWhereItWasPut();
};

void TestWindowPosition::restoredWindowIsOnScreen_data()
{
    // Stored positions in pixels from the free area's top-left; the expected
    // place likewise.
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("expected");
    const QRect free = freeArea();
    const int right = free.width() - kWindow.width();
    const int bottom = free.height() - kWindow.height();
    QTest::newRow("normal position kept exactly") << QPoint(100, 80) << QPoint(100, 80);
    QTest::newRow("top-left corner kept") << QPoint(0, 0) << QPoint(0, 0);
    // x is the area's width minus 100, so half the window hangs off, yet the row expects it
    // unmoved.
    QTest::newRow("half off the right edge, title bar grabbable, kept")
        << QPoint(free.width() - kWindow.width() / 2, 40) << QPoint(free.width() - kWindow.width() / 2, 40);
    QTest::newRow("body below the bottom, title bar in view, kept")
        << QPoint(50, free.height() - 40) << QPoint(50, free.height() - 40);
    QTest::newRow("far right comes in at the right edge") << QPoint(60000, 100) << QPoint(right, 100);
    QTest::newRow("far left comes in at the left edge") << QPoint(-60000, 100) << QPoint(0, 100);
    QTest::newRow("far above comes in at the top") << QPoint(100, -60000) << QPoint(100, 0);
    QTest::newRow("far below and left comes into the corner") << QPoint(-5000, 60000) << QPoint(0, bottom);
    QTest::newRow("title bar just above the top edge") << QPoint(100, -60) << QPoint(100, 0);
    // x is −180, which leaves 20 pixels in view, and the row still expects it pulled to 0.
    QTest::newRow("mostly off the left edge") << QPoint(-kWindow.width() + 20, 100) << QPoint(0, 100);
}

void TestWindowPosition::restoredWindowIsOnScreen()
{
    QFETCH(QPoint, stored);
    QFETCH(QPoint, expected);
    QWidget window;
    window.resize(kWindow);
    const double dpi = window.logicalDpiX();
    const QPoint origin = freeArea().topLeft();
    MemorySettingsStore settings;
    // The twips come from the window's own logical DPI, and the row expects the exact pixel back,
    // so the round trip must not lose a pixel.
    kLeft.write(settings, QString::number(Twips::fromPixels(origin.x() + stored.x(), dpi)));
    kTop.write(settings, QString::number(Twips::fromPixels(origin.y() + stored.y(), dpi)));

    WindowPosition::restore(&window, settings, kLeft, kTop);
    QCOMPARE(window.pos(), origin + expected);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(freeArea().intersects(window.frameGeometry()));
}

void TestWindowPosition::unstoredWindowStaysWhereItWasPut_data()
{
    // Where the window was put, in pixels from the free area's top-left.
    QTest::addColumn<QPoint>("put");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("in view: kept") << QPoint(30, 20) << QPoint(30, 20);
    QTest::newRow("lost above: comes in at the top") << QPoint(30, -40000) << QPoint(30, 0);
}

void TestWindowPosition::unstoredWindowStaysWhereItWasPut()
{
    // As a window reopened after the stored positions were forgotten.
    QFETCH(QPoint, put);
    QFETCH(QPoint, expected);
    QWidget window;
    window.resize(kWindow);
    window.move(freeArea().topLeft() + put);
    // An empty store, so restore finds neither key and an in-view window must stay where move put
    // it.
    MemorySettingsStore settings;
    WindowPosition::restore(&window, settings, kLeft, kTop);
    QCOMPARE(window.pos(), freeArea().topLeft() + expected);
}

QTEST_MAIN(TestWindowPosition)
#include "test_windowposition.moc"
