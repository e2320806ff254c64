#include "programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>
#include <optional>

namespace ProgramFolder {

namespace {

// Sounds and texts: each is put back whenever its name is missing, so a
// folder made by hand or seeded by an older version gets them too. A file of
// that name, the shipped one changed or the user's own, is never replaced.
const QString kShippedFiles = QStringLiteral(":/seed");
const QString kHelpPages = QStringLiteral(":/help");
const QString kPageRecord = QStringLiteral(".shipped-pages");

// The pages that versions before the record copied in, unchanged; such a
// page is ours and is brought up to date like a recorded one.
const QByteArray kEarlierPages[] = {
    QByteArrayLiteral("2991dccf822639b430fe8a4796a3938cb34816f468a7035a35b25a24f50b0f45"),
    QByteArrayLiteral("0060676808f7b8aa8beb2b2bb1ae49c6ee3348caf1b21138997e2de98d4a8596"),
};

void makeWritable(const QString &path)
{
    // Resources are read-only, the copies must not be.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void copyMissing(const QString &resources, const QDir &dir)
{
    QDirIterator shipped(resources, QDir::Files);
    while (shipped.hasNext()) {
        const QString source = shipped.next();
        const QString target = dir.filePath(shipped.fileName());
        // Copying never replaces a file.
        if (QFile::copy(source, target))
            makeWritable(target);
    }
}

// Nothing when the file cannot be read.
std::optional<QByteArray> contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A resource shipped uncompressed is read where it lies, never decompressed
// or copied; pages from a folder are read as files.
std::optional<QByteArray> shippedContents(const QString &path)
{
    const QResource resource(path);
    return resource.isValid() ? std::optional(resource.uncompressedData()) : contentsOf(path);
}

// Compared where the file lies: nothing of it stays on the heap.
bool isAsShipped(const QString &path, const QByteArray &shipped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != shipped.size())
        return false;
    if (shipped.isEmpty())
        return true;
    const uchar *present = file.map(0, file.size());
    return present && QByteArrayView(present, file.size()) == QByteArrayView(shipped);
}

// Empty for a page that cannot be read, which no page's hash matches.
QByteArray hashOf(const std::optional<QByteArray> &page)
{
    return page ? QCryptographicHash::hash(*page, QCryptographicHash::Sha256).toHex() : QByteArray();
}

// The old page stays whole until the new one is written in full.
bool replace(const QString &source, const QString &target)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray page = in.readAll();
    if (out.write(page) != page.size() || !out.flush() || !out.commit())
        return false;
    makeWritable(target);
    return true;
}

bool isOurs(const QByteArray &hash, const QByteArray &recorded)
{
    if (hash.isEmpty())
        return false;
    const auto *const earlier = std::find(std::begin(kEarlierPages), std::end(kEarlierPages), hash);
    return hash == recorded || earlier != std::end(kEarlierPages);
}

} // namespace

QString path()
{
    const QString home = qEnvironmentVariable("TRB_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Torlund");
}

Seeding seed(const QString &folder)
{
    QDir dir(folder);
    // An empty folder is as new as a missing one: the user made it for TRB.
    // A folder in use that lacks trb.tbz lost it; start-up asks about that.
    const bool isNew =
        !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return Seeding::Failed;
    copyMissing(kShippedFiles, dir);
    installPages(kHelpPages, folder);
    return isNew ? Seeding::Fresh : Seeding::InUse;
}

void installPages(const QString &pages, const QString &folder)
{
    const QDir dir(folder);
    QSettings record(dir.filePath(kPageRecord), QSettings::IniFormat);
    QDirIterator shipped(pages, QDir::Files);
    while (shipped.hasNext()) {
        const QString source = shipped.next();
        const QString name = shipped.fileName();
        const QString target = dir.filePath(name);
        const std::optional<QByteArray> shippedPage = shippedContents(source);
        bool installed = false;
        if (QFile::copy(source, target)) {
            makeWritable(target);
            installed = true;
        } else {
            // A page the user changed, or any file we did not put there, is theirs.
            // Most starts find the page as shipped, which needs no hash.
            installed = (shippedPage && isAsShipped(target, *shippedPage))
                        || (isOurs(hashOf(contentsOf(target)), record.value(name).toByteArray())
                            && replace(source, target));
        }
        // Written only when it changes, so an ordinary start writes no file.
        const QByteArray shippedHash = hashOf(shippedPage);
        if (installed && record.value(name).toByteArray() != shippedHash)
            record.setValue(name, shippedHash);
    }
}

bool enter(const QString &folder)
{
    return QDir::setCurrent(folder);
}

} // namespace ProgramFolder
