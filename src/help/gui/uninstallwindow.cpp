/*
 * Builds and drives the removal dialog: two radio options choose between a fixed full removal and
 * a free choice among three check boxes, and Uninstall turns the checked boxes into a
 * Removal::Items and carries it out through the Removal functions. openFresh has to run before
 * each showing, because it clears both options and disables the boxes and Uninstall until an
 * option is clicked. The dialog reaches the rest of the program only through its signals:
 * settingsDeleted once the settings are gone, then closeProgramWindowsRequested and
 * endProgramRequested when the program is taken off the desktop. Two side buttons reset the
 * database location or the window positions after a yes/no question.
 */
#include "uninstallwindow.h"

#include "help/removal.h"
#include "platform/fileassociation.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/windowposition.h"
#include "x10/waiter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Seconds the Waiter pauses between closing this dialog and emitting endProgramRequested, after a
// removal that includes the program.
constexpr double kSecondsBeforeEnd = 3;

} // namespace

UninstallWindow::UninstallWindow(const Services &services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmUnst"));
    setWindowTitle(tr("Remove Torlund"));
    // build creates every child and connection, so m_options, m_items, m_explanation and
    // m_uninstall exist before openFresh or any slot can run.
    build();
}

void UninstallWindow::build()
{
    auto *grid = new QGridLayout(this);
    auto *heading = new QLabel(tr("Choose the item(s) you want to uninstall"), this);
    heading->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(heading, 0, 0, 1, 2);
    // The group is exclusive by default, so only one radio button is checked at a time; its ids
    // are the loop index, 0 for full and 1 for custom, which the idClicked handler relies on.
    m_options = new QButtonGroup(this);
    QButtonGroup *options = m_options;
    const std::array<QString, 2> optionTexts{tr("Full Removal"), tr("Custom Removal")};
    for (int index = 0; index < int(optionTexts.size()); ++index) {
        auto *option = new QRadioButton(optionTexts[index], this);
        // Gives the object names Option1(0) and Option1(1).
        option->setObjectName(QStringLiteral("Option1(%1)").arg(index));
        options->addButton(option, index);
        grid->addWidget(option, 1 + index, 0);
    }
    // The order of these captions fixes what each m_items slot means: 0 is the settings, 1 the
    // user files, 2 the program, the same order as the fields of Removal::Items that uninstall
    // fills.
    const std::array<QString, 3> itemTexts{tr("Delete Registry Entries"), tr("Delete User Files (Macros, Timers, etc.)"),
                                           tr("Remove Torlund")};
    for (int index = 0; index < int(itemTexts.size()); ++index) {
        m_items[index] = new QCheckBox(itemTexts[index], this);
        m_items[index]->setObjectName(QStringLiteral("Check1(%1)").arg(index));
        grid->addWidget(m_items[index], 1 + index, 1);
    }
    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("Label3"));
    m_explanation->setWordWrap(true);
    // The minimum width keeps word wrap from squeezing the explanation into a narrow column when
    // explain later fits the window to it.
    m_explanation->setMinimumWidth(360);
    grid->addWidget(m_explanation, 4, 0, 1, 2);

    m_uninstall = namedButton(this, "cmdUninstall", tr("&Uninstall"));
    auto *cancel = namedButton(this, "cmdCancel", tr("&Cancel"));
    // Cancel is the default button, so Enter in the dialog rejects rather than uninstalls.
    cancel->setDefault(true);
    auto *resetDatabaseButton = namedButton(this, "cmdResetDB", tr("Reset Database"));
    auto *resetPositionsButton = namedButton(this, "cmdResetPos", tr("Reset window positions"));
    grid->addWidget(m_uninstall, 5, 0);
    grid->addWidget(cancel, 5, 1);
    grid->addWidget(resetDatabaseButton, 6, 0);
    grid->addWidget(resetPositionsButton, 6, 1);

    // A click on either option, even the one already checked, applies its check-box state again:
    // id 0 leads to fullRemoval, any other id to customRemoval.
    connect(options, &QButtonGroup::idClicked, this, [this](int option) {
        if (option == 0)
            fullRemoval();
        else
            customRemoval();
    });
    connect(m_uninstall, &QPushButton::clicked, this, &UninstallWindow::uninstall);
    // reject hides the dialog without removing anything.
    connect(cancel, &QPushButton::clicked, this, &UninstallWindow::reject);
    connect(resetDatabaseButton, &QPushButton::clicked, this, &UninstallWindow::resetDatabase);
    connect(resetPositionsButton, &QPushButton::clicked, this, &UninstallWindow::resetPositions);
}

