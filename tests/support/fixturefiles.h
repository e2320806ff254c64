#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Puts a fixture file in place; false when it cannot be written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
