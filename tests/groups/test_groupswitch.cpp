/*
 * Drives GroupSwitch against recording helpers that all append to one shared log, so a test can
 * check the exact order of clicks, flashing signals, sends, waits and focus requests. The Fixture
 * writes two group pattern files into a temporary program folder. Each test then calls one
 * switching method and compares either the whole log or outline(), which keeps only group frames,
 * waits between groups and clicks. Stored groups 0 and 5 hold different patterns, so the log shows
 * which group a call reached.
 */
#include "groups/groupsender.h"
#include "groups/groupswitch.h"
#include "fixturefiles.h"
#include "loggingsoundplayer.h"
#include "loggingwaiter.h"
#include "memorysettingsstore.h"
#include "recordingsender.h"
#include "sounds/eventsounds.h"
#include "store/quickbuttonsettings.h"
#include "testenvironment.h"

#include <QDir>
#include <QTest>

namespace {

// One log for what is sent, waited and done around it, so order shows.
struct Fixture
{
    // The members are built before this body runs, so GroupSwitch already exists when the group
    // files are written; the expected sends show that it reads them at call time.
    Fixture()
    {
        QDir().mkpath(env.programFolder());
        // click.wav is the file that the clicks player maps to the log line "click".
        writeFile(env.programFolder() + QStringLiteral("/click.wav"), QByteArray());
        Groups::write(env.programFolder(), 0, {"0110000000000000"});
        Groups::write(env.programFolder(), 5, {"0111000000000000"});
        groups.setMainWindowVisible(true);
        // Both connections use groups as their context, so they end with it. The main window
        // starts visible, so a focus request is expected unless a test hides the window.
        QObject::connect(&groups, &GroupSwitch::sending, &groups,
                         [this](bool on) { log << (on ? "flash on" : "flash off"); });
        QObject::connect(&groups, &GroupSwitch::focusMainWindowRequested, &groups, [this] { log << "focus"; });
    }
    void setMainVisible(bool visible) { groups.setMainWindowVisible(visible); }
    void setSoundsOn(bool on) { sounds.setMasterOn(on); }
    // Only the group frames and the waits between groups, not the group sender's own.
    QStringList outline() const
    {
        QStringList lines;
        for (const QString &line : log) {
            // For example, the group sender's sequence return pattern, sleep 250, send, wait 0.75,
            // return reduces to the send line alone.
            if (line.startsWith(u"send ") || (line.startsWith(u"wait ") && line != u"wait 0.75") || line == u"click")
                lines << line;
        }
        return lines;
    }

    TestEnvironment env;
    QStringList log;
    // Declaration order is construction order: log comes before the loggers that write to it, and
    // sender, waiter and sounds come before groups, which is built from them.
    RecordingSender sender{log};
    LoggingWaiter waiter{log};
    MemorySettingsStore settings;
    LoggingSoundPlayer clicks{log, {{QStringLiteral("click.wav"), QStringLiteral("click")}}};
    EventSounds sounds{TrbSounds, settings, clicks, env.programFolder()};
    GroupSwitch groups{env.programFolder(), sender, waiter, sounds};
};

// Minutes, seconds and the group are strings, and the group counts from 1: "1" reaches stored
// group 0 and "6" reaches stored group 5, as the expected sends show.
QuickButtonSettings quick(const QString &group, const QString &minutes, const QString &seconds)
{
    return {QStringLiteral("PA&NIC"), minutes, seconds, group, QStringLiteral("1"), QStringLiteral("9")};
}

} // namespace

class TestGroupSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchingWrapsTheSending_data();
    void switchingWrapsTheSending();
    void missingGroupStillStopsTheFlashing();
    void delayedOffFollowsTheDelay();
    void secondDelayFinishesInsideTheFirst();
    void quickRoutine_data();
    void quickRoutine();
};

void TestGroupSwitch::switchingWrapsTheSending_data()
{
    QTest::addColumn<bool>("mainVisible");
    QTest::addColumn<bool>("soundsOn");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // A click plays only when sounds are on, and focus follows the send only when the main window
    // is visible; the flash goes on and off in every row.
    QTest::newRow("visible, sounds on") << true << true << QStringList{"click", "flash on"}
                                        << QStringList{"focus", "flash off"};
    QTest::newRow("sounds off") << true << false << QStringList{"flash on"} << QStringList{"focus", "flash off"};
    QTest::newRow("in the tray") << false << true << QStringList{"flash on"} << QStringList{"flash off"};
}

