/*
 * Tests SoundSetup, the editing layer between the sounds window and EventSounds. It keeps its own
 * shown path for each event and a changed flag. Paths go into force in EventSounds and are written
 * to the store only on apply or restore. Each test builds a Fixture over the TRB table with the
 * folder "/program", an in-memory store and a recording player. The tests then check what is
 * shown, what is in force, what is stored and how often the flag signal fires.
 */
#include "memorysettingsstore.h"
#include "recordingsoundplayer.h"
#include "sounds/eventsounds.h"
#include "sounds/soundsetup.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kFolder = QStringLiteral("/program");

struct Fixture
{
    // Reads the event's key with "-" as the fallback, so "-" means nothing has been written for
    // that event.
    QString stored(int event) const
    {
        return store.read(QString::fromLatin1(SoundsSection), QString::fromLatin1(TrbSoundEvents[event].key), "-");
    }

    MemorySettingsStore store;
    RecordingSoundPlayer player;
    // Members are built in declaration order, so the store and player exist before EventSounds,
    // and EventSounds exists before the SoundSetup that refers to it.
    EventSounds sounds{TrbSounds, store, player, kFolder};
    SoundSetup setup{sounds};
    // The spy is made last, so it counts only changedFlagChanged emissions after the setup has
    // been constructed.
    QSignalSpy flag{&setup, &SoundSetup::changedFlagChanged};
};

} // namespace

class TestSoundSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsThePathsInForce();
    void onlyARealChangeSetsTheFlag_data();
    void onlyARealChangeSetsTheFlag();
    void applyPutsEveryShownPathInForce();
    void resetDropsWhatWasNotApplied();
    void restoreAppliesTheDefaultsAtOnce();
};

void TestSoundSetup::showsThePathsInForce()
{
    Fixture f;
    f.sounds.setPath(TrbSound::TimerStarts, QStringLiteral("none"));
    // setPath changes only what is in force, so reset is needed for the setup to reread it;
    // captions keep the leading space the window list shows.
    f.setup.reset();
    QCOMPARE(f.setup.eventCount(), 5);
    QCOMPARE(f.setup.caption(TrbSound::TimerStarts), QStringLiteral(" Timer Starts"));
    QCOMPARE(f.setup.shownPath(TrbSound::TimerStarts), QStringLiteral("none"));
    QCOMPARE(f.setup.shownPath(TrbSound::ButtonClick), kFolder + QStringLiteral("/click.wav"));
    QVERIFY(!f.setup.isChanged());
}

void TestSoundSetup::onlyARealChangeSetsTheFlag_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("changed");
    QTest::newRow("another file") << "/sounds/chime.wav" << true;
    QTest::newRow("none") << "none" << true;
    // This path equals the default in force (kFolder plus "/click.wav"), so setting it is no
    // change: no flag and no shownPathChanged.
    QTest::newRow("the same file") << "/program/click.wav" << false;
}

void TestSoundSetup::onlyARealChangeSetsTheFlag()
{
    QFETCH(QString, path);
    QFETCH(bool, changed);
    Fixture f;
    QSignalSpy shown(&f.setup, &SoundSetup::shownPathChanged);
    f.setup.setShownPath(TrbSound::ButtonClick, path);
    QCOMPARE(f.setup.isChanged(), changed);
    QCOMPARE(f.flag.count(), changed ? 1 : 0);
    QCOMPARE(shown.count(), changed ? 1 : 0);
    // Shown only: nothing is in force or stored yet.
    QCOMPARE(f.sounds.path(TrbSound::ButtonClick), kFolder + QStringLiteral("/click.wav"));
    // "-" proves nothing was written to the store before apply.
    QCOMPARE(f.stored(TrbSound::ButtonClick), QStringLiteral("-"));
}

void TestSoundSetup::applyPutsEveryShownPathInForce()
{
    Fixture f;
    // silence sets the shown path to "none" without touching what is in force, as apply then
    // shows.
    f.setup.silence(TrbSound::ResizeWindow);
    f.setup.setShownPath(TrbSound::MacroSendsCommand, QStringLiteral("/sounds/chime.wav"));
    f.setup.apply();
    QVERIFY(!f.setup.isChanged());
    QCOMPARE(f.sounds.path(TrbSound::ResizeWindow), QStringLiteral("none"));
    QCOMPARE(f.sounds.path(TrbSound::MacroSendsCommand), QStringLiteral("/sounds/chime.wav"));
    QCOMPARE(f.stored(TrbSound::ResizeWindow), QStringLiteral("none"));
    QCOMPARE(f.stored(TrbSound::MacroSendsCommand), QStringLiteral("/sounds/chime.wav"));
    // Every event is written, the unchanged ones too.
    QCOMPARE(f.stored(TrbSound::ButtonClick), kFolder + QStringLiteral("/click.wav"));
}

void TestSoundSetup::resetDropsWhatWasNotApplied()
{
    Fixture f;
    f.setup.silence(TrbSound::ItemGetsRecorded);
    f.setup.reset();
    QCOMPARE(f.setup.shownPath(TrbSound::ItemGetsRecorded), kFolder + QStringLiteral("/rec.wav"));
    QVERIFY(!f.setup.isChanged());
    // Two flag signals: one when silence sets the flag, one when reset clears it.
    QCOMPARE(f.flag.count(), 2);
}

void TestSoundSetup::restoreAppliesTheDefaultsAtOnce()
{
    Fixture f;
    // savePath both stores "none" and puts it in force, so reset then shows "none" for every event
    // before the restore.
    for (int event = 0; event < TrbSound::Count; ++event)
        f.sounds.savePath(event, QStringLiteral("none"));
    f.setup.reset();
    // restoreDefaults needs no apply: the defaults are shown, in force and stored at once, and the
    // flag stays clear.
    f.setup.restoreDefaults();
    QVERIFY(!f.setup.isChanged());
    for (int event = 0; event < TrbSound::Count; ++event) {
        const QString expected = kFolder + QLatin1Char('/') + QLatin1String(TrbSoundEvents[event].defaultFile);
        QCOMPARE(f.setup.shownPath(event), expected);
        QCOMPARE(f.sounds.path(event), expected);
        QCOMPARE(f.stored(event), expected);
    }
}

QTEST_GUILESS_MAIN(TestSoundSetup)
#include "test_soundsetup.moc"
