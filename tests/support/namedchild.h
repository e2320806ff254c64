#pragma once

#include <QWidget>

// The control of that name in a window, for tests that drive windows by
// their controls' names. One of the window itself comes first, since its
// dialogs may reuse names; a missing control stops the test at once.
template<typename T = QWidget>
T *namedChild(const QWidget *window, const QString &name)
{
    const QList<T *> found = window->findChildren<T *>(name);
    for (T *control : found) {
        if (control->window() == window)
            return control;
    }
    if (found.isEmpty())
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return found.first();
}
