#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

// The ways a user toggles a check box or a toggle button. The assistive
// Toggle action (a screen reader's or a test robot's) changes the state
// without any click, so a control that listens for clicks misses it.
enum class ToggleWay { Mouse, Space, Accessibility };
Q_DECLARE_METATYPE(ToggleWay)

inline constexpr ToggleWay AllToggleWays[] = {ToggleWay::Mouse, ToggleWay::Space, ToggleWay::Accessibility};

inline const char *toggleWayName(ToggleWay way)
{
    switch (way) {
    case ToggleWay::Mouse:
        return "by mouse";
    case ToggleWay::Space:
        return "by Space";
    case ToggleWay::Accessibility:
        return "by assistive Toggle";
    }
    return "";
}

inline QPoint clickPoint(QAbstractButton *button)
{
    auto *box = qobject_cast<QCheckBox *>(button);
    if (!box)
        return button->rect().center();
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
}

// False when the way is not open to the control (no assistive interface).
inline bool toggleBy(ToggleWay way, QAbstractButton *button)
{
    switch (way) {
    case ToggleWay::Mouse:
        QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
        return true;
    case ToggleWay::Space:
        QTest::keyClick(button, Qt::Key_Space);
        return true;
    case ToggleWay::Accessibility: {
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
        QAccessibleActionInterface *actions = access ? access->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
            return false;
        actions->doAction(QAccessibleActionInterface::toggleAction());
        return true;
    }
    }
    return false;
}
