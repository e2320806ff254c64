#include "startupprobe.h"

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QTimer>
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

// Waits for the first paint of a window, then reports once the event loop
// has had the chance to put it on screen.
class PaintWatcher final : public QObject
{
public:
    PaintWatcher(QWidget *window, bool isMain)
        : QObject(window)
        , m_isMain(isMain)
    {
        window->installEventFilter(this);
        if (window->isVisible())
            window->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { done(); });
        }
        return false;
    }

private:
    void done()
    {
        if (!g_firstReported) {
            g_firstReported = true;
            report("first");
        }
        if (m_isMain) {
            report("main");
            // Nothing after this point is measured; shutting down would only
            // add noise.
            std::_Exit(0);
        }
        deleteLater();
    }

    bool m_isMain;
};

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
    new PaintWatcher(window, false);
}

void windowShown(QWidget *mainWindow)
{
    if (mainWindow && isEnabled())
        new PaintWatcher(mainWindow, true);
}

} // namespace StartupProbe
