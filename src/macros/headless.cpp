#include "headless.h"

#include "eventloopwaiter.h"
#include "firecrackerport.h"
#include "headlessoptions.h"
#include "headlesssending.h"
#include "holdtimepacer.h"
#include "inisettingsstore.h"
#include "macrocheck.h"
#include "monitortext.h"
#include "programfolder.h"
#include "storedport.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTime>

#ifndef TORLUND_VERSION
#error "TORLUND_VERSION must come from the build"
#endif

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Headless", text);
}

int report(QTextStream &err, int exitCode, const QString &message)
{
    err << "trb: " << message << Qt::endl;
    return exitCode;
}

// Everything after the arguments are understood: find the file and the port,
// then send with the port open in standby until the device is done.
int sendOrPlay(const HeadlessOptions &options, QTextStream &out, QTextStream &err)
{
    const IniSettingsStore settings; // const: nothing here may write a setting
    const QString programFolder = ProgramFolder::path();
    QString error;

    QString macroPath;
    if (options.mode == HeadlessOptions::Mode::Play) {
        const std::optional<QString> path = MacroCheck::playablePath(options.macroPath, programFolder, &error);
        if (!path)
            return report(err, HeadlessExit::MacroFile, error);
        macroPath = *path;
    }

    const std::optional<QString> portText =
        options.port ? options.port : StoredPort::portText(settings, programFolder, &error);
    if (!portText)
        return report(err, HeadlessExit::Port, error);

    HoldTimePacer pacer(HoldTimePacer::holdTimeFrom(settings));
    EventLoopWaiter waiter;
    FireCrackerPort port(pacer, waiter);
    if (!port.open(*portText))
        return report(err, HeadlessExit::Port, port.failureMessage());
    if (SimulatedFireCracker *device = port.simulated()) {
        QObject::connect(device, &SimulatedFireCracker::commandDecoded, device, [&out](const DecodedCommand &command) {
            out << MonitorText::commandRow(QTime::currentTime(), command) << Qt::endl;
        });
        QObject::connect(device, &SimulatedFireCracker::malformedFrame, device,
                         [&out](const QString &bits, const QString &reason) {
                             out << MonitorText::malformedRow(QTime::currentTime(), bits, reason) << Qt::endl;
                         });
    }

    // Nothing more reaches a device whose lines stopped following: the rest
    // of the macro runs through without its pauses, and the exit says so.
    QObject::connect(&port, &FireCrackerPort::lineChangeFailed, &port, [&waiter] { waiter.stop(); });

    const double settle = HeadlessSending::settleSecondsFrom(settings);
    PlayResult played = PlayResult::Completed;
    if (options.mode == HeadlessOptions::Mode::Send)
        HeadlessSending::sendAndSettle(port, waiter, options.dataBits, settle);
    else
        played = HeadlessSending::playAndSettle(macroPath, port, waiter, settle);
    if (port.linesFailed())
        return report(err, HeadlessExit::Port, tr("sending stopped: %1").arg(port.lineFailure()));
    if (played != PlayResult::Completed)
        return report(err, HeadlessExit::MacroFile,
                      tr("the macro file %1 changed while it was played; the play stopped").arg(macroPath));
    return HeadlessExit::Ok;
}

} // namespace

std::optional<int> runHeadless(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!isHeadlessInvocation(arguments))
        return std::nullopt;

    // A core application only: it needs no display and no window system.
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runHeadless(arguments, out, err);
}

int runHeadless(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString error;
    const std::optional<HeadlessOptions> options = parseHeadlessOptions(arguments, &error);
    if (!options)
        return report(err, HeadlessExit::Usage,
                      error + QLatin1Char('\n') + tr("Try 'trb --help' for more information."));
    switch (options->mode) {
    case HeadlessOptions::Mode::Help:
        out << headlessUsage() << Qt::flush;
        return HeadlessExit::Ok;
    case HeadlessOptions::Mode::Version:
        out << "trb " << QStringLiteral(TORLUND_VERSION) << Qt::endl;
        return HeadlessExit::Ok;
    case HeadlessOptions::Mode::Send:
    case HeadlessOptions::Mode::Play:
        break;
    }
    return sendOrPlay(*options, out, err);
}
