#pragma once

#include <QList>
#include <QString>

#include <optional>

// One line of a macro file: the 16 data bits of a command and the pause
// after it, in seconds, as text.
struct MacroLine
{
    QString dataBits;
    QString pauseText;

    // The command field as stored between the quotes.
    QString field() const { return dataBits + pauseText; }
    bool hasValidDataBits() const;
    // The pause in seconds, or nothing when the text is no number.
    std::optional<double> pause() const;

    friend bool operator==(const MacroLine &, const MacroLine &) = default;
};

namespace MacroFile {

inline constexpr int DataBitsLength = 16;
inline constexpr int PausePadding = 4;

// Seconds as decimal text, left-padded with "0" to at least four characters.
QString pauseText(double seconds);
QString paddedPause(const QString &pauseText);

// Splits one command field: the first 16 characters are the data bits,
// everything after them the pause text (so "100.5" keeps its hundreds).
MacroLine splitField(const QString &field);

// The fields of a file in order, or nothing when it cannot be read. A field
// in double quotes loses its quotes; one without ends at the first comma.
// CR LF, LF and a lone CR each end a line.
std::optional<QStringList> readFields(const QString &path);
std::optional<QList<MacroLine>> read(const QString &path);

// Writes every line as a quoted field ending in CR LF, through a temporary
// file renamed into place, so a failed save leaves the old file whole.
bool write(const QString &path, const QList<MacroLine> &lines, QString *error = nullptr);

} // namespace MacroFile
