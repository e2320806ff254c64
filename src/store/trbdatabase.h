#pragma once

#include "store/settingsrow.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// TRB's database file trb.tbz: table Groups with the settings row, and tables
// "A" to "P" with one description per unit. The file is opened for each
// operation and closed again; nothing here ever creates a file except
// create(), and a file that cannot be read is never written to.
class TrbDatabase
{
    Q_DECLARE_TR_FUNCTIONS(TrbDatabase)

public:
    static constexpr int HouseCount = 16;
    static constexpr int UnitCount = 16;
    static constexpr int UnitsPerBank = 8;
    static constexpr int DescriptionLength = 20;

    explicit TrbDatabase(const QString &path);
    ~TrbDatabase();
    Q_DISABLE_COPY_MOVE(TrbDatabase)

    // Makes a fresh database with the first values at a path that names no
    // file yet. It is built beside the path and renamed into place, so a
    // failure leaves nothing behind; an existing file is never replaced.
    // On failure *error, when given, says why.
    static bool create(const QString &path, QString *error = nullptr);

    QString path() const { return m_path; }

    std::optional<SettingsRow> loadSettingsRow() const;
    // Why the settings row cannot be read from the file, in the system's
    // words where it gives any; empty when it can.
    QString unreadableReason() const;
    // Updates the one row; false when the file, the table or the row is
    // missing. Columns the file lacks are left out.
    bool writeSettingsRow(const SettingsRow &row);

    // The descriptions of units firstUnit to firstUnit + 7 of house code
    // houseIndex (0 = A): always eight entries, empty where the file has none.
    // Unit n is the n-th row of the table in stored order, whatever its ID.
    QStringList readDescriptions(int houseIndex, int firstUnit) const;
    // Stores at most DescriptionLength characters of text for unit 1 to 16.
    bool updateDescription(int houseIndex, int unit, const QString &text);

    static QString tableName(int houseIndex);

private:
    std::optional<SettingsRow> readSettingsRow(QString &reason) const;

    QString m_path;
    QString m_connectionName;
};
