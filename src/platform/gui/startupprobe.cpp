#include "startupprobe.h"

#include "platform/gui/firstpaint.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace StartupProbe {

namespace {

bool g_firstReported = false;
bool g_firstWatched = false;

qint64 nanoseconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// From the launcher's timestamp when it gave one, else from the kernel's
// start time of this process (10 ms steps).
double millisecondsSinceStart()
{
    bool ok = false;
    const qint64 launched = qgetenv(StartVariable).toLongLong(&ok);
    if (ok && launched > 0)
        return double(nanoseconds(CLOCK_REALTIME) - launched) / 1e6;

    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Field 22, counted after the command name in parentheses (field 2).
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startedSeconds = fields.at(19).toDouble() / double(::sysconf(_SC_CLK_TCK));
    return double(nanoseconds(CLOCK_BOOTTIME)) / 1e6 - startedSeconds * 1e3;
}

qint64 peakKibibytes()
{
    // /proc files report no size, so read them whole rather than to atEnd().
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}

void report(const char *which)
{
    std::printf("torlund-startup: window=%s ms=%.1f peak_kib=%lld\n", which, millisecondsSinceStart(),
                static_cast<long long>(peakKibibytes()));
    std::fflush(stdout);
}

// After the window's first paint: reports, and ends the run for the main window.
void reportWhenPainted(QWidget *window, bool isMain)
{
    afterFirstPaint(window, window, [isMain] {
        if (!g_firstReported) {
            g_firstReported = true;
            report("first");
        }
        if (isMain) {
            report("main");
            // Nothing after this point is measured; shutting down would only
            // add noise.
            std::_Exit(0);
        }
    });
}

} // namespace

bool isEnabled()
{
    return qEnvironmentVariableIntValue(EnableVariable) == 1;
}

void firstWindowShown(QWidget *window)
{
    if (!window || !isEnabled() || g_firstWatched)
        return;
    g_firstWatched = true;
    reportWhenPainted(window, false);
}

void windowShown(QWidget *mainWindow)
{
    if (mainWindow && isEnabled())
        reportWhenPainted(mainWindow, true);
}

} // namespace StartupProbe
