/*
 * Checks, before Qt's application object exists, whether a display or a Qt platform that needs
 * none is named. It also turns Qt's fatal platform-plugin failure into TRB's own advice and exit
 * code 1. makeApplication runs the check, installs a message handler only around the QApplication
 * constructor, and restores the earlier handler once construction returns.
 */
#include "nodisplay.h"

#include <QApplication>
#include <QList>

#include <cstdio>
#include <unistd.h>

namespace {

// Holds the handler that was installed before makeApplication. Messages that are not fatal are
// passed on to it.
QtMessageHandler previousHandler = nullptr;

// Only while the application is made: the platform plugin's fatal message
// is that it found no display to work with.
void fatalMeansNoDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // exitWithoutDisplay never returns, so a fatal message stops here. The name reported is
    // WAYLAND_DISPLAY when it is set, otherwise DISPLAY.
    if (type == QtFatalMsg)
        NoDisplay::exitWithoutDisplay(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? qgetenv("DISPLAY")
                                                                                     : qgetenv("WAYLAND_DISPLAY"));
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

namespace NoDisplay {

bool displayNamed(const QByteArray &display, const QByteArray &waylandDisplay, const QByteArray &platform)
{
    // Either variable being set counts, even when the display it names cannot be opened. That case
    // is left to the fatal handler.
    if (!display.isEmpty() || !waylandDisplay.isEmpty())
        return true;
    // "offscreen", or a list tried in turn such as "xcb;offscreen", each with options after a colon.
    static const QList<QByteArray> withoutDisplay{"offscreen", "minimal", "minimalegl", "vnc",
                                                  "eglfs",     "linuxfb", "vkkhrdisplay"};
    for (const QByteArray &choice : platform.split(';')) {
        // Only the trimmed name before any colon is compared. For "xcb;offscreen:size=800x600" the
        // second entry yields "offscreen", so the result is true.
        if (withoutDisplay.contains(choice.split(':').first().trimmed()))
            return true;
    }
    // This is also the answer for an empty platform, whose split gives one empty entry, and for
    // lists such as "xcb" that name only display platforms.
    return false;
}

void exitWithoutDisplay(const QByteArray &namedDisplay)
{
    if (namedDisplay.isEmpty())
        std::fputs("trb: there is no display to show TRB's windows on.\n", stderr);
    else
        std::fprintf(stderr, "trb: the display %s cannot be opened to show TRB's windows on.\n",
                     namedDisplay.constData());
    // ::_exit then ends the process at once, without static destructors or atexit handlers, even
    // when called from inside the QApplication constructor.
    std::fputs("Where there is none, such as in an ssh session, run TRB without windows with\n"
               "'trb --service', and send commands with 'trb --send' or 'trb --play'\n"
               "(see 'trb --help').\n",
               stderr);
    ::_exit(1);
}

std::unique_ptr<QApplication> makeApplication(int &argc, char *argv[])
{
    if (!displayNamed(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QPA_PLATFORM")))
        exitWithoutDisplay({});
    // The handler is installed only for the constructor, so a fatal message later in the run goes
    // to the earlier handler as before.
    previousHandler = qInstallMessageHandler(fatalMeansNoDisplay);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return application;
}

} // namespace NoDisplay
