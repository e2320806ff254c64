/*
 * Unit-tests StartTimeSetter without widgets: each case builds a setter through setterAt in
 * 24-hour, AM or PM mode, acts on it by arrow steps, typed box text, the meridiem check boxes or a
 * clock sync, then compares the composed startTime string, the box texts and the check states.
 * Each _data function fills a row table, and QTest runs the matching test once for each row.
 */
#include "timers/starttimesetter.h"
#include "timers/timerclock.h"

#include <QDateTime>
#include <QTest>

using Field = StartTimeSetter::Field;

namespace {

// A setter in the given mode ("24", "AM" or "PM") showing h:m:s.
std::unique_ptr<StartTimeSetter> setterAt(const QString &mode, int hour, int minutes, int seconds)
{
    auto setter = std::make_unique<StartTimeSetter>();
    // Any mode other than "AM" or "PM" checks neither box, which counts as 24-hour mode. The box
    // is checked before the spinners are set, so the hours are read as 12-hour ones and are not
    // converted the way a later check would convert them (18 becomes 6 PM).
    if (mode == u"AM")
        setter->setAmChecked(true);
    else if (mode == u"PM")
        setter->setPmChecked(true);
    // Values go in as given and in this order, e.g. setterAt("PM", 7, 59, 30) composes "7:59:30
    // PM".
    setter->setSpinner(StartTimeSetter::Hour, hour);
    setter->setSpinner(StartTimeSetter::Minutes, minutes);
    setter->setSpinner(StartTimeSetter::Seconds, seconds);
    return setter;
}

} // namespace

class TestStartTimeSetter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spinnerRangesFollowTheMode_data();
    void spinnerRangesFollowTheMode();
    void arrowsWrapWithoutCarry_data();
    void arrowsWrapWithoutCarry();
    void meridiemChange_data();
    void meridiemChange();
    void typedBox_data();
    void typedBox();
    void refusedBoxHoldsBackLaterEdits();
    void arrowRewritesARefusedBox();
    void syncToSystemTime_data();
    void syncToSystemTime();
};

void TestStartTimeSetter::spinnerRangesFollowTheMode_data()
{
    QTest::addColumn<QString>("mode");
    // Fields travel as int and are cast back with Field(...), so the enum needs no metatype of its
    // own for the row table.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    // Each range reaches one step past the shown values at both ends, and the extra value wraps:
    // 12-hour hours show 1 to 12 inside 0 to 13, 24-hour hours 0 to 23 inside -1 to 24, minutes
    // and seconds 0 to 59 inside -1 to 60.
    QTest::newRow("12-hour hour: 0 to 13") << "AM" << int(StartTimeSetter::Hour) << 0 << 13;
    QTest::newRow("24-hour hour: -1 to 24") << "24" << int(StartTimeSetter::Hour) << -1 << 24;
    QTest::newRow("minutes: -1 to 60") << "PM" << int(StartTimeSetter::Minutes) << -1 << 60;
    QTest::newRow("seconds: -1 to 60") << "24" << int(StartTimeSetter::Seconds) << -1 << 60;
}

void TestStartTimeSetter::spinnerRangesFollowTheMode()
{
    QFETCH(QString, mode);
    QFETCH(int, field);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    const auto setter = setterAt(mode, 5, 5, 5);
    QCOMPARE(setter->minimum(Field(field)), minimum);
    QCOMPARE(setter->maximum(Field(field)), maximum);
}

void TestStartTimeSetter::arrowsWrapWithoutCarry_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("box");

    const int hour = StartTimeSetter::Hour;
    const int minutes = StartTimeSetter::Minutes;
    const int seconds = StartTimeSetter::Seconds;
    // A wrapping field never carries into its neighbour: minutes up from 7:59:30 PM give 7:00:30
    // PM, not 8:00:30 PM.
    QTest::newRow("minutes 59 up give 00, the hour stays")
        << "PM" << QTime(7, 59, 30) << minutes << 1 << "7:00:30 PM" << "00";
    QTest::newRow("seconds 59 up give 00, the minutes stay")
        << "24" << QTime(18, 10, 59) << seconds << 1 << "18:10:00" << "00";
    QTest::newRow("seconds 00 down give 59, the minutes stay")
        << "AM" << QTime(9, 10, 0) << seconds << -1 << "9:10:59 AM" << "59";
    // The 12-hour hour cycles through 1 to 12 and keeps its AM or PM suffix, while the 24-hour
    // hour cycles through 0 to 23.
    QTest::newRow("12-hour: hour 1 down gives 12") << "AM" << QTime(1, 0, 0) << hour << -1 << "12:00:00 AM" << "12";
    QTest::newRow("12-hour: hour 12 up gives 1") << "PM" << QTime(12, 30, 0) << hour << 1 << "1:30:00 PM" << "01";
    QTest::newRow("24-hour: hour 23 up gives 0") << "24" << QTime(23, 0, 0) << hour << 1 << "0:00:00" << "00";
    QTest::newRow("24-hour: hour 0 down gives 23") << "24" << QTime(0, 5, 0) << hour << -1 << "23:05:00" << "23";
    // startTime writes the hour without padding, "9:04:03 PM", while boxText pads each field to
    // two digits, "09".
    QTest::newRow("an ordinary step composes without a leading zero")
        << "PM" << QTime(8, 4, 3) << hour << 1 << "9:04:03 PM" << "09";
}

