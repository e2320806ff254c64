#include "timerlogfile.h"

#include "timers/timerclock.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace TimerLogFile {

QString dateText(const QDate &date)
{
    // The default locale is the system's unless a test sets another.
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString timeText(const QTime &time)
{
    // The same rendering as every time the timers write to the log.
    return TimeText::clockText(time);
}

QByteArray record(const QString &logText, const QDateTime &when)
{
    const QString stamp = dateText(when.date()) + QLatin1Char(' ') + timeText(when.time());
    QByteArray bytes;
    bytes.reserve(logText.size() + stamp.size() + 8);
    bytes += '"' + stamp.toUtf8() + "\"\r\n";
    bytes += '"' + logText.toUtf8() + "\"\r\n";
    return bytes;
}

QString autoSavePath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(AutoSaveName));
}

void autoSave(const QString &programFolder, const QString &logText, const QDateTime &when)
{
    const QString path = autoSavePath(programFolder);
    QString error;
    if (!appendRecord(path, record(logText, when), &error))
        qWarning("The timer log was not auto-saved to %s: %s", qPrintable(path), qPrintable(error));
}

bool appendRecord(const QString &path, const QByteArray &record, QString *error)
{
    QFile file(path);
    // One write call, so a record is not split between two later appends.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(record) == record.size() && file.flush())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool writeRecord(const QString &path, const QByteArray &record, QString *error)
{
    QSaveFile file(path);
    // Flushed by hand: a commit misses a write the disk cut short.
    if (file.open(QIODevice::WriteOnly) && file.write(record) == record.size() && file.flush() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

NameCheck checkName(const QString &answer)
{
    if (answer.trimmed().isEmpty())
        return NameCheck::Empty;
    // A separator or ".." would let the answer choose another folder; NUL
    // would cut the name short in the system call.
    if (answer.contains(QLatin1Char('/')) || answer.contains(QLatin1Char('\\')) || answer.contains(QChar(0))
        || answer.contains(QLatin1String(".."))) {
        return NameCheck::NotAName;
    }
    return NameCheck::Ok;
}

QString saveAsPath(const QString &programFolder, const QString &answer)
{
    return QDir(programFolder).filePath(answer + QLatin1String(".log"));
}

QString printText(const QString &logText, const QDateTime &when)
{
    QString text = logText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text + QLatin1String("Printed on:  ") + dateText(when.date()) + QLatin1String(" at ")
           + timeText(when.time());
}

QString pdfPath(const QString &programFolder, const QDateTime &when)
{
    return QDir(programFolder).filePath(QLatin1String("TimerLog-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                        + QLatin1String(".pdf"));
}

} // namespace TimerLogFile
