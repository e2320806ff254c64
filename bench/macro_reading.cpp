// What reading a macro costs the player, per command and before the first
// frame: a 2,000,000-line macro played with a port and waits that take no
// time, against the same file read whole before playing (the yardstick, in
// the same run), as ratios. The yardstick skips the player's steps (sound,
// light, waits), so its cost per command is a floor, not the old player.
//   bench_macro_reading [lines]     (default 2000000)
// The file goes to a temporary folder.
#include "macros/macrofile.h"
#include "macros/macroplayer.h"
#include "x10/waiter.h"
#include "x10/x10sender.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <optional>

using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Notes when the first frame goes out; sends nothing.
class FirstFrameSender final : public X10Sender
{
public:
    void sendWake() override {}
    void sendDataBits(QStringView) override
    {
        if (!m_firstFrame)
            m_firstFrame = Clock::now();
        ++m_frames;
    }
    void frmReturn() override {}
    void sendReturnPattern() override {}

    std::optional<Clock::time_point> m_firstFrame;
    qint64 m_frames = 0;
};

class NoWaiter final : public Waiter
{
public:
    void waitSeconds(double) override {}
    void sleepMs(int) override {}
};

struct Figures
{
    double firstFrame = 0;
    double total = 0;
    qint64 frames = 0;
};

Figures streamed(const QString &path)
{
    FirstFrameSender sender;
    NoWaiter waiter;
    const auto start = Clock::now();
    playMacro(path, PlayerVariant::runWindow(), PlayerContext{sender, waiter});
    const auto end = Clock::now();
    return {seconds(sender.m_firstFrame.value_or(end) - start), seconds(end - start), sender.m_frames};
}

// The yardstick: every line read and split before the first frame, then sent from memory.
Figures readWhole(const QString &path)
{
    FirstFrameSender sender;
    const auto start = Clock::now();
    const std::optional<QList<MacroLine>> lines = MacroFile::read(path);
    for (const MacroLine &line : lines.value_or(QList<MacroLine>())) {
        if (!line.hasValidDataBits() || !line.pause())
            break;
        sender.sendDataBits(line.dataBits);
    }
    const auto end = Clock::now();
    return {seconds(sender.m_firstFrame.value_or(end) - start), seconds(end - start), sender.m_frames};
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-28s first frame after %8.3f ms, %lld frames in %.3f s, %.3f us per command\n", what,
                figures.firstFrame * 1000, static_cast<long long>(figures.frames), figures.total,
                figures.frames ? figures.total / double(figures.frames) * 1e6 : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 2000000;
    QTemporaryDir dir;
    if (!dir.isValid() || count <= 0)
        return 2;
    const QString path = dir.filePath(QStringLiteral("big.cro"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    const QByteArray on = "\"011000000000000000.2\"\r\n";
    const QByteArray off = "\"011000000010000000.2\"\r\n";
    for (qint64 i = 0; i < count; ++i)
        file.write(i % 2 ? off : on);
    file.close();

    std::printf("macro: %lld commands, %.1f MB\n", static_cast<long long>(count), double(QFile(path).size()) / 1e6);
    // Once beforehand, so both find the file in the page cache; the player
    // first, before the yardstick's memory is taken and given back.
    streamed(path);
    const Figures player = streamed(path);
    const Figures whole = readWhole(path);
    print("read whole, then sent", whole);
    print("player, a line at a time", player);
    std::printf("ratio player / read whole: first frame %.2g, per command %.2f\n",
                whole.firstFrame > 0 ? player.firstFrame / whole.firstFrame : 0.0,
                whole.total > 0 ? player.total / whole.total : 0.0);
    return player.frames == count ? 0 : 1;
}
