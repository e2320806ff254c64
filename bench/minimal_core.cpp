// The smallest Qt Core program that wakes as TRB's timers do, every 250 ms:
// what trb-service's processor use and memory are measured against.
#include <QCoreApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTimer tick;
    tick.setInterval(250);
    QObject::connect(&tick, &QTimer::timeout, &app, [] {});
    tick.start();
    return app.exec();
}
