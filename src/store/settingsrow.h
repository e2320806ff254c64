#pragma once

#include <QString>

#include <array>
#include <span>

// The one record of table Groups in trb.tbz: TRB's main settings. Every field
// is text, as it is stored; an empty field has the reading its user gives it.
struct SettingsRow
{
    static constexpr int GroupCount = 6;

    QString comPort;
    QString housCode;
    QString shiftG;
    QString check1;
    QString check2;
    QString check3;
    QString check4;
    QString check5;
    QString check6;
    // Columns whose names start with a digit: the digits are spelled out.
    QString twoCheck3;
    QString twoCheck4;
    QString twoMinPanic;
    QString twoSecPanic;
    QString tenText1;
    QString twentyFourName1;
    // GrpName1 to GrpName6.
    std::array<QString, GroupCount> grpName;

    // One column of Groups, named exactly as in the file, and the member that
    // holds it. Loading and writing walk this table, so a column is mapped
    // in one place only.
    struct Column
    {
        const char *name;
        QString &(*field)(SettingsRow &row);
    };
    static std::span<const Column> columns();

    // A yes/no column as it is stored: "1" for yes, "0" for no.
    static QString flagText(bool on);
    static bool isOn(const QString &field) { return field == u"1"; }

    QString &field(const Column &column) { return column.field(*this); }
    const QString &field(const Column &column) const;

    friend bool operator==(const SettingsRow &, const SettingsRow &) = default;
};
