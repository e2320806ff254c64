#include "sounds/gui/effectsoundplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace {

const QString kSounds = QStringLiteral(TORLUND_SOUNDS_DIR);

// Generous: a back end that waits for an absent audio server takes seconds.
constexpr qint64 kReturnsAtOnceMs = 2000;

} // namespace

// Runs where there is no audio device (offscreen, no sound server): playing
// must neither crash nor wait, and the newest file must be the one in force.
class TestSoundsPlayback : public QObject
{
    Q_OBJECT

private slots:
    void newSoundReplacesThePlayingOne();
    void bareFileNameResolvesInWorkingFolder();
};

void TestSoundsPlayback::newSoundReplacesThePlayingOne()
{
    EffectSoundPlayer player;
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
    EffectSoundPlayer player;

    player.play(QStringLiteral("tick.wav"));
    QDir::setCurrent(previous);

    QCOMPARE(player.source(), QUrl::fromLocalFile(kSounds + QStringLiteral("/tick.wav")));
    QTest::qWait(100);
}

QTEST_MAIN(TestSoundsPlayback)
#include "test_soundsplayback.moc"
