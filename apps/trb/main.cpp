#include "databasedialog.h"
#include "effectsoundplayer.h"
#include "headless.h"
#include "inisettingsstore.h"
#include "programfolder.h"
#include "singleinstance.h"
#include "trbapplication.h"
#include "usermessages.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    // trb --send/--play/--help/--version: no window, no display, no hand-over to a running TRB.
    if (const std::optional<int> exitCode = runHeadless(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torbrisk"));
    QApplication::setApplicationDisplayName(QStringLiteral("Torbrisk"));
    QApplication::setApplicationVersion(QStringLiteral(TORLUND_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    // A second TRB hands its macro (or nothing) to the first and ends,
    // touching none of the first one's settings or files.
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (SingleInstance::handOverToRunningInstance(IniSettingsStore(), argument, QDir::currentPath()))
        return 0;
    // Resolved before TRB moves into its program folder.
    const QString macroPath = SingleInstance::argumentPath(argument, QDir::currentPath());

    const QString folder = ProgramFolder::path();
    // The run command of a fresh machine starts on the simulated FireCracker.
    const QString initialPort = qEnvironmentVariable("TRB_INITIAL_PORT");
    if (!ProgramFolder::seed(folder, initialPort) || !ProgramFolder::enter(folder)) {
        QMessageBox::critical(nullptr, QString(), QObject::tr("Cannot use the program folder %1.").arg(folder));
        return 1;
    }
    MessageBoxes messages;
    DialogDatabasePrompt databasePrompt(folder);
    EffectSoundPlayer soundPlayer;
    TrbApplication trb({folder, messages, databasePrompt, soundPlayer, {}, macroPath});
    trb.start();
    return app.exec();
}
