/*
 * Checks TimerLogFile: how a record is quoted and encoded, how a save-as name is vetted, how paths
 * and the printed text are built, and how records reach disk by appending or by replacing the file
 * whole. The default locale is set to US English before any test, so the formatted date and time
 * match the expected strings. Failure cases put a folder where the file should be, or cap file
 * sizes with FileSizeLimit for as long as it is in scope, to stand for a full disk. In each case
 * the write must return false with a reason.
 */
#include "filesizelimit.h"
#include "fixturefiles.h"
#include "testenvironment.h"
#include "timers/timerlogfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

namespace {

// A Friday evening, rendered by the US locale as "12/13/24 7:05:09 PM".
const QDateTime kWhen(QDate(2024, 12, 13), QTime(19, 5, 9));

// An unreadable file gives a marker rather than empty bytes, so it can never equal an expected
// empty or short content.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestTimerLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void record_data();
    void record();
    void appendKeepsWhatTheFileHeld();
    void writeReplacesAnOlderFile();
    void failedWritesSaySo_data();
    void failedWritesSaySo();
    void checkName_data();
    void checkName();
    void saveAsPathIsInTheProgramFolder();
    void printText_data();
    void printText();
    void pdfPathIsInTheProgramFolderAndNamedAfterTheMoment();
};

