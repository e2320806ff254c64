#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// One line of a macro file as read: its number from 1, the line without its
// end and the field it holds, and what unfits the line for any command
// whatever its field says.
struct MacroFileLine
{
    enum class Fault {
        None,
        TextAfterField, // more than blanks after the closing quote
        TooLong,        // longer than the reader's limit; text and field hold only its start
    };

    qsizetype number = 0;
    QString text;
    QString field;
    Fault fault = Fault::None;

    // Why no player can send this line, or nothing when one can. With
    // pauseRequired, a pause that is no number makes the line bad as well.
    std::optional<QString> commandProblem(bool pauseRequired) const;
};

// Reads a macro file a line at a time, so a player sends its first command
// before the rest of the file is read. CR LF, LF and a lone CR each end a
// line. With a limit, a longer line is reported as soon as the limit is
// passed, so no more of it than the limit is ever held.
class MacroFileReader
{
public:
    static constexpr qsizetype NoLimit = -1;
    enum class Status { Line, End, ReadError };

    explicit MacroFileReader(const QString &path, qsizetype longestLine = NoLimit);
    Q_DISABLE_COPY_MOVE(MacroFileReader)

    // False when the file cannot be opened for reading; errorString() says why.
    bool open();
    // The next line into `line`. A blank last line is the end of the file, not a line.
    Status next(MacroFileLine &line);
    QString errorString() const { return m_file.errorString(); }

private:
    enum class Raw { Line, End, ReadError };
    Raw readRawLine(QByteArray &bytes, bool &tooLong);
    // False on a read error; an empty buffer afterwards is the end of the file.
    bool fillIfEmpty();
    // Whether nothing but a pending LF of the last line's CR is left.
    std::optional<bool> atEnd();

    QFile m_file;
    qsizetype m_longestLine;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qsizetype m_lineNumber = 0;
    // The last line ended in CR: a LF right after it belongs to that end.
    bool m_lineFeedPending = false;
};

namespace MacroFile {

// The longest line a macro command can take: 16 data bits, a pause of more
// digits than any pause needs, the quotes and blanks around them.
inline constexpr qsizetype LongestCommandLine = 256;

// A text from a file as quoted in a message: its first 60 characters and "…".
QString excerpt(const QString &text);

} // namespace MacroFile
