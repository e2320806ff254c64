// Deleting the settings from the running TRB: none come back when it ends.
#include "help/gui/uninstallwindow.h"
#include "platform/inisettingsstore.h"
#include "runningtrb.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/trbshutdown.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestUninstallRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletedSettingsStayDeletedAtExit();
};

// RunningTrb supplies a started TRB plus the messages it records.
void TestUninstallRun::deletedSettingsStayDeletedAtExit()
{
    RunningTrb f;
    MainWindow *main = f.trb->mainWindow();
    main->menu().uninstall->trigger();
    UninstallWindow *window = f.trb->uninstallWindow();
    // Picks the uninstall choices by object name, then runs the uninstall.
    window->findChild<QRadioButton *>(QStringLiteral("Option1(1)"))->click();
    window->findChild<QCheckBox *>(QStringLiteral("Check1(0)"))->setChecked(true);
    window->findChild<QPushButton *>(QStringLiteral("cmdUninstall"))->click();
    QCOMPARE(f.messages.texts(), QStringList{"Delete Registry Entries, \n\n  -Successfully Completed!"});

    // The user goes on using TRB and then ends it.
    main->move(main->pos() + QPoint(40, 40));
    // Closing the window and then destroying TRB makes any save-at-exit happen before the settings
    // are read back.
    main->close();
    f.trb.reset();

    // A new store reads what is on disk now; getting "gone" back, the fallback, shows that each
    // key is absent.
    const IniSettingsStore stored;
    for (const SettingKey &key : {SettingKeys::MainLeft, SettingKeys::CurrentVersion, SettingKeys::MacroDoSet})
        QCOMPARE(stored.read(QLatin1String(key.section), QLatin1String(key.key), QStringLiteral("gone")),
                 QStringLiteral("gone"));
}

QTEST_MAIN(TestUninstallRun)
#include "test_uninstallrun.moc"