void TestStartTimeSetter::arrowsWrapWithoutCarry()
{
    QFETCH(QString, mode);
    QFETCH(QTime, shown);
    QFETCH(int, field);
    QFETCH(int, step);
    QFETCH(QString, startTime);
    QFETCH(QString, box);

    const auto setter = setterAt(mode, shown.hour(), shown.minute(), shown.second());
    if (step > 0)
        setter->stepUp(Field(field));
    else
        setter->stepDown(Field(field));

    QCOMPARE(setter->startTime(), startTime);
    QCOMPARE(setter->boxText(Field(field)), box);
}

void TestStartTimeSetter::meridiemChange_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<bool>("am");
    QTest::addColumn<bool>("pm");

    // Checking a box in 24-hour mode folds the hour into 12-hour form, and the checked box decides
    // the half of the day, not the hour: 18 under AM gives 6 AM, and 9 under PM gives 9 PM.
    QTest::newRow("PM checked at 18 (24-hour) gives 6 PM") << "24" << 18 << "PM" << true << "6:15:00 PM" << false
                                                            << true;
    QTest::newRow("AM checked at 18 (24-hour) gives 6 AM") << "24" << 18 << "AM" << true << "6:15:00 AM" << true
                                                            << false;
    QTest::newRow("PM checked at 9 (24-hour) keeps 9") << "24" << 9 << "PM" << true << "9:15:00 PM" << false << true;
    // The two boxes exclude each other, so checking AM clears PM.
    QTest::newRow("AM checked while PM is unchecks PM") << "PM" << 4 << "AM" << true << "4:15:00 AM" << true << false;
    // Unchecking the checked box goes back to 24-hour mode and keeps the hour number, so 6 PM
    // becomes 6:15:00, not 18:15:00.
    QTest::newRow("unchecking the checked PM: 24-hour, hour as it was, no suffix")
        << "PM" << 6 << "PM" << false << "6:15:00" << false << false;
    QTest::newRow("unchecking the checked AM: 24-hour, hour as it was, no suffix")
        << "AM" << 11 << "AM" << false << "11:15:00" << false << false;
    QTest::newRow("hour 0 (24-hour) is 12 once AM is checked")
        << "24" << 0 << "AM" << true << "12:15:00 AM" << true << false;
}

void TestStartTimeSetter::meridiemChange()
{
    QFETCH(QString, mode);
    QFETCH(int, hour);
    QFETCH(QString, box);
    QFETCH(bool, checked);
    QFETCH(QString, startTime);
    QFETCH(bool, am);
    QFETCH(bool, pm);

    // Minutes 15 and seconds 0 are fixed, which is why every expected startTime ends in :15:00.
    const auto setter = setterAt(mode, hour, 15, 0);
    if (box == u"AM")
        setter->setAmChecked(checked);
    else
        setter->setPmChecked(checked);

    QCOMPARE(setter->startTime(), startTime);
    QCOMPARE(setter->amChecked(), am);
    QCOMPARE(setter->pmChecked(), pm);
    QCOMPARE(setter->twelveHour(), am || pm);
    QCOMPARE(setter->suffix(), am ? QStringLiteral(" AM") : pm ? QStringLiteral(" PM") : QString());
    // The hour box must equal the startTime text before the first colon, padded to two digits:
    // "6:15:00 PM" gives "06".
    QCOMPARE(setter->boxText(StartTimeSetter::Hour), startTime.section(u':', 0, 0).rightJustified(2, u'0'));
}

