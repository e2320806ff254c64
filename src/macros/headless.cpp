#include "headless.h"

#include "macros/headlessoptions.h"
#include "macros/headlesssending.h"
#include "macros/macrocheck.h"
#include "macros/storedport.h"
#include "platform/filebyname.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "x10/delivery.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"
#include "x10/monitortext.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTime>

#include <memory>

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

// The macro by the bytes of its name: as given, else a relative name that
// is not there in the program folder.
std::unique_ptr<FileByName> findMacro(const QByteArray &name, const QString &programFolder)
{
    auto given = std::make_unique<FileByName>(name);
    if (!given->path().isEmpty() || name.startsWith('/'))
        return given;
    auto inProgramFolder = std::make_unique<FileByName>(QFile::encodeName(programFolder) + '/' + name);
    return inProgramFolder->path().isEmpty() ? std::move(given) : std::move(inProgramFolder);
}

// Everything after the arguments are understood: find the file and the port,
// then send with the port open in standby until the device is done.
int sendOrPlay(const HeadlessOptions &options, const QByteArray &macroName, QTextStream &out, QTextStream &err)
{
    const IniSettingsStore settings; // const: nothing here may write a setting
    const QString programFolder = ProgramFolder::path();
    QString error;

    // Open until the play ends, when the name is one Qt cannot open.
    std::unique_ptr<FileByName> macro;
    QString macroPath;
    // Messages name the file, not the descriptor it may be reached by.
    const auto named = [&macro](QString text) {
        return macro ? text.replace(macro->path(), macro->displayName()) : text;
    };
    if (options.mode == HeadlessOptions::Mode::Play) {
        macro = findMacro(macroName, programFolder);
        if (macro->path().isEmpty()) {
            QString reason = tr("cannot read the macro file %1: %2").arg(macro->displayName(), macro->error());
            if (!macroName.startsWith('/'))
                reason += tr(" (looked in the current folder and in %1)").arg(programFolder);
            return report(err, HeadlessExit::MacroFile, reason);
        }
        const std::optional<QString> path = MacroCheck::playablePath(macro->path(), programFolder, &error);
        if (!path)
            return report(err, HeadlessExit::MacroFile, named(error));
        macroPath = *path;
    }

    const std::optional<QString> portText =
        options.port ? options.port : StoredPort::portText(settings, programFolder, &error);
    if (!portText)
        return report(err, HeadlessExit::Port, error);

    HoldTimePacer pacer(HoldTimePacer::holdTimeFrom(settings));
    EventLoopWaiter waiter;
    FireCrackerPort port(pacer, waiter);
    port.setDelivery(Delivery::fromSettings(settings));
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
                      tr("the macro file %1 changed while it was played; the play stopped").arg(named(macroPath)));
    return HeadlessExit::Ok;
}

// The arguments as text, and as the bytes they came as when there are any:
// the macro's name is taken from those, which text may not keep.
int run(const QStringList &arguments, const QByteArrayList &bytes, QTextStream &out, QTextStream &err)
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
    QByteArray macroName;
    if (options->mode == HeadlessOptions::Mode::Play)
        macroName = bytes.isEmpty() ? QFile::encodeName(options->macroPath) : bytes.at(options->macroIndex);
    return sendOrPlay(*options, macroName, out, err);
}

} // namespace

std::optional<int> runHeadless(int argc, char *argv[])
{
    QByteArrayList bytes;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        bytes << QByteArray(argv[i]);
        arguments << QFile::decodeName(bytes.last());
    }
    if (!isHeadlessInvocation(arguments))
        return std::nullopt;

    // A core application only: it needs no display and no window system.
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(arguments, bytes, out, err);
}

int runHeadless(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return run(arguments, {}, out, err);
}
