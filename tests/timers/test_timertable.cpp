/*
 * Tests for the timer table, how it is saved to and loaded from three files in the program folder,
 * and the status texts built from it. Each test builds a Fixture, edits entries through the
 * table's setters, and then checks the entries, the changed flag or the file bytes. The table is
 * saved to tmr1.trb (macro names), tmr2.trb (start times) and tmr3.trb (three flag digits per
 * entry, then a last line for flashing the main window). The load tests first write hand-made
 * bytes with writeBytes, so they can feed in damaged files and files in an older layout.
 */
#include "filecontents.h"
#include "testenvironment.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timertable.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// QVERIFY only returns from this helper on failure, so the calling test carries on and fails later
// on the contents it reads.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Fixture
{
    // The folder is made in the body, after the table is constructed, so it exists before any test
    // saves or loads.
    Fixture() { QDir().mkpath(env.programFolder()); }
    QString file(const char *name) const { return env.programFolder() + QLatin1Char('/') + QLatin1String(name); }

    TestEnvironment env;
    // Declared after env so that env is already built when its folder is passed to the table.
    TimerTable table{env.programFolder()};
};

} // namespace

class TestTimerTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayFiltersExcludeEachOther();
    void aTimerNeedsMacroAndTimeToStayOn();
    void pathsFollowTheName_data();
    void pathsFollowTheName();
    void changedFlag();
    void loopSwitchSignals();
    void noFilesGiveAnEmptyTable();
    void saveAndReloadByteForByte();
    void loadingAppliesTheRules();
    void badFiles_data();
    void badFiles();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void filesOfOlderVersions_data();
    void filesOfOlderVersions();
    void aNameWithALineBreakIsRefused();
    void statusTexts();
};

void TestTimerTable::dayFiltersExcludeEachOther()
{
    Fixture f;
    f.table.setWeekdaysOnly(2, true);
    f.table.setWeekendsOnly(2, true);
    QVERIFY(!f.table.entry(2).weekdaysOnly);
    QVERIFY(f.table.entry(2).weekendsOnly);
    f.table.setWeekdaysOnly(2, true);
    QVERIFY(!f.table.entry(2).weekendsOnly);
}

void TestTimerTable::aTimerNeedsMacroAndTimeToStayOn()
{
    Fixture f;
    f.table.setMacroName(0, QStringLiteral("a.cro"));
    f.table.setEnabled(0, true);
    // Without a start time the On box does not stay set, even with a macro name.
    QVERIFY2(!f.table.entry(0).enabled, "no time");
    f.table.setStartTime(0, QStringLiteral("7:00:00 PM"));
    f.table.setEnabled(0, true);
    QVERIFY(f.table.entry(0).enabled);
    f.table.setMacroName(TimerTable::Loop, QStringLiteral("cam.cro"));
    f.table.setEnabled(TimerTable::Loop, true);
    QVERIFY2(f.table.entry(TimerTable::Loop).enabled, "the loop needs no time");

    // Clearing the name alone leaves it on; the next change of any On box switches it off.
    f.table.setMacroName(0, QString());
    QVERIFY(f.table.entry(0).enabled);
    f.table.setEnabled(3, true);
    QVERIFY(!f.table.entry(0).enabled);
}

void TestTimerTable::pathsFollowTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inProgramFolder");
    QTest::newRow("bare name") << "a.cro" << true;
    QTest::newRow("full path") << "/srv/macros/a.cro" << false;
    QTest::newRow("empty names the folder itself") << "" << true;
}

void TestTimerTable::pathsFollowTheName()
{
    QFETCH(QString, name);
    QFETCH(bool, inProgramFolder);
    Fixture f;
    f.table.setMacroName(1, name);
    // A bare name is joined to the program folder with a slash, so an empty name gives the folder
    // plus "/"; a full path is kept as typed.
    const QString expected = inProgramFolder ? f.env.programFolder() + QLatin1Char('/') + name : name;
    QCOMPARE(f.table.entry(1).macroPath, expected);
    const QString inside = f.env.programFolder() + QStringLiteral("/b.cro");
    // A path already inside the folder comes back unchanged rather than prefixed a second time.
    QCOMPARE(TimerTable::pathFor(inside, f.env.programFolder()), inside);
}

