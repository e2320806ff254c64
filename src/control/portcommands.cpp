/*
 * Sends single commands and plays whole macros through a FireCrackerPort, and reports each refusal
 * as a CommandFailure that carries an exit code and a message. A macro name is resolved to a file,
 * first as given and then under the program folder. The file is opened by name and checked whole
 * by MacroCheck before the port is looked at. The port is checked before and again after each send
 * or play, so a line failure during it is reported instead of success. m_playing counts the plays
 * in progress for status().
 */
#include "portcommands.h"

#include "macros/macrocheck.h"
#include "platform/filebyname.h"
#include "x10/firecrackerport.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

#include <sys/stat.h>

namespace {

// These are free functions outside any QObject, so their texts are translated under the
// PortCommands context.
QString tr(const char *text)
{
    return QCoreApplication::translate("PortCommands", text);
}

// Whether the name is something other than a file, which is never opened:
// opening a serial port, say, raises its lines.
bool namesSomethingElse(const QByteArray &name, bool *exists)
{
    // The kind is learnt with stat, so nothing is opened to find it out; exists is false whenever
    // stat fails.
    struct stat status = {};
    *exists = ::stat(name.constData(), &status) == 0;
    // A folder is told apart when it is opened.
    return *exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// The macro by the bytes of its name: as given, else a relative name that
// is not there in the program folder. Null for a name that is no file.
std::unique_ptr<FileByName> findMacro(const QByteArray &name, const QString &programFolder)
{
    // The program-folder candidate is built as bytes, so the name's own bytes are kept exactly.
    const QByteArray inFolder = QFile::encodeName(programFolder) + '/' + name;
    bool exists = false;
    // Refuses a name that is something other than a file, or one that is missing and relative with
    // a program-folder candidate that is something other than a file. For example, a missing
    // "lights.mac" with the folder /opt/trb has /opt/trb/lights.mac checked.
    if (namesSomethingElse(name, &exists)
        || (!exists && !name.startsWith('/') && namesSomethingElse(inFolder, &exists)))
        return nullptr;
    auto given = std::make_unique<FileByName>(name);
    // An absolute name is never looked for elsewhere, so its own open error is the one reported.
    if (!given->path().isEmpty() || name.startsWith('/'))
        return given;
    auto inProgramFolder = std::make_unique<FileByName>(inFolder);
    // When neither name opens, the one as given is returned, so its error is the one reported.
    return inProgramFolder->path().isEmpty() ? std::move(given) : std::move(inProgramFolder);
}

} // namespace

PortCommands::PortCommands(FireCrackerPort &port, std::function<PlayerContext()> context, QString programFolder)
    : m_port(port)
    , m_context(std::move(context))
    , m_programFolder(std::move(programFolder))
{
}

std::optional<CommandFailure> PortCommands::portFailure() const
{
    // A failure of the port's lines comes before a closed port, since it tells why sending
    // stopped.
    if (m_port.linesFailed())
        return CommandFailure{Channel::Code::Port, tr("sending stopped: %1").arg(m_port.lineFailure())};
    if (!m_port.isOpen()) {
        const QString reason = m_port.failureMessage();
        // Without a message of the port's own, the user is pointed to the port setup.
        return CommandFailure{Channel::Code::Port,
                              reason.isEmpty() ? tr("no port is open: set one up in TRB (Setup -> Communication Port)")
                                               : reason};
    }
    return std::nullopt;
}

std::optional<CommandFailure> PortCommands::send(const QString &dataBits)
{
    if (const std::optional<CommandFailure> failure = portFailure())
        return failure;
    // The context is fetched for each call; its indicator may be null, and it is lit only around
    // sendDataBits.
    const PlayerContext context = m_context();
    if (context.indicator)
        context.indicator->show(true);
    m_port.sendDataBits(dataBits);
    if (context.indicator)
        context.indicator->show(false);
    // Checked again afterwards, so a line failure raised by this very send is reported as a
    // failure.
    return portFailure();
}

namespace {

// The macro found and checked whole; the failure when it cannot be played.
struct CheckedMacro
{
    // Open until the play ends, for a name Qt cannot open.
    std::unique_ptr<FileByName> file;
    // The path MacroCheck gives to play; it is set only when there is no failure.
    QString path;
    std::optional<CommandFailure> failure;
};

CheckedMacro checked(const QByteArray &name, const QString &programFolder)
{
    CheckedMacro macro;
    macro.file = findMacro(name, programFolder);
    if (!macro.file) {
        macro.failure = CommandFailure{Channel::Code::MacroFile, tr("%1 is not a macro file").arg(QFile::decodeName(name))};
        return macro;
    }
    // An empty path means a file was found but could not be opened, and its own error is reported.
    if (macro.file->path().isEmpty()) {
        QString reason = tr("cannot read the macro file %1: %2").arg(macro.file->displayName(), macro.file->error());
        // For a relative name, the message also lists the places that were looked in.
        if (!name.startsWith('/'))
            reason += tr(" (looked in the current folder and in %1)").arg(programFolder);
        macro.failure = CommandFailure{Channel::Code::MacroFile, reason};
        return macro;
    }
    QString error;
    const std::optional<QString> path = MacroCheck::playablePath(macro.file->path(), programFolder, &error);
    if (!path) {
        // Messages name the file, not the descriptor it may be reached by.
        macro.failure = CommandFailure{Channel::Code::MacroFile,
                                       error.replace(macro.file->path(), macro.file->displayName())};
        return macro;
    }
    macro.path = *path;
    return macro;
}

} // namespace

std::optional<CommandFailure> PortCommands::checkMacro(const QByteArray &name, const QString &programFolder)
{
    // The file that was found is dropped at return; only the verdict is kept.
    return checked(name, programFolder).failure;
}

std::optional<CommandFailure> PortCommands::play(const QByteArray &name)
{
    // The macro is checked before the port, so a bad file is reported even when no port is open.
    const CheckedMacro macro = checked(name, m_programFolder);
    if (macro.failure)
        return macro.failure;
    if (const std::optional<CommandFailure> failure = portFailure())
        return failure;

    // The count is raised around playMacro, so a status() asked while the play runs includes it.
    ++m_playing;
    const PlayOutcome outcome = playMacro(macro.path, PlayerVariant::runWindow(), m_context());
    --m_playing;
    if (const std::optional<CommandFailure> failure = portFailure())
        return failure;
    // With the port still fine, any result other than Completed is reported as the file having
    // changed during the play.
    if (outcome.result != PlayResult::Completed) {
        QString shown = macro.path;
        // The path shown names the file, not the path it was reached by.
        shown.replace(macro.file->path(), macro.file->displayName());
        return CommandFailure{Channel::Code::MacroFile,
                              tr("the macro file %1 changed while it was played; the play stopped").arg(shown)};
    }
    return std::nullopt;
}

Channel::Status PortCommands::status() const
{
    Channel::Status status;
    status.port = m_port.deviceName();
    // Failed takes precedence over Open, in the same order as portFailure.
    status.state = m_port.linesFailed() ? Channel::Status::PortState::Failed
                   : m_port.isOpen()    ? Channel::Status::PortState::Open
                                        : Channel::Status::PortState::Closed;
    status.playing = m_playing;
    return status;
}
