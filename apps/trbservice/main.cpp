/*
 * Parses the windowless service's command line, prints help or the version, and otherwise builds a
 * ServiceApplication with an optional test clock. It watches SIGTERM, SIGINT and SIGHUP before the
 * service starts. Arguments are checked in order: an unknown one, a repeated --port, or a --port
 * without a non-blank value ends with the usage error. If start() returns a code, main ends with
 * it at once; otherwise the event loop runs until end() exits it with the code it was given.
 */
#include "serviceapplication.h"

#include "platform/terminationsignals.h"
#include "timers/timerclock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>

#ifndef TORLUND_VERSION
#error "TORLUND_VERSION must come from the build"
#endif

namespace {

QString usage()
{
    return QCoreApplication::translate("TrbService",
        "Usage: trb-service [--port PORT]\n"
        "       trb --service [--port PORT]\n"
        "       trb-service --help | --version\n"
        "\n"
        "TRB without a window or a display, for a box that is always on: it owns the\n"
        "port and runs TRB's timers, as TRB's window does, until it is stopped. Each\n"
        "command it sends and each timer log entry is written to standard output, a\n"
        "line each; errors go to standard error. It asks nothing: set TRB up with its\n"
        "window once (the port, the timers), or give the port here.\n"
        "\n"
        "  --port PORT   a port number (1 is /dev/ttyS0), a device path such as\n"
        "                /dev/ttyUSB0, or sim for the simulated FireCracker; without\n"
        "                it, the port set up in TRB (Setup -> Communication Port)\n"
        "  -h, --help    shows this text\n"
        "  --version     shows the version\n"
        "\n"
        "SIGTERM, SIGINT and SIGHUP end it cleanly: the timers stop, a macro that is\n"
        "playing sends nothing more, and the timer log is saved as TRB's Exit saves it.\n"
        "\n"
        "Exit codes:\n"
        "  0  ended by a signal\n"
        "  1  usage error, TRB already running for this user, or no usable program\n"
        "     folder or database\n"
        "  3  no port set up, the port cannot be opened, or its lines stopped\n"
        "     following (a device pulled out)\n");
}

// Writes the message and a hint to standard error and returns Failed, so each caller can return it
// straight from main.
int usageError(QTextStream &err, const QString &message)
{
    err << "trb-service: " << message << "\nTry 'trb-service --help' for more information." << Qt::endl;
    return ServiceApplication::Failed;
}

// A start time for the timers' clock, for tests of the whole program; the
// clock runs on from it.
std::unique_ptr<TimerClock> clockFromEnvironment()
{
    // Unset or empty means the system clock. A value that is not ISO 8601, such as "noon", also
    // gives null and falls back silently instead of failing.
    const QString start = qEnvironmentVariable("TORLUND_CLOCK_START");
    if (start.isEmpty())
        return nullptr;
    const QDateTime time = QDateTime::fromString(start, Qt::ISODate);
    return time.isValid() ? std::make_unique<RunningTimerClock>(time) : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torbrisk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORLUND_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    ServiceApplication::Options options;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Arguments are handled in their order, so "--help" before a bad argument prints the help,
        // while "bogus --help" fails on "bogus" first.
        if (argument == u"--help" || argument == u"-h") {
            out << usage() << Qt::flush;
            return ServiceApplication::Ok;
        }
        if (argument == u"--version") {
            out << "trb-service " << QStringLiteral(TORLUND_VERSION) << Qt::endl;
            return ServiceApplication::Ok;
        }
        if (argument == u"--port") {
            if (options.port)
                return usageError(err, QStringLiteral("--port is given more than once"));
            // A following argument that is blank after trimming counts as missing, so a port given
            // as a single space fails here and is never opened.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).trimmed().isEmpty())
                return usageError(err, QStringLiteral("--port needs a port number, a device path or sim"));
            // The pre-increment consumes the value, so the loop does not read it again as an
            // argument.
            options.port = arguments.at(++i).trimmed();
            continue;
        }
        return usageError(err, QStringLiteral("unexpected argument '%1'").arg(argument));
    }

    // The service keeps only the raw pointer. Because the clock is declared before the service, it
    // is destroyed after it.
    const std::unique_ptr<TimerClock> clock = clockFromEnvironment();
    options.timerClock = clock.get();
    ServiceApplication service(options, out, err);
    // Watched from the start: a request that comes while it starts ends it
    // once the event loop runs.
    TerminationSignals endRequests({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&endRequests, &TerminationSignals::received, &service, [&service](int signalNumber) {
        // sigabbrev_np gives the name without its prefix (SIGTERM gives "TERM"), so the service's
        // end line reads "ended (SIGTERM)".
        service.end(QStringLiteral("SIG") + QString::fromLatin1(sigabbrev_np(signalNumber)));
    });
    // A value means start failed and has already written its message to standard error through
    // fail.
    if (const std::optional<int> exitCode = service.start())
        return *exitCode;
    return app.exec();
}
