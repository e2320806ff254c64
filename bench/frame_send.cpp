// Sends frames through the hold-time pacer and reports how long each line
// state and each frame lasted, on the simulated FireCracker and, where one
// opens, on a real serial port; then whole commands through the port as the
// players send them, to show what the port adds to a frame.
//   bench_frame_send [hold-ms] [serial-device]
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"
#include "x10/linesignaller.h"
#include "x10/serialcontrollines.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include "benchfigures.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Stamps every line change before handing it on.
class TimedLines final : public ControlLines
{
public:
    explicit TimedLines(ControlLines &inner)
        : m_inner(inner)
    {
        m_stamps.reserve(1 << 16);
    }
    void setRts(bool on) override
    {
        m_inner.setRts(on);
        m_stamps.push_back(Clock::now());
    }
    void setDtr(bool on) override
    {
        m_inner.setDtr(on);
        m_stamps.push_back(Clock::now());
    }
    const std::vector<Clock::time_point> &stamps() const { return m_stamps; }

private:
    ControlLines &m_inner;
    std::vector<Clock::time_point> m_stamps;
};

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void run(const char *name, ControlLines &device, std::chrono::nanoseconds hold, int frames)
{
    TimedLines lines(device);
    HoldTimePacer pacer(hold);
    enterStandby(lines);
    std::vector<double> frameTimes;
    const QString frame = X10::commandFrame(2, false, X10::Command::UnitOn, 3);
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        sendBits(frame, lines, pacer);
        frameTimes.push_back(ms(Clock::now() - start));
    }
    // Lines change in pairs; a state lasts from the second change of its pair
    // to the first change of the next pair.
    std::vector<double> states;
    const auto &stamps = lines.stamps();
    for (size_t i = 3; i + 1 < stamps.size(); i += 2)
        states.push_back(ms(stamps[i + 1] - stamps[i]));

    const double holdMs = std::chrono::duration<double, std::milli>(hold).count();
    const double goal = 1.15 * 80 * holdMs;
    std::printf("%s: %d frames, hold %.3f ms\n", name, frames, holdMs);
    std::printf("  line state  shortest %.3f  median %.3f  longest %.3f ms  (%s)\n", percentile(states, 0),
                percentile(states, 0.5), percentile(states, 1),
                percentile(states, 0) >= holdMs ? "every state held" : "A STATE WAS SHORTER THAN THE HOLD");
    std::printf("  frame       median %.2f  longest %.2f ms  goal <= %.2f ms (%s)\n", percentile(frameTimes, 0.5),
                percentile(frameTimes, 1), goal, percentile(frameTimes, 0.5) <= goal ? "met" : "MISSED");
}

void runPort(std::chrono::nanoseconds hold, int frames)
{
    HoldTimePacer pacer(hold);
    EventLoopWaiter waiter;
    FireCrackerPort port(pacer, waiter);
    port.open(FireCrackerPort::SimulatedName);
    const QString dataBits = X10::commandDataBits(2, false, X10::Command::UnitOn, 3);
    std::vector<double> frameTimes;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        port.sendDataBits(dataBits);
        frameTimes.push_back(ms(Clock::now() - start));
    }
    std::printf("through the port (simulated FireCracker): %d commands\n", frames);
    std::printf("  command     median %.3f  longest %.3f ms\n", percentile(frameTimes, 0.5), percentile(frameTimes, 1));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double holdMs = argc > 1 ? std::atof(argv[1]) : 0.5;
    const auto hold = std::chrono::nanoseconds(qint64(holdMs * 1e6));

    SimulatedFireCracker simulated;
    run("simulated FireCracker", simulated, hold, 100);
    runPort(hold, 100);

    const QString device = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/dev/ttyS0");
    SerialControlLines serial(device);
    if (serial.open())
        run(qPrintable(QStringLiteral("serial port ") + device), serial, hold, 50);
    else
        std::printf("serial port %s: not measured (%s)\n", qPrintable(device), qPrintable(serial.errorString()));
    return 0;
}
