/*
 * Installs and removes a per-user association of a file type with this program and checks whether
 * it is still in place. Writing produces a MIME package, an optional icon and a desktop entry
 * under the generic data location. It then runs update-mime-database, update-desktop-database and
 * xdg-mime, always as argument lists. The check reads the compiled globs2, asks xdg-mime for the
 * default handler, and parses the Exec value of the entry the desktop would find. write and remove
 * run every step whatever the earlier ones returned, because each step is called before `&& ok`.
 * The settings store keeps the user's wish apart from the record that the association was written.
 */
#include "fileassociation.h"

#include "platform/desktopfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// update-mime-database reads every package; a slow disk takes a while.
constexpr int kToolTimeoutMs = 30000;

// Every data path below hangs off this location, which on Linux is usually ~/.local/share.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString mimeDirectory()
{
    return dataHome() + QStringLiteral("/mime");
}

QString applicationsDirectory()
{
    return dataHome() + QStringLiteral("/applications");
}

// Runs a tool by name with an argument list, never through a shell, so no
// path or name can change what it does.
bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    // Standard input reads from the null device, so a tool that prompts gets end-of-file instead
    // of waiting out the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(kToolTimeoutMs))
        return false;
    if (!process.waitForFinished(kToolTimeoutMs)) {
        // A tool that overruns is killed and then reaped before false is returned.
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // A crash counts as failure even when its exit code happens to be 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    // Missing parent folders are created first. QSaveFile writes to a temporary file and replaces
    // the target only on commit, so a failed write leaves the old file intact.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // Flushed by hand: a commit misses a write the disk cut short.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush()
           && file.commit();
}

bool removeFile(const QString &path)
{
    // A file that is already absent counts as removed, so remove() can run again without failing.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file reads as empty, which the callers treat as holding no match.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A user's own cache of desktop entries is kept current; none is created,
// since other programs would not keep a new one current.
bool refreshDesktopCache()
{
    // With no cache there is nothing to refresh, and that counts as success.
    if (!QFileInfo::exists(applicationsDirectory() + QStringLiteral("/mimeinfo.cache")))
        return true;
    return runTool(QStringLiteral("update-desktop-database"), {applicationsDirectory()});
}

bool recompileMimeDatabase()
{
    // With no packages folder left there is nothing to recompile; write() runs the tool
    // unconditionally, since it has just written a package.
    if (!QFileInfo::exists(mimeDirectory() + QStringLiteral("/packages")))
        return true;
    return runTool(QStringLiteral("update-mime-database"), {mimeDirectory()});
}

QByteArray packageText()
{
    // The four placeholders are filled in order from the class constants, and the type is declared
    // a subclass of text/plain.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <sub-class-of type=\"text/plain\"/>\n"
                          "    <icon name=\"%3\"/>\n"
                          "    <glob pattern=\"%4\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(FileAssociation::MimeType, FileAssociation::Comment, FileAssociation::IconName, FileAssociation::Glob)
        .toUtf8();
}

} // namespace

// Delegates to the other constructor with the path of the running program.
FileAssociation::FileAssociation(SettingsStore &settings)
    : FileAssociation(settings, QCoreApplication::applicationFilePath())
{
}

FileAssociation::FileAssociation(SettingsStore &settings, const QString &executable)
    : m_settings(settings)
    , m_executable(executable)
{
}

QString FileAssociation::packagePath()
{
    return mimeDirectory() + QStringLiteral("/packages/") + PackageFileName;
}

QString FileAssociation::desktopEntryPath()
{
    return applicationsDirectory() + QLatin1Char('/') + DesktopId;
}

QString FileAssociation::iconPath()
{
    return dataHome() + QStringLiteral("/icons/hicolor/256x256/apps/") + IconName + QStringLiteral(".png");
}

QString FileAssociation::mimeAppsListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

QByteArray FileAssociation::desktopEntryText() const
{
    // Exec holds the executable as a single quoted argument followed by the %f field code, which
    // is exactly the list entryRunsThisExecutable expects to read back.
    return (QStringLiteral("[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=TRB\n"
                           "Exec=")
            + DesktopFiles::execArgument(m_executable)
            + QStringLiteral(" %f\n"
                             "Icon=%1\n"
                             "MimeType=%2;\n"
                             "NoDisplay=true\n"
                             "Terminal=false\n")
                  .arg(IconName, MimeType))
        .toUtf8();
}

