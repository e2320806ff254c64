/*
 * Tests EventSounds, which maps each event of a SoundTable (TrbSounds or QuillmarkSounds) to a
 * file path and plays it through a player. A Fixture creates every default file of both tables in
 * a scratch program folder and makes it the working folder. It also supplies an in-memory store
 * and a RecordingSoundPlayer, whose played() list the tests compare. The cases cover defaults,
 * per-event keys in the Sounds section and which paths actually play. Further cases cover the
 * per-program master switch, setPath() for this run against savePath() to the store, rereading
 * with loadPaths(), and out-of-range events.
 */
#include "memorysettingsstore.h"
#include "platform/inisettingsstore.h"
#include "recordingsoundplayer.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// A program folder holding the default files of both programs (their contents
// do not matter here), made the working folder as both programs do at start.
class Fixture
{
public:
    // Saves the current folder first so the destructor can restore it; each default file of both
    // tables is created empty.
    Fixture()
        : m_previousFolder(QDir::currentPath())
    {
        QDir().mkpath(folder());
        for (const SoundTable *table : {&TrbSounds, &QuillmarkSounds}) {
            for (const SoundEvent &event : table->events)
                touch(QString::fromLatin1(event.defaultFile));
        }
        // The folder is made current last, after the files exist, so relative sound paths resolve
        // inside it.
        QDir::setCurrent(folder());
    }
    // Restoring the saved folder keeps one test's working folder from leaking into the next.
    ~Fixture() { QDir::setCurrent(m_previousFolder); }
    // Without copies or moves, only one object restores the saved folder.
    Q_DISABLE_COPY_MOVE(Fixture)

    QString folder() const { return env.programFolder(); }
    QString inFolder(const QString &name) const { return folder() + QLatin1Char('/') + name; }
    // Creates or truncates an empty file and returns its full path; a file that cannot be created
    // stops the whole run through qFatal.
    QString touch(const QString &name) const
    {
        QFile file(inFolder(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    TestEnvironment env;
    MemorySettingsStore store;
    RecordingSoundPlayer player;

private:
    QString m_previousFolder;
};

// Any program name other than "trb" gets QuillmarkSounds.
const SoundTable &tableFor(const QString &program)
{
    return program == QLatin1String("trb") ? TrbSounds : QuillmarkSounds;
}

} // namespace

class TestEventSounds : public QObject
{
    Q_OBJECT

private slots:
    void eventTable_data();
    void eventTable();
    void storedPathReplacesOnlyItsEvent_data();
    void storedPathReplacesOnlyItsEvent();
    void clickKeyWrittenMixedCaseIsReadBack();
    void playFollowsPath_data();
    void playFollowsPath();
    void masterSwitchGatesOnlyPlayIfEnabled_data();
    void masterSwitchGatesOnlyPlayIfEnabled();
    void masterSwitchIsReadFromProgramKey_data();
    void masterSwitchIsReadFromProgramKey();
    void toggleStoresTrueOrFalseUnderProgramKey_data();
    void toggleStoresTrueOrFalseUnderProgramKey();
    void setPathChangesThisRunOnly();
    void savePathStoresUnderEventKey();
    void quillmarkRereadsPaths();
    void quillmarkDataMovePlaysRecFromStart();
    void noSelectedEventPlaysNothing();
};

void TestEventSounds::eventTable_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("defaultFile");

    // The enum value, cast to int, is also the index into the table's events; every caption starts
    // with a space.
    QTest::newRow("trb button click") << "trb" << int(TrbSound::ButtonClick) << " Button Click" << "click.wav";
    QTest::newRow("trb resize window") << "trb" << int(TrbSound::ResizeWindow) << " Resize Window" << "expand.wav";
    QTest::newRow("trb item gets recorded")
        << "trb" << int(TrbSound::ItemGetsRecorded) << " Item gets Recorded" << "rec.wav";
    QTest::newRow("trb timer starts") << "trb" << int(TrbSound::TimerStarts) << " Timer Starts" << "tmrstart.wav";
    QTest::newRow("trb macro sends command")
        << "trb" << int(TrbSound::MacroSendsCommand) << " Macro sends command" << "tick.wav";
    QTest::newRow("quillmark button click")
        << "quillmark" << int(QuillmarkSound::ButtonClick) << " Button Click" << "click.wav";
    QTest::newRow("quillmark data moves in editor")
        << "quillmark" << int(QuillmarkSound::DataMovesInEditor) << " Data Moves in Editor" << "rec.wav";
    QTest::newRow("quillmark resize window")
        << "quillmark" << int(QuillmarkSound::ResizeWindow) << " Resize Window" << "expand.wav";
}

// With nothing stored, each event plays its own default file from the program folder.
void TestEventSounds::eventTable()
{
    QFETCH(QString, program);
    QFETCH(int, event);
    QFETCH(QString, caption);
    QFETCH(QString, defaultFile);
    Fixture f;
    EventSounds sounds(tableFor(program), f.store, f.player, f.folder());

    QCOMPARE(QString::fromLatin1(sounds.table().events[event].caption), caption);
    // With nothing stored, path() and defaultPath() agree and both are absolute paths inside the
    // folder.
    QCOMPARE(sounds.path(event), f.inFolder(defaultFile));
    QCOMPARE(sounds.defaultPath(event), f.inFolder(defaultFile));
    sounds.play(event);
    // play() hands that path to the player exactly once.
    QCOMPARE(f.player.played(), QStringList{f.inFolder(defaultFile)});
}

void TestEventSounds::storedPathReplacesOnlyItsEvent_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("key");

