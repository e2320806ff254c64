#include "filecontents.h"
#include "filesizelimit.h"
#include "testenvironment.h"
#include "timers/timerfiles.h"
#include "timers/timertable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every field of a table, one line per timer, so a mixed set shows at a glance.
QString describe(const TimerTable &table)
{
    QString text;
    for (int i = 0; i < TimerTable::Count; ++i) {
        const TimerEntry &entry = table.entry(i);
        text += QStringLiteral("%1 [%2] [%3] on %4 M-F %5 S-S %6\n")
                    .arg(QString::number(i), entry.macroName, entry.startTime, QString::number(entry.enabled),
                         QString::number(entry.weekdaysOnly), QString::number(entry.weekendsOnly));
    }
    return text + QStringLiteral("flash %1").arg(table.flashMainWindow());
}

// A program folder with an old set of timers saved, and a new set that
// differs from it in every one of the three files.
struct Fixture
{
    Fixture()
    {
        QDir().mkpath(folder());
        fill(oldSet, QStringLiteral("a.cro"), QStringLiteral("7:00:00 PM"), false);
        fill(newSet, QStringLiteral("b.cro"), QStringLiteral("8:30:00 AM"), true);
        if (!TimerFiles::save(oldSet))
            qFatal("the old set cannot be saved");
    }

    static void fill(TimerTable &table, const QString &macro, const QString &time, bool weekends)
    {
        for (int i = 0; i < 3; ++i) {
            table.setMacroName(i, macro);
            table.setStartTime(i, time);
            table.setEnabled(i, true);
            table.setWeekdaysOnly(i, !weekends);
            table.setWeekendsOnly(i, weekends);
        }
        table.setFlashMainWindow(weekends);
    }

    QString folder() const { return env.programFolder(); }
    QString file(const QString &name) const { return folder() + QLatin1Char('/') + name; }
    // The timers as the next start reads them.
    QString loaded() const
    {
        TimerTable table(folder());
        TimerFiles::load(table);
        return describe(table);
    }
    QStringList folderEntries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    TestEnvironment env;
    TimerTable oldSet{env.programFolder()};
    TimerTable newSet{env.programFolder()};
};

// Real file operations, counted as they are asked for. In one way of
// breaking, the numbered step fails; in the other, that step and all after
// it do nothing, as when the program stops dead there.
class BrokenStep final : public FileOperations
{
public:
    enum Way { Fails, StopsDead };

    BrokenStep(Way way, int step)
        : m_way(way)
        , m_step(step)
    {
    }

    bool write(const QString &path, const QByteArray &bytes, QString *reason) override
    {
        return proceed(reason) && real().write(path, bytes, reason);
    }
    bool rename(const QString &from, const QString &to, QString *reason) override
    {
        return proceed(reason) && real().rename(from, to, reason);
    }
    bool remove(const QString &path, QString *reason) override
    {
        return proceed(reason) && real().remove(path, reason);
    }
    void syncFolder(const QString &folder) override
    {
        QString reason;
        if (proceed(&reason))
            real().syncFolder(folder);
    }
    bool reached() const { return m_count > m_step; }

private:
    bool proceed(QString *reason)
    {
        const int step = m_count++;
        if (m_way == Fails ? step != m_step : step < m_step)
            return true;
        *reason = QStringLiteral("broken on purpose");
        return false;
    }

    Way m_way;
    int m_step;
    int m_count = 0;
};

const QStringList kTimerFiles{QStringLiteral("tmr1.trb"), QStringLiteral("tmr2.trb"), QStringLiteral("tmr3.trb")};

} // namespace

class TestTimerFileSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFullDiskKeepsTheOldSet();
    void aFileThatCannotBeReplaced();
    void everyStepBroken_data();
    void everyStepBroken();
    void reloadCarriesOverWhatDiffers_data();
    void reloadCarriesOverWhatDiffers();
    void reloadOfAnUnreadableFileKeepsTheTable_data();
    void reloadOfAnUnreadableFileKeepsTheTable();
};

void TestTimerFileSet::aFullDiskKeepsTheOldSet()
{
    Fixture f;
    QString error;
    {
        // The new start times make tmr2.trb the largest file (58 bytes, the
        // others 43 and 52): only that one runs out of room.
        FileSizeLimit full(55);
        QVERIFY(!TimerFiles::save(f.newSet, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("tmr2.trb")), qPrintable(error));
    QVERIFY(f.newSet.timersChanged());
    QCOMPARE(f.loaded(), describe(f.oldSet));
    QCOMPARE(f.folderEntries(), kTimerFiles);

    QVERIFY(TimerFiles::save(f.newSet, &error));
    QCOMPARE(f.loaded(), describe(f.newSet));
}

void TestTimerFileSet::aFileThatCannotBeReplaced()
{
    Fixture f;
    // A folder full of things where tmr2.trb should be: no file can be renamed over it.
    QVERIFY(QFile::remove(f.file(QStringLiteral("tmr2.trb"))));
    QVERIFY(QDir().mkpath(f.file(QStringLiteral("tmr2.trb/inside"))));
    const QString before = f.loaded();

    QString error;
    const bool saved = TimerFiles::save(f.newSet, &error);
    const QString after = f.loaded();
    QVERIFY2(after == before || after == describe(f.newSet), qPrintable(after));
    QCOMPARE(saved, after == describe(f.newSet));
    QCOMPARE(f.newSet.timersChanged(), !saved);

    // A later save while it is still there is told as it ends up.
    TimerTable later(f.folder());
    Fixture::fill(later, QStringLiteral("c.cro"), QStringLiteral("9:00:00 PM"), false);
    const bool savedLater = TimerFiles::save(later, &error);
    QVERIFY2(savedLater || error.contains(QStringLiteral("tmr2.trb")), qPrintable(error));
    QCOMPARE(f.loaded(), savedLater ? describe(later) : after);

    // Once it is out of the way, the next load puts the set in place and tidies up.
    QVERIFY(QDir(f.file(QStringLiteral("tmr2.trb"))).removeRecursively());
    QCOMPARE(f.loaded(), savedLater ? describe(later) : after);
    const QStringList withoutTimes{QStringLiteral("tmr1.trb"), QStringLiteral("tmr3.trb")};
    QCOMPARE(f.folderEntries(), saved || savedLater ? kTimerFiles : withoutTimes);
}

void TestTimerFileSet::everyStepBroken_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("a step fails") << int(BrokenStep::Fails);
    QTest::newRow("the program stops dead at a step") << int(BrokenStep::StopsDead);
}