void UninstallWindow::openFresh()
{
    // No option is chosen until the user picks one.
    m_options->setExclusive(false);
    // Exclusivity was lifted just before this because an exclusive group will not let its checked
    // button be unchecked; it is restored once both are cleared.
    for (QAbstractButton *option : m_options->buttons())
        option->setChecked(false);
    m_options->setExclusive(true);
    // Boxes are cleared and disabled, and Uninstall is disabled, so nothing can be removed before
    // fullRemoval or customRemoval runs.
    for (QCheckBox *item : m_items) {
        item->setChecked(false);
        item->setEnabled(false);
    }
    m_uninstall->setEnabled(false);
    // Emptied so the next explain sizes the window from this dialog's own text, not from a text
    // left over from an earlier showing.
    m_explanation->clear();
    show();
    raise();
    activateWindow();
}

// Full removal checks all three boxes and locks them, so uninstall receives every item and the
// user cannot untick one.
void UninstallWindow::fullRemoval()
{
    m_uninstall->setEnabled(true);
    for (QCheckBox *item : m_items) {
        item->setChecked(true);
        item->setEnabled(false);
    }
    explain(tr("This will delete the registry entries and user files and take Torlund off this "
                              "desktop.\nAfter you press the uninstall button, TRB tells you how to remove its "
                              "program files."));
}

// Custom removal unchecks and unlocks all three; Uninstall is enabled, but with nothing ticked a
// click on it returns at once because items.any() is false.
void UninstallWindow::customRemoval()
{
    m_uninstall->setEnabled(true);
    for (QCheckBox *item : m_items) {
        item->setChecked(false);
        item->setEnabled(true);
    }
    explain(tr("Delete Registry Entries: Removes TRB data from the registry.\n"
                              "Delete User Files: Deletes macros, groups, timers, & user settings.\n"
                              "Remove Torlund: Takes Torlund off this desktop and tells you how to remove its "
                              "program files."));
}

// The window grows to show the whole explanation; it was sized while empty.
void UninstallWindow::explain(const QString &text)
{
    m_explanation->setText(text);
    adjustSize();
}

void UninstallWindow::uninstall()
{
    // Slots 0, 1 and 2 map to settings, userFiles and program in that order, which must match the
    // order of itemTexts in build.
    const Removal::Items items{m_items[0]->isChecked(), m_items[1]->isChecked(), m_items[2]->isChecked()};
    // With nothing ticked the click does nothing and the dialog stays open.
    if (!items.any())
        return;
    if (items.settings) {
        Removal::deleteSettings(m_services.settings, m_services.association);
        // Emitted only after deleteSettings returns, so receivers react to settings that are
        // already gone.
        Q_EMIT settingsDeleted();
    }
    // kept stays empty unless user files were chosen, so a run without them reports success.
    QStringList kept;
    if (items.userFiles)
        kept = Removal::deleteUserFiles(m_services.programFolder);
    if (items.program) {
        // Off the desktop: macro files no longer open with TRB. With the
        // settings it went already; removing it again would write its
        // switch-off into the settings just deleted.
        if (!items.settings)
            m_services.association.remove();
        Q_EMIT closeProgramWindowsRequested();
        // No removal panel on this system: the user is told what is left to remove.
        m_services.messages.inform(
            this, tr("Torlund is off this desktop. To remove its program files, uninstall the torlund package "
                     "with your software manager (for example: sudo apt remove torlund), or delete the folder "
                     "you installed it in.\n\n          Thank you trying Torlund"));
        // The dialog closes first, the waiter then pauses kSecondsBeforeEnd seconds (3), and only
        // after that is the end of the program requested.
        close();
        m_services.waiter.waitSeconds(kSecondsBeforeEnd);
        Q_EMIT endProgramRequested();
        // Returning here skips the summary: a removal that takes the program shows only the notice
        // above, also when some user files were kept.
        return;
    }
    // What could not be deleted is told, not reported as done.
    const QString outcome = kept.isEmpty()
                                ? tr("  -Successfully Completed!")
                                : tr("  -These files could not be deleted: %1").arg(kept.join(QStringLiteral(", ")));
    // Example: settings and user files ticked, a.cro locked: "Delete Registry Entries, \nDelete
    // User Files (Macros, Timers, etc.), \n" then a newline and "  -These files could not be
    // deleted: a.cro".
    m_services.messages.inform(this, Removal::summary(items) + QLatin1Char('\n') + outcome);
    close();
}

void UninstallWindow::resetDatabase()
{
    // Only an explicit Yes resets; No, or closing the question, leaves the database location as it
    // is.
    if (m_services.messages.ask(this, tr("Delete Database Location?"),
                                tr("Are you sure you want to Delete the Database location?"),
                                QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        Removal::resetDatabaseLocation(m_services.settings);
}

void UninstallWindow::resetPositions()
{
    if (m_services.messages.ask(this, tr("Delete Database Location?"),
                                tr("Are you sure you want to Reset the window locations?"),
                                QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        // The whole Settings section goes, which also holds the help viewer's HelpLeft, HelpTop,
        // HelpWidth and HelpHeight, so its place and size are forgotten as well.
        Removal::resetWindowPositions(m_services.settings);
        // An open window stores where it stands when it closes: one lost
        // off screen comes back now, not only at the next start.
        WindowPosition::keepAllOnScreen();
    }
}
