#pragma once

#include "control/channelprotocol.h"
#include "macros/macroplayer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class FireCrackerPort;

// Why a command or macro did not go out: the exit code trb --send/--play
// gives for it, and the message.
struct CommandFailure
{
    int code = Channel::Code::Port;
    QString message;
};

// One command, or a macro to its end, through a port: what trb --send and
// --play do, whether they open the port themselves or the running TRB takes
// them over its channel. A macro is checked whole before anything is sent.
class PortCommands final
{
public:
    // The context is asked for each play: the light, sounds and waits of the
    // program that owns the port.
    PortCommands(FireCrackerPort &port, std::function<PlayerContext()> context, QString programFolder);

    // Why the macro cannot be played, before anything is sent; nothing when it can.
    static std::optional<CommandFailure> checkMacro(const QByteArray &name, const QString &programFolder);

    std::optional<CommandFailure> send(const QString &dataBits);
    // The macro by the bytes of its name; a relative name that is not there
    // is looked for in the program folder.
    std::optional<CommandFailure> play(const QByteArray &name);
    // Plays going on now.
    int playing() const { return m_playing; }
    // The port's part of STATUS.
    Channel::Status status() const;
    // What goes out on it, for whoever watches.
    FireCrackerPort &port() const { return m_port; }

private:
    std::optional<CommandFailure> portFailure() const;

    FireCrackerPort &m_port;
    std::function<PlayerContext()> m_context;
    QString m_programFolder;
    int m_playing = 0;
};
