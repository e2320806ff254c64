#include "windowedtrb.h"

#include "nodisplay.h"
#include "platform/gui/usermessages.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "control/handover.h"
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

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace {

// Long enough for a first TRB that is busy loading its windows.
constexpr int kHandOverTimeoutMs = 15000;

// The working folder's name as the system spells it, which text may not keep.
QByteArray workingFolder()
{
    std::error_code error;
    return QByteArray::fromStdString(std::filesystem::current_path(error).native());
}

// When another TRB owns the hand-over: gives it the argument and says how
// this start ends. Nothing when this one is the first and goes on.
std::optional<int> handOverToFirstInstance(InstanceServer &instances, const QByteArray &argument)
{
    // The other one may end meanwhile; then this one can become the first.
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (instances.listen() != InstanceServer::ListenResult::OtherInstanceRunning)
            return std::nullopt;
        const HandOver::Outcome outcome = HandOver::toRunning(instances.runningInstanceName(), argument,
                                                              workingFolder(), kHandOverTimeoutMs);
        switch (outcome.result) {
        case HandOver::Result::Acknowledged:
            return 0;
        case HandOver::Result::Unsendable:
            QMessageBox::critical(nullptr, QString(),
                                  QObject::tr("TRB is already running and cannot be given the macro %1: its name "
                                              "holds a line break.")
                                      .arg(QFile::decodeName(argument)));
            return 1;
        case HandOver::Result::Refused:
            QMessageBox::critical(nullptr, QString(),
                                  QObject::tr("TRB is already running and cannot play the macro: %1")
                                      .arg(outcome.message));
            return 1;
        case HandOver::Result::ServiceRunning: {
            const QString message =
                QObject::tr("TRB is running without windows for this user (trb --service): it holds the port and "
                            "runs the timers. Send commands with trb --send and trb --play, or stop the service "
                            "(systemctl --user stop torlund) to use TRB's window.");
            // Also for whoever started it from a terminal.
            QTextStream(stderr) << "trb: " << message << Qt::endl;
            QMessageBox::information(nullptr, QString(), message);
            return 1;
        }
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
    return 1;
}

} // namespace

int runWithWindows(int argc, char *argv[])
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
    if (const std::optional<int> exitCode = handOverToFirstInstance(instances, argument))
        return *exitCode;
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
    TrbApplication trb({folder, messages, databasePrompt, soundPlayer, {}, macroPath, nullptr, &instances});
    // Stopped by the system or by the end of the session: TRB ends as its Exit ends it.
    TerminationSignals endRequests({SIGTERM, SIGHUP});
    QObject::connect(&endRequests, &TerminationSignals::received, &trb, &TrbApplication::end);
    trb.start();
    return app->exec();
}