    // Each row names one event's key in the Sounds section; the click key appears in both of its
    // spellings.
    QTest::newRow("trb click, written as the sound window spells it")
        << "trb" << int(TrbSound::ButtonClick) << "defSound";
    QTest::newRow("trb click, spelt as start-up reads it") << "trb" << int(TrbSound::ButtonClick) << "defsound";
    QTest::newRow("trb resize") << "trb" << int(TrbSound::ResizeWindow) << "defZSound";
    QTest::newRow("trb recorded") << "trb" << int(TrbSound::ItemGetsRecorded) << "RecSound";
    QTest::newRow("trb timer start") << "trb" << int(TrbSound::TimerStarts) << "defTsound";
    QTest::newRow("trb per command") << "trb" << int(TrbSound::MacroSendsCommand) << "defMsound";
    QTest::newRow("quillmark click") << "quillmark" << int(QuillmarkSound::ButtonClick) << "MdefSound";
    QTest::newRow("quillmark data move") << "quillmark" << int(QuillmarkSound::DataMovesInEditor) << "MovSound";
    QTest::newRow("quillmark resize") << "quillmark" << int(QuillmarkSound::ResizeWindow) << "MdefZSound";
}

void TestEventSounds::storedPathReplacesOnlyItsEvent()
{
    QFETCH(QString, program);
    QFETCH(int, event);
    QFETCH(QString, key);
    Fixture f;
    const QString chosen = f.touch(QStringLiteral("chosen.wav"));
    // The path is written before construction, because the constructor reads stored paths.
    f.store.write(QStringLiteral("Sounds"), key, chosen);

    EventSounds sounds(tableFor(program), f.store, f.player, f.folder());

    // Every event is checked: the chosen file for the keyed event only, and defaults for all
    // others.
    for (int other = 0; other < int(sounds.table().events.size()); ++other)
        QCOMPARE(sounds.path(other), other == event ? chosen : sounds.defaultPath(other));
}

