/*
 * Builds the main popup menu in display order and hands its actions out as public members for
 * others to connect. Entries made through toggle write straight into MainPreferences when the user
 * triggers them, then emit preferencesChanged. syncChecks copies the stored values back onto the
 * check marks. Plain entries carry no behaviour of their own here. The quick-run and editor
 * entries start hidden; syncChecks and setEditorAvailable show them.
 */
#include "mainmenu.h"

#include "panel/mainpreferences.h"

MainMenu::MainMenu(MainPreferences &preferences, QWidget *parent)
    : QMenu(parent)
    , m_preferences(preferences)
{
    setObjectName(QStringLiteral("mnuPopup"));
    // No text until setQuickButtonCaption gives it the quick button's caption.
    quickRun = entry(this, "mnuQuickRun", QString());
    runMacro = entry(this, "mnuRunMacro", tr("&Run Macro"));
    timerLog = entry(this, "mnuTimerLog", tr("Show Timer Status / Log"));
    macroEditor = entry(this, "mnuEditor", tr("Macro Editor"));
    addSeparator();

    QMenu *setup = addMenu(tr("Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    setupGroup = entry(setup, "mnuSetupGroup", tr("Setup &Group"));
    setupMacro = entry(setup, "mnuSetupMacro", tr("Setup &Macro"));
    setupTimer = entry(setup, "mnuSetupTimer", tr("Setup &Timer"));
    setupQuick = entry(setup, "mnuSetupQuick", tr("Setup &Quick (Panic) Button"));
    port = entry(setup, "mnuPort", tr("Communication &Port"));
    setupSounds = entry(setup, "mnuSetupSounds", tr("Setup Sounds"));
    virtualFireCracker = entry(setup, "mnuVirtualFireCracker", tr("Virtual FireCracker"));

    QMenu *preferencesMenu = addMenu(tr("Preferences"));
    preferencesMenu->setObjectName(QStringLiteral("mnuPreferences"));
    sound = toggle(preferencesMenu, "mnuSound", tr("Sound on button clicks"), &MainPreferences::setSoundsOn);
    toolTips = toggle(preferencesMenu, "mnuToolTips", tr("Show Tool Tips"), &MainPreferences::setTooltipsOn);
    showQuick = toggle(preferencesMenu, "mnuShowQuick", tr("Show Quick (Panic) Button"),
                       &MainPreferences::setQuickButtonShown);
    showDelay = toggle(preferencesMenu, "mnuShowDelay", tr("Show Group Auto-Off Delay Buttons"),
                       &MainPreferences::setDelayButtonsShown);
    minimizeToTray = toggle(preferencesMenu, "mnuMinTray", tr("Minimize sends to Tray"),
                            &MainPreferences::setMinimizeSendsToTray);
    minimizeOnStart = toggle(preferencesMenu, "mnuMinStart", tr("Minimize on Start"),
                             &MainPreferences::setMinimizeOnStart);
    // Checkable but not wired here: MainWindow hands this action to AssociationController, which
    // handles it.
    associate = entry(preferencesMenu, "mnuAssociate", tr("Associate Macro Files"));
    associate->setCheckable(true);
    associate->setChecked(true);
    addSeparator();

    QMenu *uninstallMenu = addMenu(tr("Uninstall"));
    uninstallMenu->setObjectName(QStringLiteral("mnuUninstallMenu"));
    uninstall = entry(uninstallMenu, "mnuUninstall", tr("Uninstall Torlund!"));
    exit = entry(this, "mnuExit", tr("E&xit"));
    addSeparator();
    help = entry(this, "mnuHelp", tr("&Help"));
    about = entry(this, "mnuAbout", tr("&About Torlund"));
    cancel = entry(this, "mnuCancel", tr("&Cancel"));

    // Every toggle starts checked; this one is unchecked here, and syncChecks later sets all of
    // them from the stored values.
    minimizeOnStart->setChecked(false);
    quickRun->setVisible(false);
    macroEditor->setVisible(false);
}

QAction *MainMenu::entry(QMenu *menu, const char *name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

// store is a setter of MainPreferences: unchecking Show Tool Tips calls setTooltipsOn(false) and
// then emits preferencesChanged.
QAction *MainMenu::toggle(QMenu *menu, const char *name, const QString &text, void (MainPreferences::*store)(bool))
{
    QAction *action = entry(menu, name, text);
    action->setCheckable(true);
    action->setChecked(true);
    // triggered fires on user action and not on setChecked, so syncChecks never writes the
    // preferences back.
    connect(action, &QAction::triggered, this, [this, store](bool checked) {
        (m_preferences.*store)(checked);
        Q_EMIT preferencesChanged();
    });
    return action;
}

void MainMenu::syncChecks()
{
    sound->setChecked(m_preferences.soundsOn());
    toolTips->setChecked(m_preferences.tooltipsOn());
    showQuick->setChecked(m_preferences.quickButtonShown());
    showDelay->setChecked(m_preferences.delayButtonsShown());
    minimizeToTray->setChecked(m_preferences.minimizeSendsToTray());
    minimizeOnStart->setChecked(m_preferences.minimizeOnStart());
    // The quick-run entry follows the quick button's own visibility preference.
    quickRun->setVisible(m_preferences.quickButtonShown());
}

void MainMenu::setQuickButtonCaption(const QString &caption)
{
    // A caption "Lights" shows as "Lights (Run)"; an empty caption shows as " (Run)".
    quickRun->setText(caption + tr(" (Run)"));
}

void MainMenu::setEditorAvailable(bool available)
{
    macroEditor->setVisible(available);
}
