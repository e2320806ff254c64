#include "macrofilereader.h"

#include "macros/macrofile.h"

#include <QCoreApplication>

namespace {

// Large enough to read a file quickly, small enough that a player's first
// command never waits for much of a big file.
constexpr qint64 kChunk = 16 * 1024;
constexpr qsizetype kExcerptLength = 60;

QString tr(const char *text)
{
    return QCoreApplication::translate("MacroFile", text);
}

// The field of a line: in double quotes without them, else up to the first
// comma without the blanks around it.
QString fieldOf(const QString &text, MacroFileLine::Fault &fault)
{
    if (!text.startsWith(QLatin1Char('"')))
        return text.section(QLatin1Char(','), 0, 0).trimmed();
    const qsizetype end = text.indexOf(QLatin1Char('"'), 1);
    if (end < 0)
        return text.mid(1);
    // The text is trimmed, so anything after the quote is more than blanks.
    if (end + 1 < text.size())
        fault = MacroFileLine::Fault::TextAfterField;
    return text.mid(1, end - 1);
}

} // namespace

std::optional<QString> MacroFileLine::commandProblem(bool pauseRequired) const
{
    switch (fault) {
    case Fault::TooLong:
        return tr("the line is longer than any macro command (more than %1 characters)")
            .arg(MacroFile::LongestCommandLine);
    case Fault::TextAfterField:
        return tr("more than blanks after the closing quote: %1").arg(MacroFile::excerpt(text));
    case Fault::None:
        break;
    }
    const MacroLine line = MacroFile::splitField(field);
    if (line.hasValidDataBits() && (!pauseRequired || line.pause()))
        return std::nullopt;
    return tr("\"%1\" is not a macro command (16 binary digits, then the pause in seconds)")
        .arg(MacroFile::excerpt(field));
}

MacroFileReader::MacroFileReader(const QString &path, qsizetype longestLine)
    : m_file(path)
    , m_longestLine(longestLine)
{
}

bool MacroFileReader::open()
{
    // Unbuffered: the reader keeps its own buffer, so no read goes further than it needs.
    return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

MacroFileReader::Status MacroFileReader::next(MacroFileLine &line)
{
    QByteArray bytes;
    bool tooLong = false;
    switch (readRawLine(bytes, tooLong)) {
    case Raw::End:
        return Status::End;
    case Raw::ReadError:
        return Status::ReadError;
    case Raw::Line:
        break;
    }
    // Editors that write UTF-8 may start the file with a byte-order mark,
    // which belongs to no line.
    if (m_lineNumber == 0 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    line = {};
    line.number = ++m_lineNumber;
    line.text = QString::fromLatin1(bytes).trimmed();
    if (tooLong) {
        line.fault = MacroFileLine::Fault::TooLong;
        line.field = line.text;
        return Status::Line;
    }
    if (line.text.isEmpty()) {
        const std::optional<bool> end = atEnd();
        if (!end)
            return Status::ReadError;
        if (*end)
            return Status::End;
    }
    line.field = fieldOf(line.text, line.fault);
    return Status::Line;
}

MacroFileReader::Raw MacroFileReader::readRawLine(QByteArray &bytes, bool &tooLong)
{
    bool any = false;
    for (;;) {
        if (!fillIfEmpty())
            return Raw::ReadError;
        if (m_buffer.isEmpty())
            return any ? Raw::Line : Raw::End;
        if (m_lineFeedPending) {
            m_lineFeedPending = false;
            if (m_buffer.at(m_position) == '\n') {
                ++m_position;
                continue;
            }
        }
        any = true;
        const char *begin = m_buffer.constData() + m_position;
        const char *const stop = m_buffer.constData() + m_buffer.size();
        const char *end = begin;
        while (end != stop && *end != '\n' && *end != '\r')
            ++end;
        qsizetype length = end - begin;
        if (m_longestLine != NoLimit && bytes.size() + length > m_longestLine) {
            bytes.append(begin, m_longestLine - bytes.size());
            tooLong = true;
            return Raw::Line;
        }
        bytes.append(begin, length);
        m_position += length;
        if (end != stop) {
            m_lineFeedPending = *end == '\r';
            ++m_position;
            return Raw::Line;
        }
    }
}

bool MacroFileReader::fillIfEmpty()
{
    if (m_position < m_buffer.size())
        return true;
    m_buffer.resize(kChunk);
    const qint64 got = m_file.read(m_buffer.data(), kChunk);
    m_buffer.resize(got < 0 ? 0 : got);
    m_position = 0;
    return got >= 0;
}

std::optional<bool> MacroFileReader::atEnd()
{
    if (!fillIfEmpty())
        return std::nullopt;
    if (m_lineFeedPending && !m_buffer.isEmpty() && m_buffer.at(m_position) == '\n') {
        m_lineFeedPending = false;
        ++m_position;
        if (!fillIfEmpty())
            return std::nullopt;
    }
    return m_buffer.isEmpty();
}

namespace MacroFile {

QString excerpt(const QString &text)
{
    return text.size() > kExcerptLength ? text.left(kExcerptLength) + QChar(0x2026) : text;
}

} // namespace MacroFile