void TestTimerTable::changedFlag()
{
    Fixture f;
    QVERIFY(!f.table.timersChanged());
    f.table.setStartTime(4, QStringLiteral("1:00:00 AM"));
    QVERIFY(f.table.timersChanged());
    QVERIFY(TimerFiles::save(f.table));
    QVERIFY(!f.table.timersChanged());
    f.table.setFlashMainWindow(true);
    QVERIFY(f.table.timersChanged());
    TimerFiles::load(f.table);
    QVERIFY(!f.table.timersChanged());
    // Clearing an entry counts as a change even though that entry was already empty.
    f.table.clear(5);
    QVERIFY(f.table.timersChanged());
}

void TestTimerTable::loopSwitchSignals()
{
    Fixture f;
    QSignalSpy loop(&f.table, &TimerTable::loopEnabledChanged);
    f.table.setMacroName(TimerTable::Loop, QStringLiteral("cam.cro"));
    f.table.setLoopEnabled(true);
    f.table.setLoopEnabled(false);
    // Switching on and then off gives one signal for each switch.
    QCOMPARE(loop.count(), 2);
    QVERIFY(!f.table.loopEnabled());
}

void TestTimerTable::noFilesGiveAnEmptyTable()
{
    // The folder holds no timer files here, so loading leaves every entry and the flash setting at
    // their defaults.
    Fixture f;
    TimerFiles::load(f.table);
    for (int i = 0; i < TimerTable::Count; ++i) {
        QCOMPARE(f.table.entry(i).macroName, QString());
        QVERIFY(!f.table.entry(i).enabled);
        QVERIFY(!f.table.entry(i).weekdaysOnly && !f.table.entry(i).weekendsOnly);
    }
    QVERIFY(!f.table.flashMainWindow());
}

void TestTimerTable::saveAndReloadByteForByte()
{
    Fixture f;
    f.table.setMacroName(0, QStringLiteral("evening.cro"));
    f.table.setStartTime(0, QStringLiteral("7:05:00 PM"));
    f.table.setEnabled(0, true);
    f.table.setWeekdaysOnly(0, true);
    f.table.setMacroName(TimerTable::Loop, QStringLiteral("cam.cro"));
    f.table.setStartTime(TimerTable::Loop, QStringLiteral("6:00:00 AM"));
    f.table.setEnabled(TimerTable::Loop, true);
    f.table.setWeekendsOnly(TimerTable::Loop, true);
    f.table.setFlashMainWindow(true);
    QVERIFY(TimerFiles::save(f.table));

    // Each entry is one double-quoted field ending in CRLF, in index order, with the loop entry
    // last.
    QCOMPARE(contents(f.file("tmr1.trb")), QByteArray("\"evening.cro\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"cam.cro\"\r\n"));
    QCOMPARE(contents(f.file("tmr2.trb")),
             QByteArray("\"7:05:00 PM\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"6:00:00 AM\"\r\n"));
    // The digits are enabled, weekdays only and weekends only, so entry 0 gives "110" and the loop
    // "101"; the last, unquoted line is the flash setting.
    QCOMPARE(contents(f.file("tmr3.trb")), QByteArray("\"110\"\r\n\"000\"\r\n\"000\"\r\n\"000\"\r\n\"000\"\r\n\"000\"\r\n"
                                                      "\"101\"\r\n1\r\n"));

    TimerTable reloaded(f.env.programFolder());
    TimerFiles::load(reloaded);
    for (int i = 0; i < TimerTable::Count; ++i)
        QCOMPARE(reloaded.entry(i), f.table.entry(i));
    QVERIFY(reloaded.flashMainWindow());
    QVERIFY(!reloaded.timersChanged());
}

