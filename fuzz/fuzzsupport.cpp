#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir &scratchFolder()
{
    // One folder per process: making one per input would cost more than the
    // readers do. In memory where there is such a folder, since every save
    // syncs its file to disk, which on a disk takes longer than all the rest.
    static const QString parent = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                      : QDir::tempPath();
    static QTemporaryDir folder(parent + QStringLiteral("/torlund-fuzz-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    return folder;
}

} // namespace

QString scratchPath(const QString &name)
{
    return scratchFolder().filePath(name);
}

void writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::abort();
    }
}

void propertyFailed(const char *condition, const char *file, int line, const QString &detail)
{
    std::fprintf(stderr, "\nproperty failed at %s:%d: %s\n  %s\n", file, line, condition, qPrintable(detail));
    std::abort();
}

bool isSixteenBits(const QString &text)
{
    return text.size() == 16
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}