bool FileAssociation::isWanted() const
{
    // Only the exact text "Yes" counts; the "NO" written by remove(), an empty value or any other
    // spelling all mean not wanted.
    return SettingKeys::MacroDoSet.read(m_settings) == QLatin1String("Yes");
}

bool FileAssociation::isInPlace() const
{
    QString handler;
    // The conditions short-circuit, so xdg-mime is only asked once the type is installed, and its
    // trimmed output must equal DesktopId exactly.
    return mimeTypeInstalled()
        && runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), MimeType}, &handler)
        && handler == DesktopId && entryRunsThisExecutable();
}

// Our package is there and compiled into the user's MIME database (globs2
// lines are weight:type:pattern[:flags]).
bool FileAssociation::mimeTypeInstalled() const
{
    if (!QFileInfo::exists(packagePath()))
        return false;
    const QByteArray globs = readFile(mimeDirectory() + QStringLiteral("/globs2"));
    for (const QByteArray &line : globs.split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        // A line such as `weight:type:*.cro` splits into three fields; a fourth field for flags is
        // allowed.
        if (fields.size() >= 3 && fields[1] == MimeType.toUtf8() && fields[2] == Glob.toUtf8())
            return true;
    }
    return false;
}

// The entry that the desktop finds under our name, which may not be the one
// we wrote if an earlier data folder holds one.
bool FileAssociation::entryRunsThisExecutable() const
{
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("applications/") + DesktopId);
    if (path.isEmpty())
        return false;
    const QString exec = DesktopFiles::entryValue(QString::fromUtf8(readFile(path)), QStringLiteral("Exec"));
    // The parsed argument lists are compared, not the raw text, so equivalent quoting still
    // matches.
    return DesktopFiles::execArguments(exec) == QStringList{m_executable, QStringLiteral("%f")};
}

bool FileAssociation::write()
{
    // The package is written before update-mime-database runs so that the compile includes it, and
    // xdg-mime sets the default last, once the entry exists.
    bool ok = writeFile(packagePath(), packageText());
    // The icon source is called only here. An empty result skips the icon file, and the entry
    // still names the icon.
    if (const QByteArray png = m_iconPng ? m_iconPng() : QByteArray(); !png.isEmpty())
        ok = writeFile(iconPath(), png) && ok;
    ok = runTool(QStringLiteral("update-mime-database"), {mimeDirectory()}) && ok;
    ok = writeFile(desktopEntryPath(), desktopEntryText()) && ok;
    ok = refreshDesktopCache() && ok;
    ok = runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), DesktopId, MimeType}) && ok;
    // "Done" is stored even when a step failed.
    SettingKeys::MacroSet.write(m_settings, QStringLiteral("Done"));
    return ok;
}

bool FileAssociation::remove()
{
    // The files go first, so the edit and the recompile and refresh that follow no longer see
    // them. The settings are updated whatever the result.
    bool ok = removeFile(packagePath());
    ok = removeFile(iconPath()) && ok;
    ok = removeFile(desktopEntryPath()) && ok;
    ok = removeHandlerFromMimeApps() && ok;
    ok = recompileMimeDatabase() && ok;
    ok = refreshDesktopCache() && ok;
    SettingKeys::MacroSet.remove(m_settings);
    SettingKeys::MacroDoSet.write(m_settings, QStringLiteral("NO"));
    return ok;
}

// xdg-mime can set a default but not take one away; the user's other lines
// stay as they are.
bool FileAssociation::removeHandlerFromMimeApps() const
{
    const QString path = mimeAppsListPath();
    // With no list file there is no handler to remove.
    if (!QFileInfo::exists(path))
        return true;
    const QByteArray bytes = readFile(path);
    const QString text = QString::fromUtf8(bytes);
    // Text that is not UTF-8 would not come back byte for byte: leave it.
    if (text.toUtf8() != bytes)
        return false;
    const QString edited = DesktopFiles::withoutHandler(text, MimeType, DesktopId);
    // An unchanged list is not rewritten.
    return edited == text || writeFile(path, edited.toUtf8());
}

bool FileAssociation::switchOn()
{
    // The wish is stored even if the write fails, so restoreIfWanted tries again at the next
    // start.
    const bool ok = write();
    SettingKeys::MacroDoSet.write(m_settings, QStringLiteral("Yes"));
    return ok;
}

bool FileAssociation::restoreIfWanted()
{
    // The result of write is ignored here; the return value reports the wish, not whether the
    // association is in place.
    if (isWanted() && !isInPlace())
        write();
    return isWanted();
}
