#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The exit codes of TRB's commands for scripts, as the usage text lists them.
namespace HeadlessExit {
inline constexpr int Ok = 0;
inline constexpr int Usage = 1;     // unknown option, house, unit or action
inline constexpr int MacroFile = 2; // macro file missing, unreadable or with a bad line
inline constexpr int Port = 3;      // no port set up, or the port cannot be opened
} // namespace HeadlessExit

// What a command line for scripts asks for.
struct HeadlessOptions
{
    enum class Mode { Help, Version, Send, Play, Timers };

    Mode mode = Mode::Help;
    QString dataBits;  // Send: the one command
    QStringList sendWords; // Send: the command as it was given, for the running TRB
    QString macroPath; // Play: the file as given
    // Play: where macroPath stands among the arguments (program name first),
    // so its bytes can be taken from the command line: text may not keep them.
    qsizetype macroIndex = 0;
    // The port text as given; nothing means the port set up in TRB.
    std::optional<QString> port;
    // Timers: the day whose start times are printed; nothing means today.
    std::optional<QDate> date;
};

// True when the arguments (program name first) are for a script rather than
// TRB's windows: the first one starts with "--" (or is "-h"). A macro path,
// or Qt's own single-dash options, leave TRB to start as usual.
bool isHeadlessInvocation(const QStringList &arguments);

// The options of a headless command line (program name first), or nothing
// with a message that says what is wrong.
std::optional<HeadlessOptions> parseHeadlessOptions(const QStringList &arguments, QString *error);

// The text of --help.
QString headlessUsage();