// The sound window writes "defSound", start-up reads "defsound": through the
// real store both name one value.
void TestEventSounds::clickKeyWrittenMixedCaseIsReadBack()
{
    Fixture f;
    const QString iniPath = f.env.filePath(QStringLiteral("Torbrisk.ini"));
    const QString chosen = f.touch(QStringLiteral("chosen.wav"));
    {
        IniSettingsStore store(iniPath);
        EventSounds sounds(TrbSounds, store, f.player, f.folder());
        sounds.savePath(TrbSound::ButtonClick, chosen);
    }
    QSettings raw(iniPath, QSettings::IniFormat);
    // The raw file holds exactly one group and the key spelled "defSound", not lower case.
    QCOMPARE(raw.childGroups(), QStringList{"Sounds"});
    raw.beginGroup(QStringLiteral("Sounds"));
    QCOMPARE(raw.childKeys(), QStringList{"defSound"});

    IniSettingsStore store(iniPath);
    EventSounds sounds(TrbSounds, store, f.player, f.folder());
    // A fresh store reads the saved value back as the click path.
    QCOMPARE(sounds.path(TrbSound::ButtonClick), chosen);
}

void TestEventSounds::playFollowsPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("plays");

    // Relative paths resolve in the program folder, the working folder.
    QTest::newRow("full path of a file plays") << "%1/click.wav" << true;
    QTest::newRow("bare name of a file in the working folder plays") << "click.wav" << true;
    QTest::newRow("any file plays, not only wave files") << "%1/notes.txt" << true;
    // Only lower-case "none" silences an event; both none and None exist as files, so existence is
    // not what decides.
    QTest::newRow("none plays nothing, although a file of that name exists") << "none" << false;
    QTest::newRow("None is a file name, not the word that silences") << "None" << true;
    QTest::newRow("missing file plays nothing") << "%1/gone.wav" << false;
    // A folder exists but is not a file, so nothing plays.
    QTest::newRow("folder plays nothing") << "%1" << false;
    QTest::newRow("empty path plays nothing") << "" << false;
}

void TestEventSounds::playFollowsPath()
{
    QFETCH(QString, path);
    QFETCH(bool, plays);
    Fixture f;
    f.touch(QStringLiteral("none"));
    f.touch(QStringLiteral("None"));
    f.touch(QStringLiteral("notes.txt"));
    // The %1 marker becomes the program folder.
    if (path.contains(QLatin1String("%1")))
        path = path.arg(f.folder());
    EventSounds sounds(TrbSounds, f.store, f.player, f.folder());

    sounds.setPath(TrbSound::ButtonClick, path);
    sounds.playIfEnabled(TrbSound::ButtonClick);
    // Both calls apply the same check, so a path that plays appears twice in played(), once from
    // each call.
    sounds.playFile(path);

    const QStringList expected = plays ? QStringList{path, path} : QStringList{};
    QCOMPARE(f.player.played(), expected);
}

void TestEventSounds::masterSwitchGatesOnlyPlayIfEnabled_data()
{
    QTest::addColumn<bool>("masterOn");
    QTest::addColumn<bool>("unconditional");
    QTest::addColumn<bool>("plays");

    QTest::newRow("switch on, click sound plays") << true << false << true;
    QTest::newRow("switch off, click sound is silent") << false << false << false;
    QTest::newRow("switch on, timer start plays") << true << true << true;
    QTest::newRow("switch off, timer start still plays") << false << true << true;
}

void TestEventSounds::masterSwitchGatesOnlyPlayIfEnabled()
{
    QFETCH(bool, masterOn);
    QFETCH(bool, unconditional);
    QFETCH(bool, plays);
    Fixture f;
    EventSounds sounds(TrbSounds, f.store, f.player, f.folder());
    // setMasterOn() also writes the store, which does not matter for this test.
    sounds.setMasterOn(masterOn);

    // TimerStarts through play() stands for unconditional sounds; ButtonClick through
    // playIfEnabled() stands for gated ones.
    const int event = unconditional ? TrbSound::TimerStarts : TrbSound::ButtonClick;
    if (unconditional)
        sounds.play(event);
    else
        sounds.playIfEnabled(event);

    QCOMPARE(f.player.played(), plays ? QStringList{sounds.path(event)} : QStringList{});
}

