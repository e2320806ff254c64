#include "sounds/pluginsoundplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace {

const QString kSounds = QStringLiteral(TORLUND_SOUNDS_DIR);
const QString kPlugin = QStringLiteral(SOUND_EFFECTS_PLUGIN);

// Generous: a back end that waits for an absent audio server takes seconds.
constexpr qint64 kReturnsAtOnceMs = 2000;

} // namespace

// Through the sound effects plugin, as the programs play. Runs where there is
// no audio device (offscreen, no sound server): playing must neither crash
// nor wait, and the newest file must be the one in force.
class TestSoundsPlayback : public QObject
{
    Q_OBJECT

private slots:
    void newSoundReplacesThePlayingOne();
    void bareFileNameResolvesInWorkingFolder();
    void withoutThePluginNothingPlays_data();
    void withoutThePluginNothingPlays();
};

void TestSoundsPlayback::newSoundReplacesThePlayingOne()
{
    PluginSoundPlayer player(kPlugin);
    const QStringList files = {kSounds + QStringLiteral("/tmrstart.wav"), kSounds + QStringLiteral("/click.wav"),
                               kSounds + QStringLiteral("/click.wav")};

    for (const QString &file : files) {
        QElapsedTimer timer;
        timer.start();
        player.play(file);
        QVERIFY2(timer.elapsed() < kReturnsAtOnceMs, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(player.source(), QUrl::fromLocalFile(file));
        // Lets the effect load and start, so the next play cuts into a sound under way.
        QTest::qWait(50);
    }
    QTest::qWait(300);
}

void TestSoundsPlayback::bareFileNameResolvesInWorkingFolder()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(kSounds));
    PluginSoundPlayer player(kPlugin);

    player.play(QStringLiteral("tick.wav"));
    QDir::setCurrent(previous);

    QCOMPARE(player.source(), QUrl::fromLocalFile(kSounds + QStringLiteral("/tick.wav")));
    QTest::qWait(100);
}

void TestSoundsPlayback::withoutThePluginNothingPlays_data()
{
    QTest::addColumn<QString>("plugin");

    QTest::newRow("missing") << QDir::temp().filePath(QStringLiteral("no-such-folder/libtorlund_sound_effects.so"));
    QTest::newRow("not a library") << kSounds + QStringLiteral("/click.wav");
    // A program's own folder, where no plugin lies beside a test.
    QTest::newRow("beside the program") << PluginSoundPlayer::besideProgram();
}

// The program goes on silently, as with a missing sound file.
void TestSoundsPlayback::withoutThePluginNothingPlays()
{
    QFETCH(QString, plugin);
    PluginSoundPlayer player(plugin);

    for (int time = 0; time < 2; ++time) {
        QElapsedTimer timer;
        timer.start();
        player.play(kSounds + QStringLiteral("/click.wav"));
        QVERIFY(timer.elapsed() < kReturnsAtOnceMs);
        QCOMPARE(player.source(), QUrl());
    }
}

QTEST_MAIN(TestSoundsPlayback)
#include "test_soundsplayback.moc"
