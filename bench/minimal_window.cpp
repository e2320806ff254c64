// The smallest Qt Widgets program that shows a window: what TRB's start-up
// is measured against.
#include "platform/gui/startupprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(287, 200);
    StartupProbe::windowShown(&window);
    window.show();
    return app.exec();
}
