// Quillmark with a 10,000-item macro: loading it from the file list until
// the window has painted it, and one edit until the running totals are
// recomputed and painted again. Prints the median of several runs against
// the goal of 0.2 s each.
#include "benchfakes.h"
#include "editor/gui/editorwindow.h"
#include "sounds/eventsounds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kItems = 10'000;
constexpr int kRuns = 7;
constexpr double kGoalMs = 200;

void writeMacro(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < kItems; ++i)
        file.write(i % 2 ? "\"0110000000100000001.5\"\r\n" : "\"01100000000000000002\"\r\n");
}

// Lets the window lay out and paint what changed.
void settle(QWidget &window)
{
    QApplication::processEvents();
    window.grab();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

template<typename T>
T *control(QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir folder;
    writeMacro(folder.filePath(QStringLiteral("big.cro")));
    Store settings;
    Silence player;
    NoMessages messages;
    NoDesktop desktop;
    EventSounds sounds(QuillmarkSounds, settings, player, folder.path());

    QList<double> loads;
    QList<double> edits;
    for (int run = 0; run < kRuns; ++run) {
        EditorWindow window({sounds, settings, messages, desktop, folder.path()});
        window.show();
        settle(window);
        auto *files = control<QListWidget>(window, "File1");
        QListWidgetItem *item = files->findItems(QStringLiteral("big.cro"), Qt::MatchExactly).value(0);

        QElapsedTimer timer;
        timer.start();
        Q_EMIT files->itemDoubleClicked(item);
        settle(window);
        loads << timer.nsecsElapsed() / 1e6;

        // Replace the first item: every running total after it changes.
        control<QRadioButton>(window, "optAddHow(2)")->click();
        control<QLineEdit>(window, "txtPause")->setText(QStringLiteral("7"));
        timer.restart();
        control<QPushButton>(window, "cmdAdd")->click();
        settle(window);
        edits << timer.nsecsElapsed() / 1e6;
    }
    std::printf("%d items, median of %d runs (goal %.0f ms each)\n", kItems, kRuns, kGoalMs);
    std::printf("load and show:        %8.1f ms  %s\n", median(loads), median(loads) < kGoalMs ? "meets" : "MISSES");
    std::printf("edit and recompute:   %8.1f ms  %s\n", median(edits), median(edits) < kGoalMs ? "meets" : "MISSES");
    return 0;
}
