#include "editorwindow.h"
#include "effectsoundplayer.h"
#include "eventsounds.h"
#include "inisettingsstore.h"
#include "macroprinter.h"
#include "printpreviewwindow.h"
#include "programfolder.h"
#include "soundsetupwindow.h"
#include "usermessages.h"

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
    if (!ProgramFolder::seed(folder) || !ProgramFolder::enter(folder)) {
        QMessageBox::critical(nullptr, QString(), QObject::tr("Cannot use the program folder %1.").arg(folder));
        return 1;
    }
    IniSettingsStore settings;
    EffectSoundPlayer player;
    EventSounds sounds(QuillmarkSounds, settings, player, folder);
    MessageBoxes messages;
    MacroPrinter printer(sounds, messages, folder);
    PrintPreviewWindow preview(printer, sounds);
    SoundSetupWindow soundSetup(SoundSetupWindow::Program::Quillmark, sounds, messages);

    EditorWindow *editor = nullptr;
    EditorHooks hooks;
    hooks.print = [&](const QString &report) { printer.print(editor, report); };
    hooks.preview = [&](const QString &report) { preview.showReport(report); };
    hooks.showSoundSetup = [&] { soundSetup.openFromMenu(); };
    EditorWindow window({sounds, settings, messages, folder}, hooks);
    editor = &window;
    window.show();
    return app.exec();
}
