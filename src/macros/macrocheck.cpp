#include "macrocheck.h"

#include "macrofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QString reason = tr("cannot read the macro file %1: %2").arg(path, file.errorString());
        if (!QFileInfo::exists(path) && QDir::isRelativePath(path))
            reason += tr(" (looked in the current folder and in %1)").arg(programFolder);
        return fail(error, reason);
    }
    file.close();

    const std::optional<QList<MacroLine>> lines = MacroFile::read(path);
    if (!lines)
        return fail(error, tr("cannot read the macro file %1").arg(path));
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const MacroLine &line = lines->at(i);
        // The player's own test: it would stop at this line.
        if (!line.hasValidDataBits() || !line.pause())
            return fail(error, tr("%1, line %2: \"%3\" is not a macro command (16 binary digits, then the pause "
                                  "in seconds)")
                                   .arg(path, QString::number(i + 1), line.field()));
    }
    return path;
}

} // namespace MacroCheck
