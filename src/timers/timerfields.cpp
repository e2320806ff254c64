/*
 * Reads and writes timer files that hold one field per line. parse decodes the bytes as UTF-8, or
 * as Latin-1 when they are not valid UTF-8. It then splits the text at each LF and takes from
 * every line either a quoted field, where a doubled quote stands for one quote, or the text before
 * the first comma. quoted produces the matching line in quoted form, ending in CR LF.
 */
#include "timerfields.h"

#include <QStringDecoder>

#include <algorithm>

namespace TimerFields {

namespace {

QString decoded(const QByteArray &bytes)
{
    // Any invalid UTF-8 sequence makes the whole file read as Latin-1, so a lone byte 0xE9 becomes
    // é.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// ASCII blanks only, so a last line is dropped exactly where it always was.
bool isBlank(QStringView line)
{
    // Only characters at or below the space count, so a line holding a no-break space is kept as a
    // field.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= u' ' && c.isSpace(); });
}

QString quotedField(QStringView text)
{
    QString field;
    // Starts past the opening quote. A closing quote ends the field and anything after it is
    // ignored, while a missing one keeps the rest of the line.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != u'"')
            field += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == u'"')
            field += text.at(++i);
        else
            break;
    }
    return field;
}

QString fieldOf(QStringView line)
{
    // Strips CR as well as LF, so CR LF files read like LF ones.
    while (line.endsWith(u'\r') || line.endsWith(u'\n'))
        line.chop(1);
    const QStringView text = line.trimmed();
    if (text.startsWith(u'"'))
        return quotedField(text);
    const qsizetype comma = text.indexOf(u',');
    // An unquoted line keeps its text up to the first comma, trimmed: "abc , def" gives "abc".
    return (comma < 0 ? text : text.first(comma)).trimmed().toString();
}

} // namespace

QStringList parse(const QByteArray &bytes)
{
    const QString text = decoded(bytes);
    QStringList fields;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        const QStringView line = QStringView(text).sliced(start, end - start);
        start = end;
        // Only a blank final line is dropped: "a\n\n" gives one field, while blank lines in the
        // middle give empty fields.
        if (start == text.size() && isBlank(line))
            break;
        fields << fieldOf(line);
    }
    return fields;
}

std::optional<QByteArray> quoted(const QString &text)
{
    // A newline would split the field into two lines when read back, so such text is refused.
    if (text.contains(u'\n'))
        return std::nullopt;
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    // A"b becomes "A""b" followed by CR LF, written as UTF-8.
    return '"' + doubled.toUtf8() + "\"\r\n";
}

} // namespace TimerFields
