#include "databasedialog.h"
#include "databaselocator.h"
#include "inisettingsstore.h"
#include "programfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torbrisk"));
    QApplication::setApplicationDisplayName(QStringLiteral("Torbrisk"));

    const QString folder = ProgramFolder::path();
    if (!ProgramFolder::seed(folder) || !ProgramFolder::enter(folder)) {
        QMessageBox::critical(nullptr, QString(), QObject::tr("Cannot use the program folder %1.").arg(folder));
        return 1;
    }
    IniSettingsStore settings;
    DialogDatabasePrompt prompt(folder);
    locateDatabase(settings, folder, prompt);

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmFire"));
    window.setWindowTitle(QStringLiteral("TRB"));
    window.show();
    return app.exec();
}