void TestGroupSwitch::switchingWrapsTheSending()
{
    QFETCH(bool, mainVisible);
    QFETCH(bool, soundsOn);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    Fixture f;
    f.setMainVisible(mainVisible);
    f.setSoundsOn(soundsOn);
    f.groups.switchOff(0);
    // These are the group sender's own steps for group 0. The frame sent when switching off
    // differs from the stored pattern.
    const QStringList sending{"return pattern", "sleep 250", "send 0110000000100000", "wait 0.75", "return"};
    QCOMPARE(f.log, before + sending + after);
}

void TestGroupSwitch::missingGroupStillStopsTheFlashing()
{
    Fixture f;
    // No group 3 file exists, so nothing is sent, yet the flash still goes on and off and focus is
    // still requested.
    f.groups.switchOn(3);
    QCOMPARE(f.log, QStringList({"click", "flash on", "focus", "flash off"}));
}

void TestGroupSwitch::delayedOffFollowsTheDelay()
{
    Fixture f;
    f.setSoundsOn(false);
    // Ninety seconds on: the stored pattern, one wait of 90, then the same frame that switching
    // off sends.
    f.groups.switchOnFor(0, 90);
    QCOMPARE(f.outline(), QStringList({"send 0110000000000000", "wait 90", "send 0110000000100000"}));
}

void TestGroupSwitch::secondDelayFinishesInsideTheFirst()
{
    Fixture f;
    f.setSoundsOn(false);
    bool nested = false;
    // Runs during the outer 90-second wait. nested keeps the inner call's own 5-second wait from
    // starting it again; the check relies on the log already ending with the wait line when this
    // hook runs.
    f.waiter.onWait = [&] {
        if (f.log.last() == u"wait 90" && !nested) {
            nested = true;
            f.groups.switchOnFor(5, 5);
        }
    };
    f.groups.switchOnFor(0, 90);
    // The inner group finishes, including its off frame, before the outer group's off frame is
    // sent.
    QCOMPARE(f.outline(), QStringList({"send 0110000000000000", "wait 90", "send 0111000000000000", "wait 5",
                                       "send 0111000000100000", "send 0110000000100000"}));
}

void TestGroupSwitch::quickRoutine_data()
{
    QTest::addColumn<QuickButtonSettings>("settings");
    QTest::addColumn<QStringList>("expected");
    // Each timed run logs click, on frame, wait, click, off frame, click.
    QTest::newRow("group 6, 30 s") << quick("6", "00", "30")
                                   << QStringList{"click", "send 0111000000000000", "wait 30", "click",
                                                  "send 0111000000100000", "click"};
    // 01 minutes and 05 seconds give a 65-second wait.
    QTest::newRow("minutes and seconds") << quick("1", "01", "05")
                                         << QStringList{"click", "send 0110000000000000", "wait 65", "click",
                                                        "send 0110000000100000", "click"};
    // A zero time sends only the on frame, with no later click.
    QTest::newRow("no time leaves it on") << quick("6", "00", "0") << QStringList{"click", "send 0111000000000000"};
    // An empty group, group 7 and group 0 send nothing and play no click.
    QTest::newRow("empty group") << quick("", "00", "30") << QStringList{};
    QTest::newRow("group 7") << quick("7", "00", "30") << QStringList{};
    QTest::newRow("group 0") << quick("0", "00", "30") << QStringList{};
}

void TestGroupSwitch::quickRoutine()
{
    QFETCH(QuickButtonSettings, settings);
    QFETCH(QStringList, expected);
    Fixture f;
    f.groups.runQuick(settings);
    QCOMPARE(f.outline(), expected);
    // A run that does anything requests focus before its first click.
    if (!expected.isEmpty())
        QCOMPARE(f.log.first(), QStringLiteral("focus"));
}

QTEST_GUILESS_MAIN(TestGroupSwitch)
#include "test_groupswitch.moc"
