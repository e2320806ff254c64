/*
 * Reads the command line for the windowless mode. `isHeadlessInvocation` decides from the first
 * argument alone whether the windows start at all. `parseHeadlessOptions` turns the rest into a
 * HeadlessOptions, or into nullopt with the reason in `*error`. It checks help and version first,
 * then walks the arguments once, taking each option's value as it goes, and finally checks which
 * options go together. `headlessUsage` holds the text shown for help.
 */
#include "headlessoptions.h"

#include "macros/sendcommand.h"

#include <QCoreApplication>

namespace {

// Matched whole and exactly, so a form such as `--port=sim` falls to "unknown option".
const QString kSend = QStringLiteral("--send");
const QString kPlay = QStringLiteral("--play");
const QString kPort = QStringLiteral("--port");
const QString kHelp = QStringLiteral("--help");
const QString kShortHelp = QStringLiteral("-h");
const QString kVersion = QStringLiteral("--version");
const QString kTimers = QStringLiteral("--timers");
const QString kDate = QStringLiteral("--date");

// A free function needs its own translation context; the texts here are looked up under
// "HeadlessOptions".
QString tr(const char *text)
{
    return QCoreApplication::translate("HeadlessOptions", text);
}

bool isOption(const QString &argument)
{
    return argument.startsWith(QLatin1String("--"));
}

// The message is written only when the caller gave a place for it; the nullopt lets each caller
// return the result directly.
std::optional<HeadlessOptions> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

bool isHeadlessInvocation(const QStringList &arguments)
{
    // Only the first argument counts. For example, `trb --send A 1 on` and `trb -h` are headless,
    // while `trb evening.cro` and a bare `trb` start the windows.
    return arguments.size() > 1 && (isOption(arguments.at(1)) || arguments.at(1) == kShortHelp);
}

std::optional<HeadlessOptions> parseHeadlessOptions(const QStringList &arguments, QString *error)
{
    // The program name is dropped here, so an index into `given` is one less than the same
    // argument's index in argv.
    const QStringList given = arguments.mid(1);
    HeadlessOptions options;
    // Asking for help or the version is never an error, whatever else is given.
    if (given.contains(kHelp) || given.contains(kShortHelp))
        return options;
    if (given.contains(kVersion)) {
        options.mode = HeadlessOptions::Mode::Version;
        return options;
    }

    std::optional<HeadlessOptions::Mode> mode;
    QStringList sendWords;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString &argument = given.at(i);
        // A next word that does not start with "--" counts as a value, even when it starts with a
        // single dash.
        const bool hasValue = i + 1 < given.size() && !isOption(given.at(i + 1));
        if (argument == kSend || argument == kPlay || argument == kTimers) {
            // Any second mode word is refused, even the same one twice, as in `--timers --timers`.
            if (mode)
                return fail(error, tr("give either --send or --play (or --timers), once"));
            if (argument == kTimers) {
                mode = HeadlessOptions::Mode::Timers;
                continue;
            }
            if (argument == kSend) {
                mode = HeadlessOptions::Mode::Send;
                // `--send` takes every word up to the next "--" option. For example, `--send A 1
                // on --port sim` collects A, 1 and on.
                while (i + 1 < given.size() && !isOption(given.at(i + 1)))
                    sendWords << given.at(++i);
            } else {
                mode = HeadlessOptions::Mode::Play;
                if (!hasValue)
                    return fail(error, tr("--play needs the path of a macro file"));
                options.macroPath = given.at(++i);
                // Index of the path in the full argv: for `trb --play x.cro`, `i` is 1 after the
                // increment and `macroIndex` is 2, the raw bytes of x.cro.
                options.macroIndex = i + 1;
            }
        } else if (argument == kPort) {
            if (options.port)
                return fail(error, tr("--port is given more than once"));
            // A value that is only blanks counts as missing; the stored port is trimmed.
            if (!hasValue || given.at(i + 1).trimmed().isEmpty())
                return fail(error, tr("--port needs a port number, a device path or sim"));
            options.port = given.at(++i).trimmed();
        } else if (argument == kDate) {
            if (options.date)
                return fail(error, tr("--date is given more than once"));
            const QDate date = hasValue ? QDate::fromString(given.at(i + 1), Qt::ISODate) : QDate();
            // With no value the date is invalid, and the check stops there, so `i + 1` is read
            // only when it exists. The length check demands the full ten characters of YYYY-MM-DD.
            if (!date.isValid() || given.at(i + 1).size() != 10)
                return fail(error, tr("--date needs a day as YYYY-MM-DD, for example 2026-06-21"));
            options.date = date;
            // Skips the date word that was just read.
            ++i;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            return fail(error, tr("unknown option '%1'").arg(argument));
        } else {
            return fail(error, tr("unexpected argument '%1'").arg(argument));
        }
    }
    if (!mode)
        return fail(error, tr("nothing to do: give --send, --play or --timers"));
    options.mode = *mode;
    // These pairings are checked only after the whole walk, so the order of the options on the
    // line does not matter.
    if (options.date && options.mode != HeadlessOptions::Mode::Timers)
        return fail(error, tr("--date goes with --timers"));
    if (options.port && options.mode == HeadlessOptions::Mode::Timers)
        return fail(error, tr("--port does not go with --timers: it sends nothing"));
    if (options.mode == HeadlessOptions::Mode::Send) {
        // The same error pointer is handed on, so a bad house code, unit or action is described by
        // SendCommand itself.
        const std::optional<QString> bits = SendCommand::dataBits(sendWords, error);
        if (!bits)
            return std::nullopt;
        options.dataBits = *bits;
        options.sendWords = sendWords;
    }
    return options;
}

