/*
 * Tests the text the monitor shows for decoded commands, malformed frames and unit cells. A
 * command row has the time to the millisecond, the house letter, a right-aligned unit that is
 * blank when there is none, the function name padded to 14, then the data bits.
 */
#include "x10/monitortext.h"

#include <QTest>

using X10::Command;

// Lets DecodedCommand serve as a test data column.
Q_DECLARE_METATYPE(DecodedCommand)

class TestMonitorText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandRows_data();
    void commandRows();
    void malformedRow();
    void unitCells();
};

void TestMonitorText::commandRows_data()
{
    QTest::addColumn<DecodedCommand>("command");
    QTest::addColumn<QString>("row");

    // The same bits go into every row, so the house, unit and function printed come from the
    // struct's fields and the bits are printed as given.
    const QString bits = QStringLiteral("0111010000000000");
    // Columns: time, house, unit (right-aligned, blank when none), function padded to 14, data bits.
    QTest::newRow("unit On, one digit") << DecodedCommand{2, 3, Command::UnitOn, bits}
                                        << "09:05:03.007  B   3  On              0111010000000000";
    QTest::newRow("unit Off, bank 9 to 16") << DecodedCommand{2, 11, Command::UnitOff, bits}
                                            << "09:05:03.007  B  11  Off             0111010000000000";
    QTest::newRow("Bright has no unit") << DecodedCommand{1, 0, Command::Bright, bits}
                                        << "09:05:03.007  A      Bright          0111010000000000";
    QTest::newRow("Dim has no unit") << DecodedCommand{16, 0, Command::Dim, bits}
                                     << "09:05:03.007  P      Dim             0111010000000000";
    QTest::newRow("All Lights On") << DecodedCommand{3, 0, Command::AllLightsOn, bits}
                                   << "09:05:03.007  C      All Lights On   0111010000000000";
    // All Lights Off is 14 characters, exactly filling the function column, with two spaces left
    // before the bits.
    QTest::newRow("All Lights Off, the widest name") << DecodedCommand{3, 0, Command::AllLightsOff, bits}
                                                     << "09:05:03.007  C      All Lights Off  0111010000000000";
    QTest::newRow("All Units Off") << DecodedCommand{10, 0, Command::AllUnitsOff, bits}
                                   << "09:05:03.007  J      All Units Off   0111010000000000";
    // A house of 0 lies outside 1 to 16 and shows as a question mark instead of a letter.
    QTest::newRow("house out of range shows no letter") << DecodedCommand{0, 0, Command::AllUnitsOff, bits}
                                                        << "09:05:03.007  ?      All Units Off   0111010000000000";
}

void TestMonitorText::commandRows()
{
    QFETCH(DecodedCommand, command);
    QFETCH(QString, row);
    // QTime(9, 5, 3, 7) shows as 09:05:03.007, zero-padded to two digits and milliseconds to
    // three.
    QCOMPARE(MonitorText::commandRow(QTime(9, 5, 3, 7), command), row);
}

void TestMonitorText::malformedRow()
{
    const QString bits = QStringLiteral("110101011010101001100000000000000000000");
    // The reason goes in parentheses, and the bits follow as given after a colon and a space.
    QCOMPARE(MonitorText::malformedRow(QTime(23, 59, 59, 999), bits, QStringLiteral("wrong footer")),
             QStringLiteral("23:59:59.999  Malformed frame (wrong footer): ") + bits);
}

void TestMonitorText::unitCells()
{
    // A unit cell is the unit number, a newline, then On or Off.
    QCOMPARE(MonitorText::unitCell(7, true), QStringLiteral("7\nOn"));
    QCOMPARE(MonitorText::unitCell(16, false), QStringLiteral("16\nOff"));
}

QTEST_GUILESS_MAIN(TestMonitorText)
#include "test_monitortext.moc"
