#pragma once

#include <QString>

#include <optional>

struct SettingsRow;

// The quick button's settings as the settings row keeps them, as text.
struct QuickButtonSettings
{
    static inline const QString DefaultCaption = QStringLiteral("&Quick");
    static inline const QString DefaultGroup = QStringLiteral("6");
    static constexpr int ColourCount = 7;

    QString caption;
    QString minutes;
    QString seconds;
    QString group;
    QString shown;
    QString colour;

    static QuickButtonSettings fromRow(const SettingsRow &row);
    void storeIn(SettingsRow &row) const;

    // What the setup window's Apply stores: an empty caption becomes
    // "&Quick" and empty minutes "00".
    static QuickButtonSettings applied(const QString &caption, const QString &group, const QString &minutes,
                                       const QString &seconds, bool shown, const QString &colour);

    // Minutes and seconds together; a part that is no number counts 0.
    double secondsBeforeOff() const;
    // Index 0 to 5 of a group number "1" to "6", else nothing.
    std::optional<int> groupIndex() const;
    static bool isGroupNumber(const QString &text);
};
