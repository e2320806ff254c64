/*
 * Maps each settings column name to an accessor that finds the matching QString in a SettingsRow,
 * so code can walk columns() to reach every column by name. Plain members go through the member
 * template; the six group names share one array and go through groupName with a fixed index.
 */
#include "settingsrow.h"

namespace {

// A member pointer used as a template argument turns each accessor into a plain function that the
// constexpr table can hold.
template <QString SettingsRow::*Member>
QString &member(SettingsRow &row)
{
    return row.*Member;
}

template <int Index>
QString &groupName(SettingsRow &row)
{
    return row.grpName[Index];
}

// columns() yields the columns in this order.
constexpr SettingsRow::Column kColumns[] = {
    {"ComPort", &member<&SettingsRow::comPort>},
    {"HousCode", &member<&SettingsRow::housCode>},
    {"ShiftG", &member<&SettingsRow::shiftG>},
    {"Check1", &member<&SettingsRow::check1>},
    {"Check2", &member<&SettingsRow::check2>},
    {"Check3", &member<&SettingsRow::check3>},
    {"Check4", &member<&SettingsRow::check4>},
    {"Check5", &member<&SettingsRow::check5>},
    {"Check6", &member<&SettingsRow::check6>},
    {"2Check3", &member<&SettingsRow::twoCheck3>},
    {"2Check4", &member<&SettingsRow::twoCheck4>},
    {"2MinPanic", &member<&SettingsRow::twoMinPanic>},
    {"2SecPanic", &member<&SettingsRow::twoSecPanic>},
    {"10text1", &member<&SettingsRow::tenText1>},
    {"24name1", &member<&SettingsRow::twentyFourName1>},
    {"GrpName1", &groupName<0>},
    {"GrpName2", &groupName<1>},
    {"GrpName3", &groupName<2>},
    {"GrpName4", &groupName<3>},
    {"GrpName5", &groupName<4>},
    {"GrpName6", &groupName<5>},
};

} // namespace

QString SettingsRow::flagText(bool on)
{
    // The row keeps flags as the text "1" or "0".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

std::span<const SettingsRow::Column> SettingsRow::columns()
{
    return kColumns;
}

const QString &SettingsRow::field(const Column &column) const
{
    // The accessor only locates the member; nothing is written through it here.
    return column.field(const_cast<SettingsRow &>(*this));
}
