#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <optional>

// How far this process has read into a file it has open (from Linux's
// /proc), or nothing when it has no such file open: shows whether a reader
// went past the lines it needed.
inline std::optional<qint64> openFileOffset(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(descriptors.filePath(fd)).symLinkTarget() != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("pos:"))
                return line.mid(4).trimmed().toLongLong();
        }
    }
    return std::nullopt;
}
