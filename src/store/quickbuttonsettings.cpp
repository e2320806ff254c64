/*
 * Moves the quick button's six text fields between the settings row's columns and this struct. It
 * also fills in an empty caption and empty minutes on Apply, and reads the time and the group
 * number out of the text.
 */
#include "quickbuttonsettings.h"

#include "store/settingsrow.h"

#include <array>

QuickButtonSettings QuickButtonSettings::fromRow(const SettingsRow &row)
{
    // The values follow member order: caption, minutes, seconds, group, shown, colour.
    return {row.tenText1, row.twoMinPanic, row.twoSecPanic, row.check2, row.check3, row.twoCheck3};
}

void QuickButtonSettings::storeIn(SettingsRow &row) const
{
    row.tenText1 = caption;
    row.twoMinPanic = minutes;
    row.twoSecPanic = seconds;
    row.check2 = group;
    row.check3 = shown;
    row.twoCheck3 = colour;
}

QuickButtonSettings QuickButtonSettings::applied(const QString &caption, const QString &group,
                                                 const QString &minutes, const QString &seconds, bool shown,
                                                 const QString &colour)
{
    // For example, an empty caption and minutes give "&Quick" and "00". Empty seconds stay empty,
    // and secondsBeforeOff counts them as 0.
    return {caption.isEmpty() ? DefaultCaption : caption,
            minutes.isEmpty() ? QStringLiteral("00") : minutes,
            seconds,
            group,
            SettingsRow::flagText(shown),
            colour};
}

// For example, minutes " 2" and seconds "30" give 150.
double QuickButtonSettings::secondsBeforeOff() const
{
    // toDouble gives 0 for text that is no number.
    return minutes.trimmed().toDouble() * 60 + seconds.trimmed().toDouble();
}

std::optional<int> QuickButtonSettings::groupIndex() const
{
    if (!isGroupNumber(group))
        return std::nullopt;
    // For example, "3" gives index 2.
    return group.toInt() - 1;
}

bool QuickButtonSettings::isGroupNumber(const QString &text)
{
    // Exactly one character is allowed, so "06", "7" and "" give no group.
    return text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'6';
}