void TestTimerTable::loadingAppliesTheRules()
{
    Fixture f;
    writeBytes(f.file("tmr1.trb"), "\"a.cro\"\r\n\"b.cro\"\r\n");
    writeBytes(f.file("tmr2.trb"), "\"1:00:00 AM\"\r\n");
    // The files list fewer entries than the table has, and entry 0's flags ask for both day
    // filters.
    writeBytes(f.file("tmr3.trb"), "\"111\"\r\n\"100\"\r\n");
    TimerFiles::load(f.table);
    QVERIFY(f.table.entry(0).enabled);
    // When both day digits are set, loading keeps weekends only.
    QVERIFY2(f.table.entry(0).weekendsOnly && !f.table.entry(0).weekdaysOnly, "both day digits: weekends only");
    QVERIFY2(!f.table.entry(1).enabled, "on without a time ends off");
    QCOMPARE(f.table.entry(1).macroName, QStringLiteral("b.cro"));
    QVERIFY2(f.table.entry(2).macroName.isEmpty(), "a short file leaves the rest at their defaults");
}

void TestTimerTable::badFiles_data()
{
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("weekends");

    // Each row gives the expected On and weekends states of entry 0 after loading these flag
    // bytes.
    QTest::newRow("letters") << QByteArray("\"abc\"\r\nxyz\r\n") << false << false;
    QTest::newRow("one character") << QByteArray("\"1\"\r\n") << true << true;
    QTest::newRow("five characters") << QByteArray("\"10000\"\r\n") << true << false;
    QTest::newRow("binary garbage") << QByteArray("\x01\xff\"\x00\x02\r\n\xfe", 9) << false << false;
    QTest::newRow("ten megabytes") << QByteArray(10 * 1024 * 1024, '1') << false << false;
}

void TestTimerTable::badFiles()
{
    QFETCH(QByteArray, flags);
    QFETCH(bool, enabled);
    QFETCH(bool, weekends);
    Fixture f;
    writeBytes(f.file("tmr1.trb"), "\"a.cro\"\r\n");
    writeBytes(f.file("tmr2.trb"), "\"1:00:00 AM\"\r\n");
    writeBytes(f.file("tmr3.trb"), flags);
    TimerFiles::load(f.table);
    QCOMPARE(f.table.entry(0).enabled, enabled);
    QCOMPARE(f.table.entry(0).weekendsOnly, weekends);
    // Loading does not mark the table as changed, even when its rules alter what the files say.
    QVERIFY(!f.table.timersChanged());
}

void TestTimerTable::textsRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    // Each name is also stored as a start time, so quoting and encoding are checked in tmr1.trb
    // and tmr2.trb.
    QTest::newRow("letters beyond Latin-1") << QStringLiteral("Światło w kuchni.cro");
    QTest::newRow("Latin-1 letters") << QStringLiteral("Küche à côté.cro");
    QTest::newRow("double quotes inside") << QStringLiteral("say \"hi\".cro");
    QTest::newRow("a double quote at each end") << QStringLiteral("\"quoted\"");
    QTest::newRow("two double quotes alone") << QStringLiteral("\"\"");
    QTest::newRow("commas and spaces at the ends") << QStringLiteral(" a, b .cro ");
    QTest::newRow("a full path") << QStringLiteral("/srv/my macros/日本.cro");
}

void TestTimerTable::textsRoundTrip()
{
    QFETCH(QString, name);
    Fixture f;
    f.table.setMacroName(1, name);
    f.table.setStartTime(1, name);
    f.table.setMacroName(TimerTable::Loop, name);
    QString error;
    QVERIFY2(TimerFiles::save(f.table, &error), qPrintable(error));

    TimerTable reloaded(f.env.programFolder());
    TimerFiles::load(reloaded);
    for (int i = 0; i < TimerTable::Count; ++i)
        QCOMPARE(reloaded.entry(i), f.table.entry(i));
}

