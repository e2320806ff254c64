/*
 * Checks the two text forms of a count of seconds: runtimeText, used for the report's total
 * runtime, and totalText, used for a row's running total. The tables feed in doubles that are not
 * exact in binary, such as 0.1 + 0.2 or 600 summed tenths. These pin that both functions show the
 * value as listed, without its floating-point remainder.
 */
#include "editor/runtimetext.h"

#include <QTest>

namespace {

// The running total of equal pauses, summed one by one as the editor sums them.
double summed(int count, double pause)
{
    // Adding one pause at a time builds up rounding error, so the result can differ slightly from
    // count * pause.
    double total = 0;
    for (int i = 0; i < count; ++i)
        total += pause;
    return total;
}

} // namespace

class TestRuntimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runtime_data();
    void runtime();
    void total_data();
    void total();
};

void TestRuntimeText::runtime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    // Under a minute the seconds print as listed, followed by sec. From 60 upward the form is
    // minutes plus two-decimal seconds padded to two digits, and from 3600 hours are added in
    // front.
    QTest::newRow("45.5") << 45.5 << "45.5 sec.";
    QTest::newRow("59.5 has no negative seconds") << 59.5 << "59.5 sec.";
    QTest::newRow("60") << 60.0 << "1m 00.00s";
    QTest::newRow("75.5") << 75.5 << "1m 15.50s";
    QTest::newRow("3725") << 3725.0 << "1h 2m 05.00s";
    QTest::newRow("nothing") << 0.0 << "0 sec.";
    QTest::newRow("whole seconds under a minute") << 3.0 << "3 sec.";
    QTest::newRow("under a minute as listed") << 59.999 << "59.999 sec.";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3 sec.";
    QTest::newRow("600 pauses of 0.1 make a minute") << summed(600, 0.1) << "1m 00.00s";
    QTest::newRow("seconds below ten get a leading zero") << 63.25 << "1m 03.25s";
    // 119.999 rounds to 120.00, which must carry into the minute and show as 2m 00.00s rather than
    // 1m 60.00s.
    QTest::newRow("hundredths that round up carry into the minute") << 119.999 << "2m 00.00s";
    QTest::newRow("last second of the first hour") << 3599.99 << "59m 59.99s";
    QTest::newRow("an hour") << 3600.0 << "1h 0m 00.00s";
    // Hours are not capped at 24: 603900 s is 167 h and 45 min.
    QTest::newRow("more than a day") << 100 * 6039.0 << "167h 45m 00.00s";
}

void TestRuntimeText::runtime()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(runtimeText(seconds), text);
}

void TestRuntimeText::total_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    // Totals get no padding and no fixed decimals; a whole number drops the point.
    QTest::newRow("whole") << 1.0 << "1";
    QTest::newRow("quarter") << 3.25 << "3.25";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("large") << 6041.55 << "6041.55";
}

void TestRuntimeText::total()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(totalText(seconds), text);
}

QTEST_GUILESS_MAIN(TestRuntimeText)
#include "test_runtimetext.moc"