void TestEventSounds::masterSwitchIsReadFromProgramKey_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expectedOn");

    // A null stored value means nothing is written; the trb switch lives at Settings/Sounds and
    // quillmark's at Sounds/Quillmarkor.
    QTest::newRow("trb, nothing stored: on") << "trb" << "Settings" << "Sounds" << QString() << true;
    QTest::newRow("trb, False: off") << "trb" << "Settings" << "Sounds" << "False" << false;
    QTest::newRow("trb, True: on") << "trb" << "Settings" << "Sounds" << "True" << true;
    // Lower-case section, key and value still turn the switch off, so neither the lookup nor the
    // parse depends on case.
    QTest::newRow("trb, hand-edited false: off") << "trb" << "settings" << "sounds" << "false" << false;
    // Any value that is neither true nor false keeps the default, on.
    QTest::newRow("trb, unreadable value keeps the default on") << "trb" << "Settings" << "Sounds" << "maybe" << true;
    QTest::newRow("trb ignores quillmark's key") << "trb" << "Sounds" << "Quillmarkor" << "False" << true;
    QTest::newRow("quillmark, nothing stored: on") << "quillmark" << "Sounds" << "Quillmarkor" << QString() << true;
    QTest::newRow("quillmark, False: off") << "quillmark" << "Sounds" << "Quillmarkor" << "False" << false;
    QTest::newRow("quillmark ignores trb's key") << "quillmark" << "Settings" << "Sounds" << "False" << true;
}

void TestEventSounds::masterSwitchIsReadFromProgramKey()
{
    QFETCH(QString, program);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, expectedOn);
    Fixture f;
    // isNull() rather than isEmpty(), so only the QString() rows skip the write.
    if (!stored.isNull())
        f.store.write(section, key, stored);

    EventSounds sounds(tableFor(program), f.store, f.player, f.folder());

    QCOMPARE(sounds.masterOn(), expectedOn);
}

void TestEventSounds::toggleStoresTrueOrFalseUnderProgramKey_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherSection");
    QTest::addColumn<QString>("otherKey");

    QTest::newRow("trb") << "trb" << "Settings" << "Sounds" << "Sounds" << "Quillmarkor";
    QTest::newRow("quillmark") << "quillmark" << "Sounds" << "Quillmarkor" << "Settings" << "Sounds";
}

// Each toggle stores the new state at once, and the next start reads it back.
void TestEventSounds::toggleStoresTrueOrFalseUnderProgramKey()
{
    QFETCH(QString, program);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, otherSection);
    QFETCH(QString, otherKey);
    Fixture f;
    EventSounds sounds(tableFor(program), f.store, f.player, f.folder());

    sounds.setMasterOn(false);
    QVERIFY(!sounds.masterOn());
    // The stored text is exactly "False" or "True".
    QCOMPARE(f.store.read(section, key, QString()), QStringLiteral("False"));
    // A fresh instance on the same store reads the value back, as the next start would.
    QVERIFY(!EventSounds(tableFor(program), f.store, f.player, f.folder()).masterOn());

    sounds.setMasterOn(true);
    QVERIFY(sounds.masterOn());
    QCOMPARE(f.store.read(section, key, QString()), QStringLiteral("True"));
    QVERIFY(EventSounds(tableFor(program), f.store, f.player, f.folder()).masterOn());

    // The other program's key must never be written.
    QVERIFY(!f.store.contains(otherSection, otherKey));
}