QString headlessUsage()
{
    // One translatable text; the exit codes it lists are the ones the headless run returns.
    return tr("Usage: trb --send HOUSE UNIT ACTION [--port PORT]\n"
              "       trb --send HOUSE ACTION [--port PORT]\n"
              "       trb --play FILE [--port PORT]\n"
              "       trb --timers [--date YYYY-MM-DD]\n"
              "       trb --service [--port PORT]\n"
              "       trb --help | --version\n"
              "       trb [MACRO-FILE]    (starts TRB's windows, as usual)\n"
              "\n"
              "Sends X10 commands through the FireCracker without a window or a display,\n"
              "for scripts and cron. When a TRB runs for this user (its window or trb\n"
              "--service), the command goes through it: it holds the port and sends at\n"
              "once. Else the port is opened here; TRB's settings and database are only read.\n"
              "\n"
              "  --send HOUSE UNIT ACTION  one command to a unit: HOUSE is A to P, UNIT 1 to 16,\n"
              "                            ACTION on or off\n"
              "  --send HOUSE ACTION       one command to a house code: ACTION bright, dim,\n"
              "                            all-lights-on, all-lights-off or all-units-off\n"
              "  --play FILE               plays a macro file (.cro) with the run-macro window's\n"
              "                            timing; a relative name that is not in the current\n"
              "                            folder is looked for in TRB's program folder\n"
              "  --timers                  prints when each of Timer 1 to 6 starts today, a line\n"
              "                            a timer: 'Timer 2  18:47  sunset +15  porch.cro'; a\n"
              "                            random window shows as a range, '--:--' a timer that\n"
              "                            does not start that day, with the reason\n"
              "  --date YYYY-MM-DD         with --timers: that day instead of today\n"
              "  --port PORT               a port number (1 is /dev/ttyS0), a device path such as\n"
              "                            /dev/ttyUSB0, or sim for the simulated FireCracker,\n"
              "                            which prints each command it decodes; without it, the\n"
              "                            port set up in TRB (Setup -> Communication Port)\n"
              "  --service                 runs TRB without a window or a display: it owns the\n"
              "                            port and runs TRB's timers until it is stopped\n"
              "                            (trb-service --help tells more)\n"
              "  -h, --help                shows this text\n"
              "  --version                 shows the version\n"
              "\n"
              "House codes and actions may be written in either case. --port naming the\n"
              "port a running TRB holds goes through it; another port must not be held by\n"
              "another program. When the port is opened here, it stays open after the last\n"
              "command for the device's transmission time, the setting SettleSeconds in\n"
              "section FireCracker (default 0.6 seconds).\n"
              "\n"
              "Examples:\n"
              "  trb --send A 1 on\n"
              "  trb --send b 12 off --port /dev/ttyUSB0\n"
              "  trb --send C dim\n"
              "  trb --send D all-lights-off\n"
              "  trb --play evening.cro\n"
              "  trb --play ~/macros/test.cro --port sim\n"
              "  trb --timers --date 2026-12-21\n"
              "\n"
              "Exit codes:\n"
              "  0  sent, the macro played to its end, or the timers printed\n"
              "  1  usage error: unknown option, house code, unit or action\n"
              "  2  macro file missing, unreadable or with a bad line (nothing is sent)\n"
              "  3  no port set up, the port cannot be opened, or the running TRB's port\n"
              "     is not open\n");
}
