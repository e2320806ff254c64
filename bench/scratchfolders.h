#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points the program folder, the settings and the runtime folder of this
// process and of what it starts into the folder, so a benchmark never
// touches the user's TRB, files or running service.
inline void useScratchFolders(const QTemporaryDir &dir)
{
    qputenv("TRB_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}
