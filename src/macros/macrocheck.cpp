/*
 * Finds a macro file given on a command line and reads it once, line by line, through the same
 * reader and line test that the players use. It returns the path that was found, or nothing with a
 * message that names the file and, for a bad or unreadable line, that line's number. Reading stops
 * at the first problem.
 */
#include "macrocheck.h"

#include "macros/macrofilereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MacroCheck", text);
}

std::optional<QString> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

QString locate(const QString &given, const QString &programFolder)
{
    // An existing path, or any absolute one, is kept as given. A relative name that is missing
    // from the current folder is tried in the program folder; when it is not there either, the
    // given name is returned so that open() reports that name.
    if (QFileInfo::exists(given) || QDir::isAbsolutePath(given))
        return given;
    const QString inProgramFolder = QDir(programFolder).filePath(given);
    return QFileInfo::exists(inProgramFolder) ? inProgramFolder : given;
}

} // namespace

namespace MacroCheck {

std::optional<QString> playablePath(const QString &given, const QString &programFolder, QString *error)
{
    const QString path = locate(given, programFolder);
    if (QFileInfo(path).isDir())
        return fail(error, tr("cannot read the macro file %1: it is a folder").arg(path));
    MacroFileReader reader(path, MacroFile::LongestCommandLine);
    if (!reader.open()) {
        QString reason = tr("cannot read the macro file %1: %2").arg(path, reader.errorString());
        // The hint is added only for a relative name that was found in neither folder, since only
        // that case was looked up in two places.
        if (!QFileInfo::exists(path) && QDir::isRelativePath(path))
            reason += tr(" (looked in the current folder and in %1)").arg(programFolder);
        return fail(error, reason);
    }
    // A line at a time, so a huge file or line costs time, never memory.
    MacroFileLine line;
    for (;;) {
        switch (reader.next(line)) {
        case MacroFileReader::Status::End:
            return path;
        case MacroFileReader::Status::ReadError:
            // On a read error the reader leaves `line` as the last line it returned, so its number
            // is the last good line, or 0 when the very first read fails.
            return fail(error, tr("cannot read the macro file %1 after line %2: %3")
                                   .arg(path, QString::number(line.number), reader.errorString()));
        case MacroFileReader::Status::Line:
            break;
        }
        // The run window player's own test: it would stop at this line.
        if (const std::optional<QString> problem = line.commandProblem(true))
            return fail(error, tr("%1, line %2: %3").arg(path, QString::number(line.number), *problem));
    }
}

} // namespace MacroCheck
