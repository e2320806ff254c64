/*
 * Edits the quick button's settings in a fixed-size dialog and stores them in the settings row.
 * load reads the stored QuickButtonSettings into the boxes, the check box and the colour options;
 * apply passes the boxes back through QuickButtonSettings::applied, shows the caption and minutes
 * it returns and stores the result through the row keeper. The colour is kept as text in m_colour,
 * set by load and by clicking an option, so a stored index with no option stays as it is through
 * apply. Closing by Save/Close, Cancel, Esc or the frame goes through closeEvent, which asks for
 * the main window to take the focus.
 */
#include "quicksetupwindow.h"

#include "groups/gui/quickbuttoncolour.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/usermessages.h"
#include "store/quickbuttonsettings.h"
#include "store/settingsrowkeeper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Plain text, so the "&" and quotes in the instructions show as typed, and wrapping keeps long
// lines inside the dialog.
QLabel *plainLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Builds a named line edit with a length limit; the tooltip is set only when one is given.
QLineEdit *box(QWidget *parent, const char *name, const QString &text, int maxLength, const QString &tip = {})
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    if (!tip.isEmpty())
        Tooltips::setTip(edit, tip);
    return edit;
}

} // namespace

QuickSetupWindow::QuickSetupWindow(SettingsRowKeeper &row, UserMessages &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_row(row)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("frmPanic"));
    setWindowTitle(tr("Quick (Panic) Button Setup"));
    build();
    // Set after build, because the layout only exists once build has created the grid.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void QuickSetupWindow::build()
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(plainLabel(this, "lblLabel",
                               tr("The \"Quick\" button lets you click one button to turn on a \"Group\"  The "
                                  "\"Group\" will then turn off after the time you set below.")),
                    0, 0, 1, 3);
    grid->addWidget(plainLabel(this, "Label1",
                               tr("Enter Button Caption (use the \"&\" sysmbol before a character to create a hot "
                                  "key)")),
                    1, 0, 1, 3);
    // The caption's "&" marks the hot key letter; 10 characters at most.
    m_caption = box(this, "txtBcaption", QStringLiteral("Pa&nic"), 10,
                    tr("Enter the name you want to appear on the button. Put the '&' symbol before a character to "
                       "create a hot key."));
    m_caption->setAccessibleName(tr("Button caption"));
    grid->addWidget(m_caption, 2, 0, 1, 2);
    grid->addWidget(plainLabel(this, "lblGroupNum", tr("Enter the number for the \"Group\"")), 3, 0, 1, 2);
    // One character only, so a group is a single digit; groupChanged clears anything that is not 1
    // to 6.
    m_group = box(this, "txtGroupNum", QStringLiteral("6"), 1,
                  tr("Enter Group number (1 to 6) to start when the 'quick' button is pressed"));
    m_group->setAccessibleName(tr("Group number"));
    grid->addWidget(m_group, 3, 2);
    auto *timeLabel = plainLabel(this, "Label2", tr("Enter the time before the Off command is sent"));
    Tooltips::setTip(timeLabel, tr("Enter a zero (0) in the Sec box for NO Off"));
    grid->addWidget(timeLabel, 4, 0, 1, 3);
    grid->addWidget(plainLabel(this, "Label3", tr("Min     Sec ")), 5, 0);
    // Two characters each, so minutes and seconds go up to 99.
    m_minutes = box(this, "txtMin", QStringLiteral("00"), 2);
    m_seconds = box(this, "txtSec", QStringLiteral("30"), 2, tr("Enter zero (0) for NO Off"));
    m_minutes->setAccessibleName(tr("Minutes before Off"));
    m_seconds->setAccessibleName(tr("Seconds before Off"));
    auto *time = new QHBoxLayout;
    time->addWidget(m_minutes);
    time->addWidget(m_seconds);
    grid->addLayout(time, 5, 1, 1, 2);
    // Each of the four boxes selects its text on focus; see eventFilter.
    for (QLineEdit *edit : {m_caption, m_group, m_minutes, m_seconds})
        edit->installEventFilter(this);

    m_shown = new QCheckBox(tr("Show button on main window."), this);
    m_shown->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(m_shown, 6, 0, 1, 3);
    grid->addWidget(plainLabel(this, "Label6", tr("Set Button Color")), 7, 0, 1, 3);
    m_colours = new QButtonGroup(this);
    auto *swatches = new QHBoxLayout;
    // One option per colour with its index as id; id 0 is "Default" and keeps the normal
    // background, the others fill theirs with the swatch colour.
    for (int index = 0; index < QuickButtonSettings::ColourCount; ++index) {
        auto *option = new QRadioButton(index == 0 ? tr("Default") : QString(), this);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(index));
        if (index > 0) {
            option->setAccessibleName(
                tr("Colour %1 (%2)").arg(index).arg(quickButtonColour(QString::number(index)).name()));
            option->setAutoFillBackground(true);
            QPalette palette = option->palette();
            palette.setColor(QPalette::Window, quickButtonColour(QString::number(index)));
            option->setPalette(palette);
        }
        m_colours->addButton(option, index);
        swatches->addWidget(option);
    }
    grid->addLayout(swatches, 8, 0, 1, 3);

    auto *closeButton = namedButton(this, "cmdClose", tr("&Save/Close"), tr("Save changes and close window"));
    closeButton->setDefault(true);
    auto *applyButton = namedButton(this, "cmdApply", tr("&Apply"), tr("Apply changes without closing window"));
    auto *cancel = namedButton(this, "cmdCancel", tr("&Cancel"), tr("Close window without saving changes"));
    auto *help = namedButton(this, "Command1", tr("&Help"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {closeButton, applyButton, cancel, help})
        buttons->addWidget(button);
    grid->addLayout(buttons, 9, 0, 1, 3);

    connect(m_group, &QLineEdit::textChanged, this, &QuickSetupWindow::groupChanged);
    // The clicked option's id is kept as text, the form the settings row stores.
    connect(m_colours, &QButtonGroup::idClicked, this, [this](int index) { m_colour = QString::number(index); });
    // Save/Close applies first, so closing stores the same values Apply would.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    connect(applyButton, &QPushButton::clicked, this, &QuickSetupWindow::apply);
    // Cancel closes without apply; the unsaved text is replaced at the next load.
    connect(cancel, &QPushButton::clicked, this, &QuickSetupWindow::close);
    connect(help, &QPushButton::clicked, this, [this] {
        Q_EMIT helpRequested(QStringLiteral("trbHelp.html"));
    });
}

