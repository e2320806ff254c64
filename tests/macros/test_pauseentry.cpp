/*
 * Checks PauseEntry, the two-box minutes-and-seconds entry for a macro pause, against tables of
 * typed text and the results each must give. The entry helper builds a pause by setting minutes
 * and then seconds. pauseText then yields the total in seconds as text, leave tidies one box, and
 * finish gives an Outcome. The static inRange and message functions are checked without any entry.
 * Each _data slot fills rows that QTest feeds, one run per row, to the slot of the same name
 * without the suffix.
 */
#include "macros/pauseentry.h"

#include <QTest>

using Box = PauseEntry::Box;
using Outcome = PauseEntry::Outcome;

// Registering both enums with the meta-type system lets QTest::addColumn and QFETCH carry them as
// table columns; without it the Box and Outcome columns would not compile.
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(Outcome)

namespace {

// Builds an entry the way a user fills it, minutes box first, so both setters have run before
// pauseText, finish or leave is read.
PauseEntry entry(const QString &minutes, const QString &seconds)
{
    PauseEntry result;
    result.setMinutes(minutes);
    result.setSeconds(seconds);
    return result;
}

} // namespace

class TestPauseEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAtOneSecond();
    void pauseTextFromTheBoxes_data();
    void pauseTextFromTheBoxes();
    void boxesKeepTheirLength();
    void leavingABox_data();
    void leavingABox();
    void continueVerdict_data();
    void continueVerdict();
    void rangeOfTheRecorder_data();
    void rangeOfTheRecorder();
    void messagesNameWhatIsChecked();
};

// A fresh entry shows 00 and 01, so the untouched pause is one second, padded to four characters
// as 0001.
void TestPauseEntry::startsAtOneSecond()
{
    const PauseEntry fresh;
    QCOMPARE(fresh.minutes(), QStringLiteral("00"));
    QCOMPARE(fresh.seconds(), QStringLiteral("01"));
    QCOMPARE(fresh.pauseText(), QStringLiteral("0001"));
}

// The total is minutes times sixty plus seconds, padded with leading zeros to four characters,
// with nothing added once it is longer: 2 and 0.5 give 120.5. Worked case: 99 and 99 give 99 × 60
// + 99 = 6039. Text in either box that is not a plain decimal number, a comma included, gives an
// empty pauseText.
void TestPauseEntry::pauseTextFromTheBoxes_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("pauseText");

    QTest::newRow("half a second padded to four") << "0" << ".5" << "00.5";
    QTest::newRow("two tenths padded to four") << "0" << ".2" << "00.2";
    QTest::newRow("minutes times sixty plus seconds") << "2" << "30" << "0150";
    QTest::newRow("empty seconds count as zero") << "1" << "" << "0060";
    QTest::newRow("empty minutes count as zero") << "" << "5" << "0005";
    QTest::newRow("largest entry is 6039") << "99" << "99" << "6039";
    QTest::newRow("one more second is 6040") << "99" << "100" << "6040";
    QTest::newRow("a tenth of a minute has no rounding tail") << ".1" << "0" << "0006";
    QTest::newRow("longer totals keep every digit") << "2" << "0.5" << "120.5";
    QTest::newRow("letters in a box give no pause") << "x" << "1" << "";
    QTest::newRow("a comma is no decimal separator") << "0" << "0,5" << "";
}

void TestPauseEntry::pauseTextFromTheBoxes()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, pauseText);
    QCOMPARE(entry(minutes, seconds).pauseText(), pauseText);
}

// Longer text is cut to the box's length, two characters for minutes and three for seconds: 123
// and 4567 keep 12 and 456, and 12 × 60 + 456 = 1176.
void TestPauseEntry::boxesKeepTheirLength()
{
    const PauseEntry cut = entry(QStringLiteral("123"), QStringLiteral("4567"));
    QCOMPARE(cut.minutes(), QStringLiteral("12"));
    QCOMPARE(cut.seconds(), QStringLiteral("456"));
    QCOMPARE(cut.pauseText(), QStringLiteral("1176"));
}

// leave reports whether the box holds a non-negative decimal number. An empty box is filled with 0
// and counts as a number, while refused text stays as typed; a minus sign, inf, nan and a point
// with no digit are all refused.
void TestPauseEntry::leavingABox_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("becomes");
    QTest::addColumn<bool>("isNumber");

    QTest::newRow("empty minutes become 0") << Box::Minutes << "" << "0" << true;
    QTest::newRow("empty seconds become 0") << Box::Seconds << "" << "0" << true;
    QTest::newRow("decimal seconds are a number") << Box::Seconds << ".5" << ".5" << true;
    QTest::newRow("letters in minutes are refused") << Box::Minutes << "ab" << "ab" << false;
    QTest::newRow("letters after digits are refused") << Box::Seconds << "5s" << "5s" << false;
    QTest::newRow("a negative number is refused") << Box::Minutes << "-1" << "-1" << false;
    QTest::newRow("infinity is refused") << Box::Seconds << "inf" << "inf" << false;
    QTest::newRow("not-a-number is refused") << Box::Seconds << "nan" << "nan" << false;
    QTest::newRow("a lone point is refused") << Box::Seconds << "." << "." << false;
}

