// The bridge to the home hub in trb-service, against a real mosquitto broker
// on a free loopback port, on the simulated FireCracker:
// - a command published on the broker until TRB reports the unit's new state
//   (published once the frame has gone out), median and 99th percentile,
//   against the same command sent on the command channel until its answer
//   (also once the frame has gone out), in turns; the difference of the
//   medians is what the bridge adds beyond the frame (goal: below 10 ms);
// - processor use of the service while connected and idle, against the same
//   service with the bridge off (goal: below 0.5 %).
//
//   bench_hub_latency [COMMANDS] [IDLE-SECONDS]   (default 1000 and 20)
//
// Scratch program folder, settings and runtime folder; the user's TRB and
// files are never touched, and the broker listens on 127.0.0.1 only.
#include "control/servicelink.h"
#include "mosquittobroker.h"
#include "platform/inisettingsstore.h"
#include "platform/mqttclient.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"
#include "scratchfolders.h"
#include "store/trbfolder.h"

#include "benchfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

bool startService(QProcess &service)
{
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(QStringLiteral(TRB_SERVICE_BINARY), {});
    QByteArray said;
    while (!said.contains("started on port") && service.waitForReadyRead(10000))
        said += service.readAllStandardOutput();
    return said.contains("started on port");
}

// Processor use in percent over an idle stretch.
double idlePercent(QProcess &service, int seconds)
{
    const double before = processorSeconds(service.processId());
    QElapsedTimer wall;
    wall.start();
    waitFor([] { return false; }, seconds * 1000);
    service.readAllStandardOutput();
    return 100.0 * (processorSeconds(service.processId()) - before) / (double(wall.elapsed()) / 1000.0);
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int commands = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;
    const int idleSeconds = argc > 2 ? std::max(5, atoi(argv[2])) : 20;
    QTemporaryDir dir;
    useScratchFolders(dir);
    TrbFolder::seed(ProgramFolder::path(), QStringLiteral("sim"));
    MosquittoBroker broker;
    if (MosquittoBroker::program().isEmpty() || !broker.start()) {
        std::fprintf(stderr, "no mosquitto broker: install it (tools/install-deps)\n");
        return 1;
    }

    // The bridge off first: the idle figure to compare against.
    double idleOff = 0;
    {
        QProcess service;
        if (!startService(service))
            return 1;
        idleOff = idlePercent(service, idleSeconds);
        service.terminate();
        service.waitForFinished(10000);
    }

    IniSettingsStore settings;
    settings.write(QStringLiteral("MQTT"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    settings.write(QStringLiteral("MQTT"), QStringLiteral("Port"), QString::number(broker.port()));
    QProcess service;
    if (!startService(service))
        return 1;
    MqttClient hub;
    QByteArray state;
    Clock::time_point stateAt;
    QObject::connect(&hub, &MqttClient::messageReceived, &hub,
                     [&](const QString &topic, const QByteArray &payload, bool) {
                         if (topic == QLatin1String("torlund/A1/state")) {
                             state = payload;
                             stateAt = Clock::now();
                         }
                     });
    hub.subscribe(QStringLiteral("torlund/A1/state"));
    MqttOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = broker.port();
    QString error;
    if (!hub.start(options, &error) || !waitFor([&] { return hub.isConnected(); }, 10000)) {
        std::fprintf(stderr, "the hub's client did not connect: %s\n", qPrintable(error));
        return 1;
    }
    InstanceServer instances(settings);
    instances.listen();
    const std::unique_ptr<ServiceLink> channel = ServiceLink::attach(instances.runningInstanceName(), &error);
    if (!channel) {
        std::fprintf(stderr, "cannot reach the service's channel: %s\n", qPrintable(error));
        return 1;
    }
    // Let the bridge settle (its first announcements) before timing.
    waitFor([] { return false; }, 3000);
    const double idleOn = idlePercent(service, idleSeconds);

    std::vector<double> throughHub, throughChannel;
    for (int i = 0; i < commands; ++i) {
        const bool on = i % 2 == 0;
        const QByteArray expected = on ? "ON" : "OFF";
        const auto start = Clock::now();
        hub.publish(QStringLiteral("torlund/A1/set"), expected, false);
        if (!waitFor([&] { return state == expected; }, 10000)) {
            std::fprintf(stderr, "no state %s after command %d\n", expected.constData(), i);
            return 1;
        }
        throughHub.push_back(ms(stateAt - start));
        const auto sent = Clock::now();
        if (channel->relayDataBits(on ? u"0110000000000000" : u"0110000000100000")) {
            std::fprintf(stderr, "the channel refused a command\n");
            return 1;
        }
        throughChannel.push_back(ms(Clock::now() - sent));
        QCoreApplication::processEvents();
    }
    const double hubMedian = percentile(throughHub, 0.5);
    const double channelMedian = percentile(throughChannel, 0.5);
    std::printf("%d commands each, in turns, on the simulated FireCracker\n", commands);
    std::printf("published on the broker -> state back: median %.2f ms, 99th percentile %.2f ms\n", hubMedian,
                percentile(throughHub, 0.99));
    std::printf("sent on the command channel -> answer: median %.2f ms, 99th percentile %.2f ms\n", channelMedian,
                percentile(throughChannel, 0.99));
    std::printf("the bridge beyond the frame: %.2f ms (median difference; goal < 10 ms)\n", hubMedian - channelMedian);
    std::printf("service idle, bridge connected: %.3f %% of a processor; bridge off: %.3f %% (goal < 0.5 %%)\n",
                idleOn, idleOff);
    hub.stop();
    service.terminate();
    service.waitForFinished(10000);
    return 0;
}