void QuickSetupWindow::openFromMenu()
{
    // check2 is the row field tested with isGroupNumber; a value outside 1 to 6 is replaced by
    // DefaultGroup before the window loads.
    if (!QuickButtonSettings::isGroupNumber(m_row.row().check2))
        m_row.change([](SettingsRow &row) { row.check2 = QuickButtonSettings::DefaultGroup; });
    openSetup();
}

void QuickSetupWindow::openSetup()
{
    // Reloaded on each open, so edits discarded by Cancel do not come back.
    load();
    show();
    raise();
    activateWindow();
}

void QuickSetupWindow::load()
{
    const QuickButtonSettings settings = QuickButtonSettings::fromRow(m_row.row());
    // The check box is ticked only when the stored text is exactly "1".
    m_shown->setChecked(settings.shown == u"1");
    m_caption->setText(settings.caption);
    // An empty stored group shows DefaultGroup instead.
    m_group->setText(settings.group.isEmpty() ? QuickButtonSettings::DefaultGroup : settings.group);
    m_minutes->setText(settings.minutes);
    m_seconds->setText(settings.seconds);
    m_colour = settings.colour;
    // A stored index outside the table selects no option.
    m_colours->setExclusive(false);
    // An exclusive group cannot have every option unchecked, so exclusivity is lifted while the
    // options are set; ids compare as text, so "9" or "03" leaves none checked.
    for (QAbstractButton *option : m_colours->buttons())
        option->setChecked(QString::number(m_colours->id(option)) == settings.colour);
    // Exclusivity returns for later clicks.
    m_colours->setExclusive(true);
}

void QuickSetupWindow::groupChanged(const QString &text)
{
    // Empty text is allowed while typing; "7" or "x" is cleared.
    if (text.isEmpty() || QuickButtonSettings::isGroupNumber(text))
        return;
    m_group->clear();
    // While hidden, as when load sets the text before show, bad text is cleared without a message.
    if (isVisible())
        m_messages.inform(this, tr("Group Number must be a number from 1 to 6"));
}

void QuickSetupWindow::apply()
{
    // An empty group only receives the focus; the settings are still applied.
    if (m_group->text().isEmpty())
        m_group->setFocus();
    const QuickButtonSettings settings = QuickButtonSettings::applied(
        m_caption->text(), m_group->text(), m_minutes->text(), m_seconds->text(), m_shown->isChecked(), m_colour);
    // The boxes show the caption and minutes as applied returned them, matching what is stored.
    m_caption->setText(settings.caption);
    m_minutes->setText(settings.minutes);
    m_row.change([&settings](SettingsRow &row) { settings.storeIn(row); });
}

bool QuickSetupWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // The group box also selects on mouse release, as a click into a box that already has the
    // focus sends no FocusIn.
    const bool clickIntoGroup = watched == m_group && event->type() == QEvent::MouseButtonRelease;
    if (edit && (event->type() == QEvent::FocusIn || clickIntoGroup))
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void QuickSetupWindow::reject()
{
    // Closing instead of hiding runs closeEvent, so Esc also hands the focus back to the main
    // window.
    close();
}

void QuickSetupWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT focusMainWindowRequested();
}