void TestPauseEntry::leavingABox()
{
    QFETCH(Box, box);
    QFETCH(QString, text);
    QFETCH(QString, becomes);
    QFETCH(bool, isNumber);

    PauseEntry pause;
    if (box == Box::Minutes)
        pause.setMinutes(text);
    else
        pause.setSeconds(text);
    QCOMPARE(pause.leave(box), isNumber);
    QCOMPARE(pause.text(box), becomes);
}

// finish checks the minutes box before the seconds box, so with both wrong only MinutesNotANumber
// comes back. A total of zero is TooShort, but any total above zero is Accepted here, .1 included;
// the .2 floor belongs to inRange.
void TestPauseEntry::continueVerdict_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("pauseText");

    QTest::newRow("00 and 00 is too short") << "00" << "00" << Outcome::TooShort << "0000";
    QTest::newRow("0 and 0 is too short") << "0" << "0" << Outcome::TooShort << "0000";
    QTest::newRow("0 and 00 is too short") << "0" << "00" << Outcome::TooShort << "0000";
    QTest::newRow("both empty become 0 and are too short") << "" << "" << Outcome::TooShort << "0000";
    QTest::newRow("one tenth passes, for the range check to refuse") << "0" << ".1" << Outcome::Accepted << "00.1";
    QTest::newRow("000 seconds passes, for the range check to refuse") << "0" << "000" << Outcome::Accepted
                                                                        << "0000";
    QTest::newRow("empty seconds with minutes pass") << "1" << "" << Outcome::Accepted << "0060";
    QTest::newRow("letters in minutes are named") << "m" << "5" << Outcome::MinutesNotANumber << "";
    QTest::newRow("letters in seconds are named") << "1" << "s" << Outcome::SecondsNotANumber << "";
    QTest::newRow("minutes are named first") << "m" << "s" << Outcome::MinutesNotANumber << "";
}

void TestPauseEntry::continueVerdict()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(Outcome, outcome);
    QFETCH(QString, pauseText);

    PauseEntry pause = entry(minutes, seconds);
    QCOMPARE(pause.finish(), outcome);
    QCOMPARE(pause.pauseText(), pauseText);
    // An empty box is filled with 0 before the verdict, so after finish neither box is empty
    // whatever the outcome.
    QVERIFY(!pause.minutes().isEmpty());
    QVERIFY(!pause.seconds().isEmpty());
}

// inRange accepts totals from .2 up to 6039 seconds inclusive; 6039.5, zero, empty text and
// letters are all refused.
void TestPauseEntry::rangeOfTheRecorder_data()
{
    QTest::addColumn<QString>("pauseText");
    QTest::addColumn<bool>("inRange");

    QTest::newRow("one tenth is below") << "00.1" << false;
    QTest::newRow("two tenths is the lower bound") << "00.2" << true;
    QTest::newRow("one second") << "0001" << true;
    QTest::newRow("6039 is the upper bound") << "6039" << true;
    QTest::newRow("6039.5 is above") << "6039.5" << false;
    QTest::newRow("6040 is above") << "6040" << false;
    QTest::newRow("zero is below") << "0000" << false;
    QTest::newRow("no text is refused") << "" << false;
    QTest::newRow("no number is refused") << "abcd" << false;
}

void TestPauseEntry::rangeOfTheRecorder()
{
    QFETCH(QString, pauseText);
    QFETCH(bool, inRange);
    QCOMPARE(PauseEntry::inRange(pauseText), inRange);
}

// The messages are compared word for word, the line breaks of the too-short warning included.
void TestPauseEntry::messagesNameWhatIsChecked()
{
    QCOMPARE(PauseEntry::rangeMessage(), QStringLiteral("You must enter a numerical value from .2 to 6039 seconds"));
    QCOMPARE(PauseEntry::tooShortMessage(),
             QStringLiteral("Pause time must be at the very least .2 seconds!\n"
                            "Caution should be used anytime you try to use less\n"
                            "than .6 seconds as the commands may not be received."));
    QCOMPARE(PauseEntry::notANumberHint(Box::Minutes),
             QStringLiteral("You must enter the number of minutes (from 0 to 99)"));
    QCOMPARE(PauseEntry::notANumberHint(Box::Seconds),
             QStringLiteral("You must enter the number of seconds (from .3 to 99)"));
    QCOMPARE(PauseEntry::clickHint(Box::Minutes), QStringLiteral("Enter Minutes"));
    QCOMPARE(PauseEntry::clickHint(Box::Seconds), QStringLiteral("Enter Seconds"));
}

QTEST_GUILESS_MAIN(TestPauseEntry)
#include "test_pauseentry.moc"
