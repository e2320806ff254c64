#include "fileset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

class RealFileOperations final : public FileOperations
{
public:
    bool write(const QString &path, const QByteArray &bytes, QString *reason) override
    {
        QSaveFile file(path);
        // Flushed by hand: a commit does not notice a write that the disk cut
        // short, and would put a cut file in place.
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit())
            return true;
        *reason = file.errorString();
        return false;
    }

    bool rename(const QString &from, const QString &to, QString *reason) override
    {
        // Over the old file in one step; QFile::rename would refuse an existing one.
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
            return true;
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    bool remove(const QString &path, QString *reason) override
    {
        QFile file(path);
        if (file.remove())
            return true;
        *reason = file.errorString();
        return false;
    }

    void syncFolder(const QString &folder) override
    {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync(fd);
        ::close(fd);
    }
};

} // namespace

FileOperations &FileOperations::real()
{
    static RealFileOperations operations;
    return operations;
}

FileSet::FileSet(const QString &folder, const QStringList &names, const QString &marker, FileOperations &operations)
    : m_folder(folder)
    , m_names(names)
    , m_marker(marker)
    , m_operations(operations)
{
}

QString FileSet::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

QString FileSet::pendingPath(const QString &name) const
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return path(dot < 0 ? name + QStringLiteral(".new") : name.left(dot) + QStringLiteral(".new") + name.mid(dot));
}

bool FileSet::hasMarker() const
{
    return QFileInfo::exists(path(m_marker));
}

QString FileSet::pathOf(const QString &name) const
{
    const QString pending = pendingPath(name);
    return hasMarker() && QFileInfo::exists(pending) ? pending : path(name);
}

bool FileSet::recover(QString *error)
{
    if (hasMarker())
        return putInPlace(error);
    dropPending();
    return true;
}

bool FileSet::commit(const QList<QByteArray> &contents, QString *error)
{
    Q_ASSERT(contents.size() == m_names.size());
    if (!recover(error))
        return false;
    QString reason;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (!m_operations.write(pendingPath(m_names.at(i)), contents.at(i), &reason)) {
            fail(error, path(m_names.at(i)), reason);
            dropPending();
            return false;
        }
    }
    // Every new file is on the disk before the marker says they count.
    m_operations.syncFolder(m_folder);
    if (!m_operations.write(path(m_marker), QByteArray(), &reason)) {
        fail(error, path(m_marker), reason);
        dropPending();
        return false;
    }
    // And the marker before any old file is replaced.
    m_operations.syncFolder(m_folder);
    putInPlace(nullptr);
    return true;
}

bool FileSet::putInPlace(QString *error)
{
    bool placed = true;
    for (const QString &name : m_names) {
        const QString pending = pendingPath(name);
        QString reason;
        if (QFileInfo::exists(pending) && !m_operations.rename(pending, path(name), &reason)) {
            if (placed)
                fail(error, path(name), reason);
            placed = false;
        }
    }
    if (!placed)
        return false;
    // The renames are on the disk before the marker goes, so a power cut
    // never leaves the old files without the marker that names the new ones.
    m_operations.syncFolder(m_folder);
    QString reason;
    if (!m_operations.remove(path(m_marker), &reason)) {
        fail(error, path(m_marker), reason);
        return false;
    }
    m_operations.syncFolder(m_folder);
    return true;
}

void FileSet::dropPending()
{
    QString ignored;
    for (const QString &name : m_names) {
        if (QFileInfo::exists(pendingPath(name)))
            m_operations.remove(pendingPath(name), &ignored);
    }
}

void FileSet::fail(QString *error, const QString &path, const QString &reason)
{
    if (error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}
