/*
 * Creates a push button with an object name and parent, and sets a tooltip only when one is given.
 */
#include "namedcontrols.h"

#include "platform/gui/tooltips.h"

#include <QPushButton>

QPushButton *namedButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        Tooltips::setTip(button, tip);
    return button;
}