void TestStartTimeSetter::typedBox_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("composed");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("box");

    const int hour = StartTimeSetter::Hour;
    const int minutes = StartTimeSetter::Minutes;
    const int seconds = StartTimeSetter::Seconds;
    // Each starts from 7:20:40 in its mode.
    QTest::newRow("a number sets its field") << "PM" << minutes << "45" << true << "7:45:40 PM" << "45";
    QTest::newRow("one digit is shown with two") << "PM" << hour << "3" << true << "3:20:40 PM" << "03";
    // Refused text makes setBoxText return false, leaves startTime as it was, and stays in the box
    // exactly as typed.
    QTest::newRow("non-numeric minutes are ignored") << "PM" << minutes << "ab" << false << "7:20:40 PM" << "ab";
    QTest::newRow("an emptied box is ignored") << "AM" << seconds << "" << false << "7:20:40 AM" << "";
    QTest::newRow("a fraction is no whole number") << "24" << minutes << "1.5" << false << "7:20:40" << "1.5";
    // Out of range means past the spinner range, not past the shown values: 75 exceeds 60, and 14
    // exceeds the 12-hour maximum of 13 but not the 24-hour one.
    QTest::newRow("minutes 75 are out of range") << "24" << minutes << "75" << false << "7:20:40" << "75";
    QTest::newRow("hour 14 is out of the 12-hour range") << "PM" << hour << "14" << false << "7:20:40 PM" << "14";
    QTest::newRow("hour 14 is fine in 24-hour mode") << "24" << hour << "14" << true << "14:20:40" << "14";
    // A typed value at a range end wraps like an arrow step: 13 gives 1, 24 gives 0, 60 gives 00
    // without carrying into the hour, and -1 gives 59.
    QTest::newRow("hour 13 (12-hour) wraps to 1") << "PM" << hour << "13" << true << "1:20:40 PM" << "01";
    QTest::newRow("hour 24 (24-hour) wraps to 0") << "24" << hour << "24" << true << "0:20:40" << "00";
    QTest::newRow("minutes 60 wrap to 00, the hour stays") << "AM" << minutes << "60" << true << "7:00:40 AM" << "00";
    QTest::newRow("seconds -1 wrap to 59") << "AM" << seconds << "-1" << true << "7:20:59 AM" << "59";
}

void TestStartTimeSetter::typedBox()
{
    QFETCH(QString, mode);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, composed);
    QFETCH(QString, startTime);
    QFETCH(QString, box);

    const auto setter = setterAt(mode, 7, 20, 40);
    QCOMPARE(setter->setBoxText(Field(field), typed), composed);
    QCOMPARE(setter->startTime(), startTime);
    QCOMPARE(setter->boxText(Field(field)), box);
}

void TestStartTimeSetter::refusedBoxHoldsBackLaterEdits()
{
    const auto setter = setterAt(QStringLiteral("PM"), 7, 20, 40);
    QVERIFY(!setter->setBoxText(StartTimeSetter::Minutes, QStringLiteral("x")));
    // The whole composition stops at the refused box.
    QVERIFY(!setter->setBoxText(StartTimeSetter::Seconds, QStringLiteral("10")));
    // Seconds 10 went into their box but were not composed, so the last composed time still
    // stands.
    QCOMPARE(setter->startTime(), QStringLiteral("7:20:40 PM"));
    // Once the minutes hold a valid value again, the held-back seconds are composed with them,
    // giving 7:25:10 PM.
    QVERIFY(setter->setBoxText(StartTimeSetter::Minutes, QStringLiteral("25")));
    QCOMPARE(setter->startTime(), QStringLiteral("7:25:10 PM"));
}

void TestStartTimeSetter::arrowRewritesARefusedBox()
{
    const auto setter = setterAt(QStringLiteral("AM"), 7, 20, 40);
    // 99 lies past the minutes maximum of 60, so it is refused and stays in the box.
    setter->setBoxText(StartTimeSetter::Minutes, QStringLiteral("99"));
    // An arrow on another field rewrites the refused minutes box from the last composed time, 20,
    // while the seconds step from 40 to 41.
    setter->stepUp(StartTimeSetter::Seconds);
    QCOMPARE(setter->boxText(StartTimeSetter::Minutes), QStringLiteral("20"));
    QCOMPARE(setter->startTime(), QStringLiteral("7:20:41 AM"));
}

void TestStartTimeSetter::syncToSystemTime_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<bool>("am");

    // In every row the sync ends in 12-hour mode, whatever mode came before, with AM for hours 0
    // to 11 and PM for 12 to 23; hour 0 reads 12 AM and hour 12 reads 12 PM.
    QTest::newRow("00:xx is 12 AM") << "24" << QTime(0, 5, 9) << "12:05:09 AM" << true;
    QTest::newRow("13:xx is 1 PM") << "AM" << QTime(13, 45, 0) << "1:45:00 PM" << false;
    QTest::newRow("noon is 12 PM") << "24" << QTime(12, 0, 0) << "12:00:00 PM" << false;
    QTest::newRow("just before noon is AM") << "PM" << QTime(11, 59, 59) << "11:59:59 AM" << true;
    QTest::newRow("23:59:59 is 11 PM") << "24" << QTime(23, 59, 59) << "11:59:59 PM" << false;
}

void TestStartTimeSetter::syncToSystemTime()
{
    QFETCH(QString, mode);
    QFETCH(QTime, now);
    QFETCH(QString, startTime);
    QFETCH(bool, am);

    const auto setter = setterAt(mode, 18, 30, 30);
    setter->syncTo(QDateTime(QDate(2024, 1, 15), now));

    QCOMPARE(setter->startTime(), startTime);
    // What the sync composes is what the clock shows in that second.
    QCOMPARE(setter->startTime(), TimeText::clockText(now));
    QCOMPARE(setter->amChecked(), am);
    QCOMPARE(setter->pmChecked(), !am);
}

QTEST_GUILESS_MAIN(TestStartTimeSetter)
#include "test_starttimesetter.moc"
