// A command from TRB's window attached to trb-service against the same
// command from a window that owns the port: how long the send takes until
// the frame has gone out, both on the simulated FireCracker. The attached
// window hands each command to the service on its channel and waits for the
// answer, so the difference is what attaching costs a key press.
//
//   bench_attached_send [COMMANDS]   (default 200)
//
// The service runs in a scratch program folder, settings and runtime folder;
// the user's own TRB and files are never touched.
#include "control/servicelink.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"
#include "scratchfolders.h"
#include "store/trbfolder.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"

#include "benchfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds each command took, in order.
std::vector<double> timeSends(FireCrackerPort &port, int commands)
{
    std::vector<double> taken;
    for (int i = 0; i < commands; ++i) {
        const auto start = Clock::now();
        port.sendDataBits(i % 2 ? u"0110000000000000" : u"0110000000100000");
        taken.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // What the service tells meanwhile is taken in between, as the window's event loop does.
        QCoreApplication::processEvents();
    }
    return taken;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int commands = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    QTemporaryDir dir;
    useScratchFolders(dir);
    TrbFolder::seed(ProgramFolder::path(), QStringLiteral("sim"));

    QProcess service;
    service.start(QStringLiteral(TRB_SERVICE_BINARY), {});
    QByteArray said;
    while (!said.contains("started on port") && service.waitForReadyRead(10000))
        said += service.readAllStandardOutput();
    if (!said.contains("started on port")) {
        std::fprintf(stderr, "trb-service did not start: %s\n", service.readAllStandardError().constData());
        return 1;
    }
    IniSettingsStore settings;
    InstanceServer instances(settings);
    instances.listen();
    QString error;
    const std::unique_ptr<ServiceLink> link = ServiceLink::attach(instances.runningInstanceName(), &error);
    if (!link) {
        std::fprintf(stderr, "cannot attach: %s\n", qPrintable(error));
        return 1;
    }

    HoldTimePacer pacer(HoldTimePacer::holdTimeFrom(settings));
    EventLoopWaiter waiter;
    FireCrackerPort attached(pacer, waiter);
    attached.relayTo(*link, QStringLiteral("sim"));
    FireCrackerPort own(pacer, waiter);
    own.open(QStringLiteral("sim"));

    // In turns, so the machine's load weighs on both alike.
    std::vector<double> throughService, ownPort;
    for (int round = 0; round < 10; ++round) {
        const std::vector<double> a = timeSends(attached, commands / 10);
        const std::vector<double> b = timeSends(own, commands / 10);
        throughService.insert(throughService.end(), a.begin(), a.end());
        ownPort.insert(ownPort.end(), b.begin(), b.end());
    }
    if (attached.linesFailed()) {
        std::fprintf(stderr, "the service stopped taking commands: %s\n", qPrintable(attached.lineFailure()));
        return 1;
    }
    const double ownMedian = percentile(ownPort, 0.5);
    const double attachedMedian = percentile(throughService, 0.5);
    std::printf("%d commands each, on the simulated FireCracker\n", int(ownPort.size()));
    std::printf("window owning the port:    median %.2f ms, 99th percentile %.2f ms\n", ownMedian,
                percentile(ownPort, 0.99));
    std::printf("window attached (service): median %.2f ms, 99th percentile %.2f ms\n", attachedMedian,
                percentile(throughService, 0.99));
    std::printf("attached / own: %.3f (%.2f ms more per command)\n", attachedMedian / ownMedian,
                attachedMedian - ownMedian);
    service.terminate();
    service.waitForFinished(10000);
    return 0;
}
