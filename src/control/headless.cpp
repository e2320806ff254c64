#include "headless.h"

#include "control/channelprotocol.h"
#include "control/portcommands.h"
#include "macros/headlessoptions.h"
#include "macros/headlesssending.h"
#include "macros/storedport.h"
#include "platform/inisettingsstore.h"
#include "platform/localsocket.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"
#include "timers/timerfiles.h"
#include "timers/timersday.h"
#include "timers/timerstarts.h"
#include "timers/timertable.h"
#include "x10/delivery.h"
#include "x10/eventloopwaiter.h"
#include "x10/firecrackerport.h"
#include "x10/holdtimepacer.h"
#include "x10/monitortext.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTime>

#include <memory>

#include <unistd.h>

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

// Longest wait for the running TRB to answer a request that is not a macro.
constexpr int kAnswerMs = 60 * 1000;

// The macro's name as the running TRB, in another folder, finds it: absolute,
// from the current folder when it is there, else from the program folder.
QByteArray absoluteMacroName(const QByteArray &name, const QString &programFolder)
{
    if (name.startsWith('/'))
        return name;
    if (::access(name.constData(), F_OK) == 0)
        return SingleInstance::argumentPath(name, QFile::encodeName(QDir::currentPath()));
    return QFile::encodeName(programFolder) + '/' + name;
}

// The device a port text names, comparable with what the running TRB holds.
QString deviceOf(const QString &portText)
{
    const QString device = portText == FireCrackerPort::SimulatedName ? portText
                                                                        : FireCrackerPort::devicePathFor(portText);
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

// One request to the running TRB and its reply; nothing when the connection
// ended first or the reply is not the channel's.
std::optional<Channel::Reply> ask(LocalConnection &trb, const QByteArray &line, QDeadlineTimer deadline)
{
    if (!trb.writeAll(line, deadline) || !trb.waitForLine(deadline))
        return std::nullopt;
    return Channel::parseReply(trb.readLine());
}

// Through the TRB that runs for this user, window or service, when there is
// one and it holds the port asked for: its answer as the exit code. Nothing
// when this command opens the port itself.
std::optional<int> throughRunningTrb(const HeadlessOptions &options, const QByteArray &macroName,
                                     const SettingsStore &settings, const QString &programFolder, QTextStream &err)
{
    const std::unique_ptr<LocalConnection> trb = SingleInstance::connectToRunning(settings);
    if (!trb)
        return std::nullopt;
    const auto unanswered = [&err] {
        return report(err, HeadlessExit::Port, tr("the running TRB did not answer; it holds the port"));
    };
    if (options.port) {
        const std::optional<Channel::Reply> reply = ask(*trb, Channel::statusLine(), QDeadlineTimer(kAnswerMs));
        const std::optional<Channel::Status> status =
            reply && reply->ok ? Channel::parseStatus(reply->text) : std::nullopt;
        if (!status)
            return unanswered();
        // Another port than the one TRB holds is this command's to open.
        if (status->port.isEmpty() || deviceOf(status->port) != deviceOf(*options.port))
            return std::nullopt;
    }

    const bool play = options.mode == HeadlessOptions::Mode::Play;
    const QByteArray line = play ? Channel::playLine(absoluteMacroName(macroName, programFolder))
                                 : Channel::sendLine(options.sendWords.join(QLatin1Char(' ')));
    if (line.isEmpty())
        return report(err, HeadlessExit::MacroFile,
                      tr("the running TRB cannot be given %1: its name holds a line break")
                          .arg(QFile::decodeName(macroName)));
    // A macro takes as long as it takes; the connection tells when TRB ends.
    const std::optional<Channel::Reply> reply =
        ask(*trb, line, play ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(kAnswerMs));
    if (!reply)
        return unanswered();
    if (!reply->ok)
        return report(err, reply->code, reply->text);
    return HeadlessExit::Ok;
}

// Everything after the arguments are understood: through the running TRB,
// else find the port, then send with it open in standby until the device is done.
int sendOrPlay(const HeadlessOptions &options, const QByteArray &macroName, QTextStream &out, QTextStream &err)
{
    const IniSettingsStore settings; // const: nothing here may write a setting
    const QString programFolder = ProgramFolder::path();
    if (const std::optional<int> exitCode = throughRunningTrb(options, macroName, settings, programFolder, err))
        return *exitCode;

    // A macro that cannot play is told before the port is touched.
    if (options.mode == HeadlessOptions::Mode::Play) {
        if (const std::optional<CommandFailure> failure = PortCommands::checkMacro(macroName, programFolder))
            return report(err, failure->code, failure->message);
    }
    QString error;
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

    PortCommands commands(port, [&port, &waiter] { return PlayerContext{port, waiter}; }, programFolder);
    const std::optional<CommandFailure> failure = options.mode == HeadlessOptions::Mode::Send
                                                      ? commands.send(options.dataBits)
                                                      : commands.play(macroName);
    // Also after a play that stopped early: what was sent must still go out.
    waiter.waitSeconds(HeadlessSending::settleSecondsFrom(settings));
    if (failure)
        return report(err, failure->code, failure->message);
    return HeadlessExit::Ok;
}

int printTimers(QDate date, QTextStream &out)
{
    const IniSettingsStore settings;
    TimerTable table(ProgramFolder::path());
    TimerFiles::load(table);
    const TimerStarts starts(settings);
    for (const QString &line : TimersDay::lines(table, starts, date))
        out << line << '\n';
    out << Qt::flush;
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
    case HeadlessOptions::Mode::Timers:
        return printTimers(options->date.value_or(QDate::currentDate()), out);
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
