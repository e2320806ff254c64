// How much longer than its stored pauses a macro takes through `trb --play`:
// a 100-command macro with 0.2 s pauses, played end to end as a script runs
// it, then once more through the player with every frame and wait timed.
//   bench_macro_overhead [port] [hold-ms]     (defaults: sim, the stored default hold time)
// Settings and files go to a temporary folder; the user's are never touched.
#include "control/headless.h"
#include "macros/headlesssending.h"
#include "macros/macrofile.h"
#include "macros/macroplayer.h"
#include "platform/inisettingsstore.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// With these the stored pauses come to 100 × 0.2 = 20 s, the figure each overhead below is taken
// against.
constexpr int kCommands = 100;
constexpr double kPause = 0.2;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    // An empty list gives 0 rather than dividing by zero, so mean × size stays 0 when nothing was
    // timed.
    return values.empty() ? 0 : sum / double(values.size());
}

double longest(const std::vector<double> &values)
{
    // Also 0 on an empty list, where max_element would give the end iterator.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Times every frame and pattern on its way to the port.
class TimedSender final : public X10Sender
{
public:
    // The inner sender must outlive this wrapper; every call is passed on unchanged and only
    // timed.
    explicit TimedSender(X10Sender &inner)
        : m_inner(inner)
    {
    }
    // The wake and the return come once per run, so their times are summed into one figure; frames
    // are kept one by one for mean and longest.
    void sendWake() override { m_patterns += timed([&] { m_inner.sendWake(); }); }
    void sendDataBits(QStringView dataBits) override
    {
        m_frames.push_back(timed([&] { m_inner.sendDataBits(dataBits); }));
    }
    void frmReturn() override { m_patterns += timed([&] { m_inner.frmReturn(); }); }
    void sendReturnPattern() override { m_patterns += timed([&] { m_inner.sendReturnPattern(); }); }

    std::vector<double> m_frames;
    double m_patterns = 0;

private:
    // Runs the send and gives back how long it took in seconds, measured on the steady clock.
    template<typename Send>
    static double timed(Send send)
    {
        const auto start = Clock::now();
        send();
        return seconds(Clock::now() - start);
    }
    X10Sender &m_inner;
};

// Times every wait against what was asked.
class TimedWaiter final : public Waiter
{
public:
    explicit TimedWaiter(Waiter &inner)
        : m_inner(inner)
    {
    }
    // A negative request counts as 0 both in the total asked and in the overshoot. Example: asked
    // 0.05 s, took 0.0512 s, so 0.0012 s of overshoot.
    void waitSeconds(double asked) override
    {
        const auto start = Clock::now();
        m_inner.waitSeconds(asked);
        m_asked += std::max(asked, 0.0);
        m_overshoots.push_back(seconds(Clock::now() - start) - std::max(asked, 0.0));
    }
    // Sleeps are passed on untimed and not added to m_asked, so any sleep the player asks for here
    // lands in the rest.
    void sleepMs(int milliseconds) override { m_inner.sleepMs(milliseconds); }

    double m_asked = 0;
    std::vector<double> m_overshoots;

private:
    Waiter &m_inner;
};

// Even commands get the first bits, odd ones the second, each with a 0.2 s pause; an empty path
// means the write failed, and main then exits with 2.
QString writeMacro(const QTemporaryDir &dir)
{
    QList<MacroLine> lines;
    for (int i = 0; i < kCommands; ++i) {
        const QString bits = i % 2 ? QStringLiteral("0110000000100000") : QStringLiteral("0110000000000000");
        lines << MacroLine{bits, MacroFile::pauseText(kPause)};
    }
    const QString path = dir.filePath(QStringLiteral("overhead.cro"));
    return MacroFile::write(path, lines) ? path : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    // Set before the application and the settings store exist, so settings, data, cache and TRB's
    // home all go inside the temporary folder.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, dir.filePath(QString::fromLatin1(name)).toLocal8Bit());
    qputenv("TRB_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
    QCoreApplication app(argc, argv);

    const QString port = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sim");
    IniSettingsStore settings;
    // Written into the scratch settings so that holdTimeFrom below reads it for the second pass.
    if (argc > 2)
        HoldTimePacer::HoldTimeKey.write(settings, QString::fromLocal8Bit(argv[2]));
    // Measured apart: it comes once per run, not per command.
    HeadlessSending::SettleKey.write(settings, QStringLiteral("0"));
    const QString macro = writeMacro(dir);
    if (macro.isEmpty())
        return 2;
    const std::chrono::nanoseconds hold = HoldTimePacer::holdTimeFrom(settings);
    const double stored = kCommands * kPause;

    std::printf("macro: %d commands, stored pause %.1f s each (%.1f s in all); port %s, hold time %.3f ms\n",
                kCommands, kPause, stored, qPrintable(port), std::chrono::duration<double, std::milli>(hold).count());

    QString printed;
    QString messages;
    QTextStream out(&printed);
    QTextStream err(&messages);
    // The end-to-end time covers all of runHeadless. Example: 21.5 s in all gives 21.5 / 100 − 0.2
    // = 0.015 s, printed as 15.0 ms per command.
    const auto start = Clock::now();
    const QStringList arguments{QStringLiteral("trb"), QStringLiteral("--play"), macro, QStringLiteral("--port"), port};
    const int exitCode = runHeadless(arguments, out, err);
    const double total = seconds(Clock::now() - start);
    if (exitCode != 0) {
        std::fprintf(stderr, "trb --play failed (%d): %s\n", exitCode, qPrintable(messages));
        return 1;
    }
    std::printf("end to end (trb --play, settle 0): %.3f s, overhead per command %.1f ms\n", total,
                (total / kCommands - kPause) * 1000);

    // The second pass opens its own port with the same hold time; the port waits through the
    // untimed realWaiter, so its own waits fall inside the frame times.
    HoldTimePacer pacer(hold);
    EventLoopWaiter realWaiter;
    FireCrackerPort firecracker(pacer, realWaiter);
    if (!firecracker.open(port)) {
        std::fprintf(stderr, "%s\n", qPrintable(firecracker.failureMessage()));
        return 1;
    }
    // The wrappers sit between the player and the port and waiter and record what the player asks
    // for, without changing it.
    TimedSender sender(firecracker);
    TimedWaiter waiter(realWaiter);
    const auto playStart = Clock::now();
    playMacro(macro, PlayerVariant::runWindow(), PlayerContext{sender, waiter});
    const double played = seconds(Clock::now() - playStart);

    // Mean × count gives the sum, and 0 when the list is empty.
    const double framesTotal = mean(sender.m_frames) * double(sender.m_frames.size());
    const double overshootTotal = mean(waiter.m_overshoots) * double(waiter.m_overshoots.size());
    // Whatever the timed parts do not explain. Example: played 22 s, frames 5 s, asked 15 s,
    // overshoot 0.5 s, patterns 0.3 s leave 1.2 s, printed as 12.00 ms per command.
    const double rest = played - framesTotal - waiter.m_asked - overshootTotal - sender.m_patterns;
    std::printf("player alone: %.3f s, overhead per command %.1f ms, made of\n", played,
                (played / kCommands - kPause) * 1000);
    std::printf("  frame (40 bits)          mean %.1f ms, longest %.1f ms\n", mean(sender.m_frames) * 1000,
                longest(sender.m_frames) * 1000);
    std::printf("  waits asked              %.1f ms per command (0.05 + 0.05 + stored pause - 0.1)\n",
                waiter.m_asked / kCommands * 1000);
    std::printf("  wait overshoot           mean %.2f ms per wait, longest %.2f ms, %.2f ms per command\n",
                mean(waiter.m_overshoots) * 1000, longest(waiter.m_overshoots) * 1000,
                overshootTotal / kCommands * 1000);
    std::printf("  wake and return          %.1f ms once (the return includes its 150 ms sleep), %.2f ms per command\n",
                sender.m_patterns * 1000, sender.m_patterns / kCommands * 1000);
    std::printf("  the rest (file, loop)    %.2f ms per command\n", rest / kCommands * 1000);
    std::printf("not included: the settle time after the last command, once per run (SettleSeconds, default %s s)\n",
                HeadlessSending::SettleKey.defaultValue);
    return 0;
}
