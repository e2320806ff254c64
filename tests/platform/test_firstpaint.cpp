/*
 * Checks afterFirstPaint(widget, context, callback, fallback ms) as its callers see it. The
 * callback waits until the widget is shown and painted, and runs exactly once even if later
 * repaints happen or the fallback timer expires. If the widget is never shown, the fallback delay
 * alone starts it. Destroying the context object before either event means the callback never
 * runs.
 */
#include "platform/gui/firstpaint.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

class TestFirstPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOnceAfterThePaint();
    void fallbackRunsWhatNoPaintStarts();
    void nothingRunsForAContextThatIsGone();
};

void TestFirstPaint::runsOnceAfterThePaint()
{
    QWidget window;
    QObject context;
    int runs = 0;
    bool paintedBefore = false;
    afterFirstPaint(&window, &context, [&] {
        ++runs;
        // Recording visibility at the moment of the call proves the callback ran only after
        // show().
        paintedBefore = window.isVisible();
    }, 2000);
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
    window.show();
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintedBefore);
    // Neither later paints nor the fallback run it again.
    window.repaint();
    // 2100 ms outlasts the 2000 ms fallback passed above, so a second run started by the timer
    // would be counted.
    QTest::qWait(2100);
    QCOMPARE(runs, 1);
}

void TestFirstPaint::fallbackRunsWhatNoPaintStarts()
{
    QWidget hidden;
    QObject context;
    int runs = 0;
    afterFirstPaint(&hidden, &context, [&] { ++runs; }, 50);
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 2000);
    QTest::qWait(100);
    QCOMPARE(runs, 1);
}

void TestFirstPaint::nothingRunsForAContextThatIsGone()
{
    QWidget window;
    auto context = std::make_unique<QObject>();
    int runs = 0;
    afterFirstPaint(&window, context.get(), [&] { ++runs; }, 50);
    // The context is gone before both the show and the 50 ms fallback, so neither path may run the
    // callback.
    context.reset();
    window.show();
    QTest::qWait(200);
    QCOMPARE(runs, 0);
}

QTEST_MAIN(TestFirstPaint)
#include "test_firstpaint.moc"
