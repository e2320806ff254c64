#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// What a keyboard or screen-reader user misses in a window: each control that
// takes input but that Tab never reaches, or that has no name to be read out.
// The main window's focus sink sits off screen on purpose, out of the tab order.
inline QStringList keyboardFaults(QWidget *window)
{
    QStringList faults;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const bool takesInput = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                                || qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractItemView *>(control)
                                || qobject_cast<QAbstractSlider *>(control) || qobject_cast<QAbstractSpinBox *>(control);
        if (!takesInput || control->objectName() == u"Focus" || control->window() != window
            || !control->isVisibleTo(window) || !control->isEnabled())
            continue;
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(control);
        if (!(control->focusPolicy() & Qt::TabFocus))
            faults << control->objectName() + QStringLiteral(" (no Tab)");
        if (!access || access->text(QAccessible::Name).trimmed().isEmpty())
            faults << control->objectName() + QStringLiteral(" (no name)");
    }
    return faults;
}
