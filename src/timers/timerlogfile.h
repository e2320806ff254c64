#pragma once

#include "platform/settingsstore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace SettingKeys {
// "Auto Save Log": the log is added to TimerLog.log when TRB ends.
inline constexpr SettingKey TimerLogS{"Settings", "TimerLogS", ""};
} // namespace SettingKeys

// The timer log on disk and on paper: the record written by the auto-save
// and by "Save As", the file names, and the printout's text.
namespace TimerLogFile {

inline constexpr char AutoSaveName[] = "TimerLog.log";

// Today's date in the locale's short format, the time as the clock shows it.
QString dateText(const QDate &date);
QString timeText(const QTime &time);

// Two quoted lines ending in CR LF: the date and time, then the whole log
// text as it stands, its own line ends included. Written as UTF-8.
QByteArray record(const QString &logText, const QDateTime &when);

QString autoSavePath(const QString &programFolder);
// Adds a record at the end of the file, creating it when absent; what the
// file held before is left as it was.
bool appendRecord(const QString &path, const QByteArray &record, QString *error = nullptr);
// The auto-save as TRB ends: a record of the log added to the program
// folder's TimerLog.log. No message, since nobody may be there to read one
// and the log stays in memory; a failure is only logged.
void autoSave(const QString &programFolder, const QString &logText, const QDateTime &when);
// Replaces the file with the record through a temporary file, so a failed
// write leaves any older file whole.
bool writeRecord(const QString &path, const QByteArray &record, QString *error = nullptr);

enum class NameCheck { Ok, Empty, NotAName };
// The "Save As" answer names a file in the program folder: an empty answer
// names nothing, and one that could reach another folder is refused.
NameCheck checkName(const QString &answer);
// The program folder, "/", the answer and ".log".
QString saveAsPath(const QString &programFolder, const QString &answer);

// The log text, then "Printed on:  ", the date, " at " and the time, with
// "\n" line ends.
QString printText(const QString &logText, const QDateTime &when);
// Where a printout goes when no printer is installed: a PDF in the program
// folder named after the moment, so an earlier one is never overwritten.
QString pdfPath(const QString &programFolder, const QDateTime &when);

} // namespace TimerLogFile
