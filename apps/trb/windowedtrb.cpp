#include "windowedtrb.h"

#include "nodisplay.h"
#include "platform/gui/usermessages.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "control/handover.h"
#include "control/servicelink.h"
#include "platform/singleinstance.h"
#include "platform/terminationsignals.h"
#include "shell/databasedialog.h"
#include "sounds/pluginsoundplayer.h"
#include "store/trbfolder.h"
#include "trbapplication.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace {

// Long enough for a first TRB that is busy loading its windows.
constexpr int kHandOverTimeoutMs = 15000;

// The working folder's name as the system spells it, which text may not keep.
QByteArray workingFolder()
{
    std::error_code error;
    return QByteArray::fromStdString(std::filesystem::current_path(error).native());
}

// How a start goes on when another TRB may own the hand-over.
struct FirstInstance
{
    // This start ends with it: the other TRB took the argument, or refused.
    std::optional<int> exitCode;
    // The other TRB is the service, to which this window attaches.
    std::unique_ptr<ServiceLink> service;
};

FirstInstance attachToService(const InstanceServer &instances)
{
    QString error;
    std::unique_ptr<ServiceLink> service = ServiceLink::attach(instances.runningInstanceName(), &error);
    if (service)
        return {std::nullopt, std::move(service)};
    const QString message =
        QObject::tr("TRB is running without windows for this user (trb --service), and this window cannot work "
                    "through it: %1\nSend commands with trb --send and trb --play, or stop the service "
                    "(systemctl --user stop torlund) to use TRB's window on its own.")
            .arg(error);
    // Also for whoever started it from a terminal.
    QTextStream(stderr) << "trb: " << message << Qt::endl;
    QMessageBox::critical(nullptr, QString(), message);
    return {1, nullptr};
}

// When another TRB owns the hand-over: gives it the argument and says how
// this start goes on. Nothing when this one is the first and goes on.
FirstInstance handOverToFirstInstance(InstanceServer &instances, const QByteArray &argument)
{
    // The other one may end meanwhile; then this one can become the first.
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (instances.listen() != InstanceServer::ListenResult::OtherInstanceRunning)
            return {};
        const HandOver::Outcome outcome = HandOver::toRunning(instances.runningInstanceName(), argument,
                                                              workingFolder(), kHandOverTimeoutMs);
        switch (outcome.result) {
        case HandOver::Result::Acknowledged:
            return {0, nullptr};
        case HandOver::Result::Unsendable:
            QMessageBox::critical(nullptr, QString(),
                                  QObject::tr("TRB is already running and cannot be given the macro %1: its name "
                                              "holds a line break.")
                                      .arg(QFile::decodeName(argument)));
            return {1, nullptr};
        case HandOver::Result::Refused:
            QMessageBox::critical(nullptr, QString(),
                                  QObject::tr("TRB is already running and cannot play the macro: %1")
                                      .arg(outcome.message));
            return {1, nullptr};
        case HandOver::Result::ServiceRunning:
            return attachToService(instances);
        case HandOver::Result::NoAnswer:
        case HandOver::Result::NobodyListening:
            break;
        }
        // Never hand the same macro over twice, nor start a second TRB
        // beside the one that holds the port.
        if (outcome.result == HandOver::Result::NoAnswer)
            break;
    }
    QMessageBox::critical(nullptr, QString(),
                          QObject::tr("TRB is already running but did not answer on %1.")
                              .arg(instances.runningInstanceName()));
    return {1, nullptr};
}

} // namespace

namespace {

int runOnce(int argc, char *argv[], bool *takeOver)
{
    const std::unique_ptr<QApplication> app = NoDisplay::makeApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torbrisk"));
    QApplication::setApplicationDisplayName(QStringLiteral("Torbrisk"));
    QApplication::setApplicationVersion(QStringLiteral(TORLUND_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything else, so that a TRB still starting already takes the
    // macros of later ones: whoever listens first is TRB, and a later one
    // hands its macro (or nothing) over and ends, touching none of the first
    // one's settings or files.
    // As bytes: a file name need not be valid text (see FileByName).
    const QByteArray argument = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    IniSettingsStore instanceSettings;
    InstanceServer instances(instanceSettings);
    FirstInstance first = handOverToFirstInstance(instances, argument);
    if (first.exitCode)
        return *first.exitCode;
    // Resolved before TRB moves into its program folder.
    const QByteArray macroPath = SingleInstance::argumentPath(argument, workingFolder());

    const QString folder = ProgramFolder::path();
    // The run command of a fresh machine starts on the simulated FireCracker.
    const QString initialPort = qEnvironmentVariable("TRB_INITIAL_PORT");
    if (!TrbFolder::seed(folder, initialPort) || !ProgramFolder::enter(folder)) {
        QMessageBox::critical(nullptr, QString(), QObject::tr("Cannot use the program folder %1.").arg(folder));
        return 1;
    }
    MessageBoxes messages;
    DialogDatabasePrompt databasePrompt(folder);
    PluginSoundPlayer soundPlayer;
    TrbApplication trb(
        {folder, messages, databasePrompt, soundPlayer, {}, macroPath, nullptr, &instances, first.service.get()});
    // Stopped by the system or by the end of the session: TRB ends as its Exit ends it.
    TerminationSignals endRequests({SIGTERM, SIGHUP});
    QObject::connect(&endRequests, &TerminationSignals::received, &trb, &TrbApplication::end);
    QObject::connect(&trb, &TrbApplication::takeOverRequested, &trb, [&trb, takeOver] {
        *takeOver = true;
        trb.end();
    });
    trb.start();
    return app->exec();
}

} // namespace

int runWithWindows(int argc, char *argv[])
{
    bool takeOver = false;
    const int exitCode = runOnce(argc, argv, &takeOver);
    if (!takeOver)
        return exitCode;
    // The service this window was attached to has ended: everything of this
    // run is stored and gone, and TRB starts as it starts without a service.
    char *arguments[] = {argv[0], nullptr};
    ::execv("/proc/self/exe", arguments);
    QTextStream(stderr) << "trb: " << QObject::tr("cannot start TRB again: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))
                        << Qt::endl;
    return 1;
}
