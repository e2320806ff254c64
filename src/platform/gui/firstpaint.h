#pragma once

#include <functional>

class QObject;
class QWidget;

// Runs work once a window has been painted for the first time and the event
// loop has had the chance to put it on screen, so that work which can wait
// never holds a window back. With a fallback, the work also runs after that
// many milliseconds when no paint comes (a minimized window is not painted).
// Nothing runs once context is gone.
void afterFirstPaint(QWidget *window, QObject *context, std::function<void()> work, int fallbackMs = -1);
