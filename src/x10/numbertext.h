#pragma once

#include <QString>

#include <optional>

// A number as a user types it into a box of seconds or minutes: with the
// system's decimal separator or a point, blanks around it allowed; nothing
// when the text is no finite number.
std::optional<double> typedNumber(const QString &text);