void TestTimerTable::filesOfOlderVersions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");

    // Bytes of older files are read one byte per character, as Latin-1.
    QTest::newRow("Latin-1 letters") << QByteArray("\"K\xfc" "che.cro\"\r\n\"\xe9t\xe9.cro\"\r\n")
                                     << QStringList{QStringLiteral("Küche.cro"), QStringLiteral("été.cro")};
    QTest::newRow("one byte per character even where two could be UTF-8")
        << QByteArray("\"\xc3\xbc.cro\"\r\n\"caf\xe9.cro\"\r\n")
        << QStringList{QStringLiteral("Ã¼.cro"), QStringLiteral("café.cro")};
    // In the older layout a field ends at its second double quote, so the rest of the name is
    // lost.
    QTest::newRow("a quote in an old name ends it, as it always did")
        << QByteArray("\"say \"hi\".cro\"\r\n\"b.cro\"\r\n")
        << QStringList{QStringLiteral("say "), QStringLiteral("b.cro")};
    // An unquoted field is cut at the comma and trimmed of spaces.
    QTest::newRow("unquoted fields up to the comma") << QByteArray("  a.cro , 1\r\n\"\"\r\n")
                                                     << QStringList{QStringLiteral("a.cro"), QString()};
}

void TestTimerTable::filesOfOlderVersions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    Fixture f;
    writeBytes(f.file("tmr1.trb"), bytes);
    TimerFiles::load(f.table);
    // Only the entries listed in the row are compared.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(f.table.entry(i).macroName, names.at(i));
}

void TestTimerTable::aNameWithALineBreakIsRefused()
{
    Fixture f;
    // A first save of the empty table gives a baseline that the refused save must leave untouched.
    QVERIFY(TimerFiles::save(f.table));
    const QByteArray names = contents(f.file("tmr1.trb"));
    f.table.setMacroName(2, QStringLiteral("two\nlines.cro"));
    f.table.setStartTime(2, QStringLiteral("1:00:00 AM"));

    QString error;
    QVERIFY(!TimerFiles::save(f.table, &error));
    // The error names the timer by its 1-based number, so entry 2 appears as "Timer 3".
    QVERIFY2(error.contains(QStringLiteral("Timer 3")) && error.contains(QStringLiteral("line break")),
             qPrintable(error));
    QVERIFY(f.table.timersChanged());
    QCOMPARE(contents(f.file("tmr1.trb")), names);
    // Seven empty quoted fields hold 14 quotes, so tmr2.trb still has its baseline contents even
    // though timer 3's time was valid.
    QVERIFY2(contents(f.file("tmr2.trb")).count('"') == 14, "nothing of the set is written");
}

void TestTimerTable::statusTexts()
{
    Fixture f;
    f.table.setMacroName(0, QStringLiteral("evening.cro"));
    f.table.setStartTime(0, QStringLiteral("7:05:00 PM"));
    f.table.setEnabled(0, true);
    TimerLog::Pane pane = TimerLog::statusOf(f.table, 0);
    // With neither day filter set the text says Everyday, and the macro name follows on a
    // tab-indented line.
    QCOMPARE(pane.text, QStringLiteral("Timer 1, Set For Everyday at 7:05:00 PM\r\n\t(evening.cro)\r\n"));
    QCOMPARE(pane.colour, TimerLog::Set);
    f.table.setWeekendsOnly(0, true);
    QCOMPARE(TimerLog::statusOf(f.table, 0).text,
             QStringLiteral("Timer 1, Set For Weekends at 7:05:00 PM\r\n\t(evening.cro)\r\n"));
    pane = TimerLog::statusOf(f.table, TimerTable::Loop);
    // The loop entry has no macro name here, so it reports Not Set.
    QCOMPARE(pane.text, QStringLiteral("Loop Timer, Not Set!\r\n"));
    QCOMPARE(pane.colour, TimerLog::NotSet);

    TimerLog log;
    QSignalSpy panes(&log, &TimerLog::paneChanged);
    log.refreshTimerStatus(f.table);
    // A refresh emits paneChanged once for each pane.
    QCOMPARE(panes.count(), TimerLog::PaneCount);
    log.append(QStringLiteral("a"));
    log.append(QStringLiteral("b"));
    // Appended texts are joined with no separator.
    QCOMPARE(log.text(), QStringLiteral("ab"));
}

QTEST_GUILESS_MAIN(TestTimerTable)
#include "test_timertable.moc"
