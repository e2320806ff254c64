/*
 * Checks that quickButtonColour maps a quick button's index string to a colour: 1, 5 and 6 each
 * have their own colour, while 0, 9 and an empty string all fall back to the same light grey.
 */
#include "groups/gui/quickbuttoncolour.h"

#include <QColor>
#include <QTest>

class TestQuickButtonColour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colours_data();
    void colours();
};

void TestQuickButtonColour::colours_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("1") << "1" << QColor(192, 192, 255);
    QTest::newRow("5") << "5" << QColor(255, 224, 192);
    QTest::newRow("6") << "6" << QColor(255, 128, 128);
    QTest::newRow("default") << "0" << QColor(224, 224, 224);
    QTest::newRow("9") << "9" << QColor(224, 224, 224);
    QTest::newRow("empty") << "" << QColor(224, 224, 224);
}

void TestQuickButtonColour::colours()
{
    QFETCH(QString, index);
    QFETCH(QColor, colour);
    QCOMPARE(quickButtonColour(index), colour);
}

QTEST_GUILESS_MAIN(TestQuickButtonColour)
#include "test_quickbuttoncolour.moc"
