/*
 * Finds who holds a serial device from its lock file. The device path becomes a lock file name in
 * the first usable lock folder, and QLockFile reads the process, host and application from it. A
 * holder on this machine counts only while its process runs, and is named by its /proc name where
 * that can be read.
 */
#include "portholder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// The serial port library's own search order.
QStringList lockFolders()
{
    return {QStringLiteral("/var/lock"),
            QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),
            QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"),
            QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

// Signal 0 only checks that the process exists; a pid of 0 or less never counts as running.
bool isRunning(qint64 pid)
{
    // EPERM: it runs, under another user.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

namespace PortHolder {

QString lockFilePath(const QString &devicePath)
{
    // Example: /dev/ttyUSB0 gives LCK..ttyUSB0, and /dev/serial/by-id/x gives LCK..serial_by-id_x;
    // a path outside /dev keeps its leading slash, which becomes '_'.
    QString name = devicePath.startsWith(QLatin1String("/dev/")) ? devicePath.mid(5) : devicePath;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString fileName = QStringLiteral("/LCK..") + name;
    for (const QString &folder : lockFolders()) {
        const QFileInfo info(folder);
        const QString path = folder + fileName;
        // A folder the user may not write is still taken when the lock file exists there, so
        // another process's lock is found.
        if (info.isReadable() && (QFile::exists(path) || info.isWritable()))
            return path;
    }
    return {};
}

QString holderOf(const QString &devicePath)
{
    const QString path = lockFilePath(devicePath);
    if (path.isEmpty())
        return {};
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(path).getLockInfo(&pid, &host, &application))
        return {};
    // A lock from another host is reported without the running check, because kill can only probe
    // local processes.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return QCoreApplication::translate("PortHolder", "%1 on %2 (process %3)").arg(application, host).arg(pid);
    // A lock whose process has ended is stale and names no holder.
    if (!isRunning(pid))
        return {};
    // The process's own name: the lock file carries an application name that
    // a program may have set to anything.
    const QString name = processName(pid);
    return QCoreApplication::translate("PortHolder", "%1 (process %2)")
        .arg(name.isEmpty() ? application : name)
        .arg(pid);
}

} // namespace PortHolder
