/*
 * Builds the main window's group panel in one grid and turns its presses and clicks into signals;
 * the owner does the switching. Column 0 holds each group's On button and column 1 its Off button.
 * Column 2 holds the caption, the T button and the group name, and the three setup buttons span
 * all columns below. Events on the "x" label and on the On and Off buttons are filtered to report
 * hovering, early presses and hide requests. showGroupName and setDelayButtonsShown change the
 * built widgets later, relying on the constructor having filled the arrays for every group.
 */
#include "grouppanel.h"

#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "shell/pictures.h"
#include "shell/textcolour.h"
#include "sounds/eventsounds.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid's first row of groups; above it the "x" and the On and Off captions.
constexpr int kFirstGroupRow = 2;

} // namespace

// Row 0 holds the "x" and row 1 the On and Off captions. Rows 2 to 7 hold the six groups, rows 8
// to 10 the setup buttons (belowGroups = 2 + 6 = 8), and row 11 takes the spare height.
GroupPanel::GroupPanel(EventSounds &sounds, QWidget *parent)
    : QWidget(parent)
    , m_sounds(sounds)
{
    setObjectName(QStringLiteral("fraGroups"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    m_hideGroups = addLabel(this, QStringLiteral("lblCloseGrp"), QStringLiteral("x"), tr(" Hide Groups "));
    // The filter turns the "x" red on hover and makes a left press on it a hide request.
    m_hideGroups->installEventFilter(this);
    m_hideGroups->setCursor(Qt::PointingHandCursor);
    grid->addWidget(m_hideGroups, 0, 2, Qt::AlignRight);
    auto *on = addLabel(this, QStringLiteral("lblGrpOn"), tr("ON"));
    auto *off = addLabel(this, QStringLiteral("lblGrpOff"), tr("OFF"));
    grid->addWidget(on, 1, 0);
    grid->addWidget(off, 1, 1);
    m_dragHandles << on << off;
    for (int group = 0; group < GroupCount; ++group)
        addGroupRow(group);
    auto *createGroup = namedButton(this, "cmdCreateGr", tr("Setup Groups"), tr("Click to create and setup 'Groups'"));
    auto *setupMacros = namedButton(this, "cmdMacroSetup", tr("Setup Macros"), tr("Create Macros"));
    auto *setupTimers = namedButton(this, "Command1", tr("Setup Timers"), tr("Setup and manage Timers"));
    connect(createGroup, &QPushButton::clicked, this, &GroupPanel::groupRecorderRequested);
    connect(setupMacros, &QPushButton::clicked, this, &GroupPanel::macroSetupRequested);
    connect(setupTimers, &QPushButton::clicked, this, &GroupPanel::timersSetupRequested);
    const int belowGroups = kFirstGroupRow + GroupCount;
    grid->addWidget(createGroup, belowGroups, 0, 1, 3);
    grid->addWidget(setupMacros, belowGroups + 1, 0, 1, 3);
    grid->addWidget(setupTimers, belowGroups + 2, 0, 1, 3);
    grid->setRowStretch(belowGroups + 3, 1);
    // Starts hidden; the owner shows it when the groups are expanded.
    hide();
}

QLabel *GroupPanel::addLabel(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // An empty tip sets no tooltip at all.
    if (!tip.isEmpty())
        Tooltips::setTip(label, tip);
    return label;
}

void GroupPanel::addGroupRow(int group)
{
    // The constructor installed a QGridLayout on the panel before calling this, so the cast holds;
    // called earlier, layout() would be null.
    auto *grid = static_cast<QGridLayout *>(layout());
    const int row = kFirstGroupRow + group;
    for (const bool switchOn : {true, false}) {
        auto *button = new QToolButton(this);
        // Object names count from 0 while the texts count from 1: group 0 gets cmdGrpOn(0) and
        // cmdGrpOff(0) with the tip "Turn Group 1 ON".
        button->setObjectName(QStringLiteral("%1(%2)").arg(switchOn ? u"cmdGrpOn" : u"cmdGrpOff").arg(group));
        button->setIcon(switchOn ? Pictures::lampOn() : Pictures::lampOff());
        button->setIconSize(QSize(16, 16));
        Tooltips::setTip(button, switchOn ? tr("Turn Group %1 ON").arg(group + 1)
                                          : tr("Turn Group %1 OFF").arg(group + 1));
        (switchOn ? m_onButtons : m_offButtons)[group] = button;
        // Filtered so that a left press reaches eventFilter, which emits groupPressed before the
        // button's click emits groupRequested.
        button->installEventFilter(this);
        // group and switchOn are captured by value, so each button reports its own row and
        // direction.
        connect(button, &QToolButton::clicked, this, [this, group, switchOn] { Q_EMIT groupRequested(group, switchOn); });
        grid->addWidget(button, row, switchOn ? 0 : 1);
    }
    // The row caption above the group's name, the T button beside the
    // caption so the name keeps the cell's whole width; the caption's
    // access key moves to the On button.
    auto *cell = new QWidget(this);
    // Built with an empty name; the name with the group index, such as Command2(0), is set just
    // below.
    QPushButton *delay = namedButton(cell, "", QStringLiteral("T"),
                                     tr("Turns Group %1 ON, and then auto-OFF after the delay you set.").arg(group + 1));
    delay->setObjectName(QStringLiteral("Command2(%1)").arg(group));
    delay->setFixedSize(18, 14);
    connect(delay, &QPushButton::clicked, this, [this, group] {
        // The click sound plays only while the main window is on screen, as MainWindow::clickSound
        // also does.
        if (window()->isVisible())
            m_sounds.playIfEnabled(TrbSound::ButtonClick);
        Q_EMIT groupDelayRequested(group);
    });
    m_delayButtons[group] = delay;
    auto *lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // With "&1" the digit is the access key; the buddy sends Alt+1 to group 1's On button.
    auto *caption = addLabel(cell, QStringLiteral("lblGrpCaption(%1)").arg(group), tr("Group &%1").arg(group + 1));
    caption->setBuddy(m_onButtons[group]);
    m_groupNames[group] = addLabel(cell, QStringLiteral("lblGrpLbl(%1)").arg(group), QString(),
                                   tr("Use the Setup Groups button to change or update"));
    // Plain text, so a stored name that looks like markup shows as typed.
    m_groupNames[group]->setTextFormat(Qt::PlainText);
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(caption);
    captionRow->addStretch();
    captionRow->addWidget(delay);
    lines->addLayout(captionRow);
    lines->addWidget(m_groupNames[group]);
    m_dragHandles << caption;
    grid->addWidget(cell, row, 2);
}

void GroupPanel::showGroupName(int group, const QString &name)
{
    m_groupNames[group]->setText(name);
    const QString number = QString::number(group + 1);
    // Group index 2 named " Hall " reads "Group 3 (Hall) On" and "Group 3 (Hall) Off"; a blank
    // name gives "Group 3 On". The label itself keeps the untrimmed name.
    const QString spoken = name.trimmed().isEmpty() ? tr("Group %1").arg(number)
                                                    : tr("Group %1 (%2)").arg(number, name.trimmed());
    m_onButtons[group]->setAccessibleName(tr("%1 On").arg(spoken));
    m_offButtons[group]->setAccessibleName(tr("%1 Off").arg(spoken));
}

void GroupPanel::setDelayButtonsShown(bool shown)
{
    // Only the T buttons change; the rest of each row stays as it is.
    for (QPushButton *button : m_delayButtons)
        button->setVisible(shown);
}

void GroupPanel::hoverHideLabel(bool inside)
{
    // Red and "<-" while the pointer is over the "x"; the palette's button text colour and "x"
    // again when it leaves.
    setTextColour(m_hideGroups, inside ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
    m_hideGroups->setText(inside ? QStringLiteral("<-") : QStringLiteral("x"));
}

bool GroupPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Hover is handled for the "x" alone; the other watched buttons only matter for presses.
    if (watched == m_hideGroups && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        hoverHideLabel(event->type() == QEvent::Enter);
    // Anything but a left press passes through untouched.
    if (event->type() != QEvent::MouseButtonPress
        || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // The light comes on at the press, before the group is sent.
    if (watched != m_hideGroups) {
        // The press goes on to the button, so the On or Off button still gets its click.
        Q_EMIT groupPressed();
        return QWidget::eventFilter(watched, event);
    }
    // Returning true eats the press on the "x".
    Q_EMIT hideRequested();
    return true;
}
