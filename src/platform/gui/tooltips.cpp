/*
 * Each control keeps its tip text in a property and its window keeps the on/off preference in
 * another; setTip and apply show that text as the real tooltip only while the preference is on.
 */
#include "tooltips.h"

#include <QVariant>
#include <QWidget>

namespace Tooltips {

namespace {
constexpr char kTipProperty[] = "torlundTip";
constexpr char kTipsOnProperty[] = "torlundTipsOn";
} // namespace

void setTip(QWidget *control, const QString &text)
{
    control->setProperty(kTipProperty, text);
    control->setToolTip(areOn(control->window()) ? text : QString());
}

QString tipOf(const QWidget *control)
{
    return control->property(kTipProperty).toString();
}

bool areOn(const QWidget *window)
{
    const QVariant on = window->property(kTipsOnProperty);
    // A window never passed to apply has no flag, so its tips count as on.
    return !on.isValid() || on.toBool();
}

void apply(QWidget *window, bool on)
{
    window->setProperty(kTipsOnProperty, on);
    QList<QWidget *> controls = window->findChildren<QWidget *>();
    controls.prepend(window);
    for (QWidget *control : std::as_const(controls)) {
        if (control->property(kTipProperty).isValid())
            control->setToolTip(on ? tipOf(control) : QString());
    }
}

} // namespace Tooltips
