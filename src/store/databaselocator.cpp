#include "databaselocator.h"

#include "store/trbdatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DatabaseLocator", text);
}

// No problem (an empty question) when the file's settings row can be read.
DatabaseQuestion questionAbout(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {path, tr("The database %1 was not found.").arg(path)};
    const QString reason = TrbDatabase(path).unreadableReason();
    if (reason.isEmpty())
        return {};
    return {path, tr("The database %1 cannot be read: %2.").arg(path, reason)};
}

// A free name beside path: path.what, then path.what-2 and so on.
QString asideName(const QString &path, const QString &what)
{
    const QString base = path + QLatin1Char('.') + what;
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// Makes the program folder's trb.tbz afresh. Whatever has that name is
// renamed aside first, never replaced or changed: a damaged file may still
// be worth saving. Empty when no database could be made; the notice says why.
QString makeFresh(const QString &programFolder, QString &notice)
{
    const QString path = programFolder + QStringLiteral("/trb.tbz");
    QString kept;
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        const bool damaged = !TrbDatabase(path).unreadableReason().isEmpty();
        const QString aside = asideName(path, damaged ? QStringLiteral("damaged") : QStringLiteral("old"));
        QFile file(path);
        if (!file.rename(aside)) {
            notice = tr("No fresh database was made: %1 could not be renamed to %2 (%3).")
                         .arg(path, aside, file.errorString());
            return {};
        }
        kept = damaged ? tr("The damaged file was kept as %1.").arg(aside)
                       : tr("The file that was there was kept as %1.").arg(aside);
    }
    QString error;
    if (!TrbDatabase::create(path, &error)) {
        notice = tr("No fresh database could be made at %1: %2.").arg(path, error);
        if (!kept.isEmpty())
            notice += QLatin1Char('\n') + kept;
        return {};
    }
    if (!kept.isEmpty())
        notice = tr("A fresh database was made at %1.").arg(path) + QLatin1Char('\n') + kept;
    return path;
}

} // namespace

DatabaseAnswer DatabasePrompt::askAboutDatabase(const DatabaseQuestion &)
{
    const QString chosen = askForDatabase();
    if (chosen.isEmpty())
        return {};
    return {DatabaseAnswer::Choice::UseFile, chosen};
}

QString expectedDatabasePath(const SettingsStore &store, const QString &programFolder)
{
    // Only the ending is checked, and with case: "TRB.TBZ" is not taken either.
    const QString stored = SettingKeys::DatabasePath.read(store);
    return stored.endsWith(QLatin1String("tbz")) ? stored : programFolder + QStringLiteral("/trb.tbz");
}

DatabaseLocation locateDatabase(SettingsStore &store, const QString &programFolder, DatabasePrompt &prompt)
{
    DatabaseLocation location;
    location.path = expectedDatabasePath(store, programFolder);
    // A file the user chooses is checked as well, and asked about again.
    for (DatabaseQuestion question = questionAbout(location.path); !question.problem.isEmpty();
         question = questionAbout(location.path)) {
        const DatabaseAnswer answer = prompt.askAboutDatabase(question);
        if (answer.choice == DatabaseAnswer::Choice::UseFile && !answer.path.isEmpty()) {
            location.path = answer.path;
            continue;
        }
        location.path = answer.choice == DatabaseAnswer::Choice::MakeFresh
            ? makeFresh(programFolder, location.notice)
            : QString();
        break;
    }
    SettingKeys::DatabasePath.write(store, location.path);
    location.associationWanted = SettingKeys::MacroDoSet.read(store) == QLatin1String("Yes");
    return location;
}