void TestTimerLogFile::initTestCase()
{
    // initTestCase runs once before every other test, so all of them format with this locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTimerLogFile::record_data()
{
    QTest::addColumn<QString>("logText");
    QTest::addColumn<QByteArray>("expected");

    // A record is two quoted lines, each ended by CR LF: the moment, then the log text; an empty
    // log still gives the pair of quotes.
    QTest::newRow("an empty log still gives both lines")
        << QString() << QByteArray("\"12/13/24 7:05:09 PM\"\r\n\"\"\r\n");
    QTest::newRow("the log's own CR LF and TAB are kept inside the quotes")
        << QStringLiteral("\r\nTimer 1 : (lamp.cro)\r\n\t: T1 Started at 7:05:00 PM\r\n")
        << QByteArray("\"12/13/24 7:05:09 PM\"\r\n"
                      "\"\r\nTimer 1 : (lamp.cro)\r\n\t: T1 Started at 7:05:00 PM\r\n\"\r\n");
    // The literal is split after \xbc because a hex escape swallows every hex digit that follows,
    // and the c of che is one.
    QTest::newRow("a macro name beyond Latin-1 is written as UTF-8")
        << QStringLiteral("Timer 2 : (K\u00fcche \u2013 Licht.cro)")
        << QByteArray("\"12/13/24 7:05:09 PM\"\r\n\"Timer 2 : (K\xc3\xbc" "che \xe2\x80\x93 Licht.cro)\"\r\n");
}

void TestTimerLogFile::record()
{
    QFETCH(QString, logText);
    QFETCH(QByteArray, expected);
    QCOMPARE(TimerLogFile::record(logText, kWhen), expected);
}

void TestTimerLogFile::appendKeepsWhatTheFileHeld()
{
    TestEnvironment env;
    QDir().mkpath(env.programFolder());
    const QString path = TimerLogFile::autoSavePath(env.programFolder());
    // The auto-save path is TimerLog.log in the program folder.
    QCOMPARE(path, env.programFolder() + QStringLiteral("/TimerLog.log"));

    QVERIFY(TimerLogFile::appendRecord(path, "first\r\n"));
    QVERIFY(TimerLogFile::appendRecord(path, "second\r\n"));
    // The second append lands after the first; nothing is truncated.
    QCOMPARE(contents(path), QByteArray("first\r\nsecond\r\n"));
}

void TestTimerLogFile::writeReplacesAnOlderFile()
{
    TestEnvironment env;
    QDir().mkpath(env.programFolder());
    const QString path = env.programFolder() + QStringLiteral("/Timer.log");
    // The older content is longer than the new, so any bytes left over from it would show in the
    // result.
    QVERIFY(writeFile(path, "an older and longer log that must go\r\n"));
    QVERIFY(TimerLogFile::writeRecord(path, "new\r\n"));
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    // Nothing of the temporary file stays behind.
    QCOMPARE(QDir(env.programFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Timer.log")});
}

void TestTimerLogFile::failedWritesSaySo_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("append where a folder is") << true << false;
    QTest::newRow("replace where a folder is") << false << false;
    QTest::newRow("append on a full disk") << true << true;
    QTest::newRow("replace on a full disk") << false << true;
}

void TestTimerLogFile::failedWritesSaySo()
{
    QFETCH(bool, append);
    QFETCH(bool, fullDisk);
    TestEnvironment env;
    const QString path = env.programFolder() + QStringLiteral("/Timer.log");
    const QByteArray before = "earlier entries\r\n";
    // The full-disk rows start from a 17-byte file, so the 4096-byte record cannot fit under the
    // 64-byte cap.
    if (fullDisk) {
        QVERIFY(QDir().mkpath(env.programFolder()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    } else {
        // A folder where the file should be cannot be opened as a file.
        QVERIFY(QDir().mkpath(path));
    }
    QString error;
    bool written = true;
    {
        // The folder rows get no cap; the scope ends before the checks, so reading back is not
        // limited.
        const FileSizeLimit limit(fullDisk ? 64 : RLIM_INFINITY);
        const QByteArray record(4096, 'x');
        written = append ? TimerLogFile::appendRecord(path, record, &error)
                         : TimerLogFile::writeRecord(path, record, &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    // The folder must still be there, and a failed replace must leave the earlier entries as they
    // were; a failed append's content is not checked.
    if (!fullDisk)
        QVERIFY(QFileInfo(path).isDir());
    else if (!append)
        QCOMPARE(contents(path), before);
}

void TestTimerLogFile::checkName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<TimerLogFile::NameCheck>("expected");

    using C = TimerLogFile::NameCheck;
    // Only these two answers pass; the rest are empty or would leave the program folder.
    QTest::newRow("the default answer") << QStringLiteral("Timer") << C::Ok;
    QTest::newRow("blanks and dots inside a name") << QStringLiteral("log of 13.12.2024") << C::Ok;
    QTest::newRow("empty names nothing") << QString() << C::Empty;
    QTest::newRow("only blanks names nothing") << QStringLiteral("   ") << C::Empty;
    QTest::newRow("a slash reaches a sub-folder") << QStringLiteral("sub/Timer") << C::NotAName;
    QTest::newRow("an absolute path") << QStringLiteral("/tmp/Timer") << C::NotAName;
    QTest::newRow("a parent folder") << QStringLiteral("../Timer") << C::NotAName;
    QTest::newRow("dot dot alone") << QStringLiteral("..") << C::NotAName;
    QTest::newRow("a backslash") << QStringLiteral("..\\Timer") << C::NotAName;
    // QChar(0) sits inside the QString, which is how a name could be cut short when passed on as a
    // C string.
    QTest::newRow("a NUL cuts the name short") << QStringLiteral("Timer") + QChar(0) + QStringLiteral("x")
                                               << C::NotAName;
}

void TestTimerLogFile::checkName()
{
    QFETCH(QString, answer);
    QFETCH(TimerLogFile::NameCheck, expected);
    QCOMPARE(TimerLogFile::checkName(answer), expected);
}

void TestTimerLogFile::saveAsPathIsInTheProgramFolder()
{
    // saveAsPath adds .log to the answer and puts it in the program folder.
    QCOMPARE(TimerLogFile::saveAsPath(QStringLiteral("/home/u/Torlund"), QStringLiteral("Timer")),
             QStringLiteral("/home/u/Torlund/Timer.log"));
}

void TestTimerLogFile::printText_data()
{
    QTest::addColumn<QString>("logText");
    QTest::addColumn<QString>("expected");

    // The printed date line uses the locale's short date and its time with AM or PM.
    const QString printedOn = QStringLiteral("Printed on:  12/13/24 at 7:05:09 PM");
    QTest::newRow("an empty log prints only the date line") << QString() << printedOn;
    // Each CR LF becomes a single LF, and the date line follows the text's own final line break.
    QTest::newRow("CR LF becomes one line break")
        << QStringLiteral("\r\nMaster Timer Enabled \r\n\t7:00:00 PM\r\n")
        << QStringLiteral("\nMaster Timer Enabled \n\t7:00:00 PM\n") + printedOn;
    QTest::newRow("the date line starts a line of its own")
        << QStringLiteral("no line end") << QStringLiteral("no line end\n") + printedOn;
}

void TestTimerLogFile::printText()
{
    QFETCH(QString, logText);
    QFETCH(QString, expected);
    QCOMPARE(TimerLogFile::printText(logText, kWhen), expected);
}

void TestTimerLogFile::pdfPathIsInTheProgramFolderAndNamedAfterTheMoment()
{
    // The PDF name takes year, month, day, then hour, minute and second from the moment, so two
    // PDFs a second apart get different names.
    QCOMPARE(TimerLogFile::pdfPath(QStringLiteral("/home/u/Torlund"), kWhen),
             QStringLiteral("/home/u/Torlund/TimerLog-20241213-190509.pdf"));
}

QTEST_GUILESS_MAIN(TestTimerLogFile)
#include "test_timerlogfile.moc"
