#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torbrisk"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmFire"));
    window.setWindowTitle(QStringLiteral("TRB"));
    window.show();
    return app.exec();
}
