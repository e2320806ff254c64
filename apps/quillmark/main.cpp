/*
 * Starts the macro editor. It names and versions the application, seeds the program folder and
 * enters it, then builds the application object from the message, sound and desktop services made
 * here. Last, it shows the editor and runs the event loop.
 */
#include "platform/gui/desktoplauncher.h"
#include "platform/gui/usermessages.h"
#include "platform/programfolder.h"
#include "quillmarkapplication.h"
#include "sounds/pluginsoundplayer.h"
#include "store/trbfolder.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    // Message boxes of the editor carry this title.
    QApplication::setApplicationDisplayName(QStringLiteral("Macro Editor"));
    QApplication::setApplicationVersion(QStringLiteral(TORLUND_VERSION));

    const QString folder = ProgramFolder::path();
    // Seeding comes first, so entering is not tried when seeding fails. Either failure shows one
    // message box and exits with code 1.
    if (!TrbFolder::seed(folder) || !ProgramFolder::enter(folder)) {
        QMessageBox::critical(nullptr, QString(), QObject::tr("Cannot use the program folder %1.").arg(folder));
        return 1;
    }
    MessageBoxes messages;
    PluginSoundPlayer player;
    SystemDesktop desktop;
    // The services are locals declared before the application object, so they outlive it; it keeps
    // references to them through Environment.
    QuillmarkApplication quillmark({folder, messages, player, desktop});
    quillmark.editor().show();
    return app.exec();
}