void TestTimerFileSet::everyStepBroken()
{
    QFETCH(int, way);
    QSet<QString> outcomes;
    for (int step = 0;; ++step) {
        Fixture f;
        BrokenStep broken(BrokenStep::Way(way), step);
        QString error;
        const bool saved = TimerFiles::save(f.newSet, &error, broken);
        if (!broken.reached()) {
            QVERIFY(saved);
            break;
        }
        // The next start, when files work again.
        const QString after = f.loaded();
        const QString where = QStringLiteral("broken at step %1: ").arg(step);
        QVERIFY2(after == describe(f.oldSet) || after == describe(f.newSet), qPrintable(where + after));
        outcomes << after;
        if (way == BrokenStep::Fails) {
            QVERIFY2(saved == (after == describe(f.newSet)), qPrintable(where + error));
            QVERIFY2(saved || error.contains(QStringLiteral("broken on purpose")), qPrintable(where + error));
            QCOMPARE(f.newSet.timersChanged(), !saved);
        }
        QVERIFY2(f.folderEntries() == kTimerFiles, qPrintable(where + f.folderEntries().join(u' ')));

        // And the set saves whole again.
        QVERIFY(TimerFiles::save(f.oldSet, &error));
        QCOMPARE(f.loaded(), describe(f.oldSet));
    }
    QCOMPARE(outcomes.size(), 2);
}

void TestTimerFileSet::reloadCarriesOverWhatDiffers_data()
{
    QTest::addColumn<bool>("newTimers");
    QTest::addColumn<bool>("loopBefore");
    QTest::addColumn<bool>("loopInFiles");
    QTest::addColumn<QList<bool>>("loopSwitched");
    QTest::newRow("nothing differs") << false << true << true << QList<bool>{};
    // A loop that stays on is never switched off on the way, which would end its pass.
    QTest::newRow("timers differ, loop stays on") << true << true << true << QList<bool>{};
    QTest::newRow("loop switched on") << false << false << true << QList<bool>{true};
    QTest::newRow("loop switched off") << true << true << false << QList<bool>{false};
}

void TestTimerFileSet::reloadCarriesOverWhatDiffers()
{
    QFETCH(bool, newTimers);
    QFETCH(bool, loopBefore);
    QFETCH(bool, loopInFiles);
    QFETCH(QList<bool>, loopSwitched);
    Fixture f;
    const auto withLoop = [](TimerTable &table, bool on) {
        table.setMacroName(TimerTable::Loop, QStringLiteral("loop.cro"));
        table.setEnabled(TimerTable::Loop, on);
    };
    TimerTable &files = newTimers ? f.newSet : f.oldSet;
    withLoop(files, loopInFiles);
    QVERIFY(TimerFiles::save(files));
    TimerTable inUse(f.folder());
    Fixture::fill(inUse, QStringLiteral("a.cro"), QStringLiteral("7:00:00 PM"), false);
    withLoop(inUse, loopBefore);
    inUse.setTimersChanged(true);
    QSignalSpy entries(&inUse, &TimerTable::entryChanged);
    QSignalSpy loop(&inUse, &TimerTable::loopEnabledChanged);

    QString error;
    QVERIFY2(TimerFiles::reload(inUse, &error), qPrintable(error));
    QCOMPARE(describe(inUse), f.loaded());
    QCOMPARE(describe(inUse), describe(files));
    QVERIFY(!inUse.timersChanged());
    QList<bool> switched;
    for (const QList<QVariant> &signal : loop)
        switched << signal.at(0).toBool();
    QCOMPARE(switched, loopSwitched);
    QCOMPARE(entries.isEmpty(), !newTimers && loopBefore == loopInFiles);
}

void TestTimerFileSet::reloadOfAnUnreadableFileKeepsTheTable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
    QTest::newRow("far too large") << QStringLiteral("large");
}

void TestTimerFileSet::reloadOfAnUnreadableFileKeepsTheTable()
{
    QFETCH(QString, damage);
    Fixture f;
    TimerTable inUse(f.folder());
    TimerFiles::load(inUse);
    const QString before = describe(inUse);
    QVERIFY(TimerFiles::save(f.newSet));
    const QString times = f.file(QStringLiteral("tmr2.trb"));
    if (damage == u"folder") {
        QVERIFY(QFile::remove(times));
        QVERIFY(QDir().mkdir(times));
    } else {
        QFile file(times);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1024 * 1024, 'x'));
    }

    QString error;
    QVERIFY(!TimerFiles::reload(inUse, &error));
    QVERIFY2(error.contains(QStringLiteral("tmr2.trb")), qPrintable(error));
    // Not the new names without their times: all as it was.
    QCOMPARE(describe(inUse), before);
}

QTEST_GUILESS_MAIN(TestTimerFileSet)
#include "test_timerfileset.moc"