// Shut-down silences resizing while its windows close, without touching the store.
void TestEventSounds::setPathChangesThisRunOnly()
{
    Fixture f;
    EventSounds sounds(TrbSounds, f.store, f.player, f.folder());

    // setPath() with "none" silences resizing for this instance only.
    sounds.setPath(TrbSound::ResizeWindow, QStringLiteral("none"));
    sounds.playIfEnabled(TrbSound::ResizeWindow);

    QCOMPARE(f.player.played(), QStringList{});
    // Nothing reaches the store, so a fresh instance gets expand.wav back.
    QVERIFY(!f.store.contains(QStringLiteral("Sounds"), QStringLiteral("defZSound")));
    QCOMPARE(EventSounds(TrbSounds, f.store, f.player, f.folder()).path(TrbSound::ResizeWindow),
             f.inFolder(QStringLiteral("expand.wav")));
}

// "none" applied in the sound window keeps the event silent in this run and the next.
void TestEventSounds::savePathStoresUnderEventKey()
{
    Fixture f;
    EventSounds sounds(QuillmarkSounds, f.store, f.player, f.folder());

    sounds.savePath(QuillmarkSound::ResizeWindow, QStringLiteral("none"));
    sounds.playIfEnabled(QuillmarkSound::ResizeWindow);

    QCOMPARE(f.player.played(), QStringList{});
    // savePath() stores the literal text "none" under the event's key, MdefZSound.
    QCOMPARE(f.store.read(QStringLiteral("Sounds"), QStringLiteral("MdefZSound"), QString()), QStringLiteral("none"));
    EventSounds nextRun(QuillmarkSounds, f.store, f.player, f.folder());
    // path() returns "none" as stored, not resolved into the folder.
    QCOMPARE(nextRun.path(QuillmarkSound::ResizeWindow), QStringLiteral("none"));
    nextRun.playIfEnabled(QuillmarkSound::ResizeWindow);
    QCOMPARE(f.player.played(), QStringList{});
}

// Quillmark's sound window rereads the stored files when it opens.
void TestEventSounds::quillmarkRereadsPaths()
{
    Fixture f;
    EventSounds sounds(QuillmarkSounds, f.store, f.player, f.folder());
    const QString chosen = f.touch(QStringLiteral("chosen.wav"));
    // The path is written after construction, so only loadPaths() can pick it up.
    f.store.write(QStringLiteral("Sounds"), QStringLiteral("MovSound"), chosen);
    // This in-run override is something loadPaths() must discard.
    sounds.setPath(QuillmarkSound::ButtonClick, QStringLiteral("none"));

    sounds.loadPaths();

    QCOMPARE(sounds.path(QuillmarkSound::DataMovesInEditor), chosen);
    // loadPaths() resets events with nothing stored to their default files.
    QCOMPARE(sounds.path(QuillmarkSound::ButtonClick), f.inFolder(QStringLiteral("click.wav")));
}

// The data-move sound works before the sound window was ever opened.
void TestEventSounds::quillmarkDataMovePlaysRecFromStart()
{
    Fixture f;
    EventSounds sounds(QuillmarkSounds, f.store, f.player, f.folder());

    sounds.playIfEnabled(QuillmarkSound::DataMovesInEditor);

    // With nothing stored, the data-move event plays rec.wav from the folder.
    QCOMPARE(f.player.played(), QStringList{f.inFolder(QStringLiteral("rec.wav"))});
}

// The sound window's list has no selection (-1) until the user picks an event.
void TestEventSounds::noSelectedEventPlaysNothing()
{
    Fixture f;
    EventSounds sounds(TrbSounds, f.store, f.player, f.folder());

    // -1 is the no-selection index and Count is one past the last event, so both are out of range.
    for (int event : {-1, int(TrbSound::Count)}) {
        sounds.setPath(event, f.inFolder(QStringLiteral("click.wav")));
        sounds.play(event);
        // setPath() has no effect for these indexes and path() returns an empty string, so nothing
        // plays.
        QCOMPARE(sounds.path(event), QString());
    }
    QCOMPARE(f.player.played(), QStringList{});
}

QTEST_GUILESS_MAIN(TestEventSounds)
#include "test_eventsounds.moc"
