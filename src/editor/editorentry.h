#pragma once

#include "editor/editoritem.h"

#include <QString>

#include <optional>

// The rules of the four entry boxes: what each makes of the text typed when
// the focus leaves it, and the check before an item is added.
namespace EditorEntry {

// The boxes whose entry the check can refuse.
enum class Box { House, Unit, Action };

// The pause of an item that has none.
inline const QString DefaultPause = QStringLiteral("0001");

struct Normalised
{
    QString text;
    bool beep = false;
};

struct NormalisedAction
{
    QString action;
    // The unit box after the action: emptied, set to "PRE" or "ALL", or as it was.
    QString unit;
    bool beep = false;
};

// "A" to "P", upper-cased; anything else is refused.
Normalised normaliseHouse(const QString &text);
// "ALL", "PRE", or a whole number 1 to 16 in its plain form (05 and 1E1 become
// 5 and 10); anything else, 2.5 included, is refused.
Normalised normaliseUnit(const QString &text);
// Expands D, B, N and F and makes the unit fit the action.
NormalisedAction normaliseAction(const QString &action, const QString &unit);
// A decimal number of seconds, at least 0.3, padded with "0" to four
// characters; empty when it is no number. Never beeps.
QString normalisePause(const QString &text);

struct Check
{
    EditorItem item;
    // The box whose message is shown and which gets the focus.
    std::optional<Box> refused;

    bool accepted() const { return !refused; }
    QString message() const;
};

// Refuses an item that cannot be written as a macro line, naming the box to
// correct. An accepted item has its pause normalised, "0001" when it had none.
Check checkItem(const EditorItem &item);

} // namespace EditorEntry
