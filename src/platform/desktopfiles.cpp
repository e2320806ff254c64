/*
 * Converts between program arguments and the stored form of a desktop entry's Exec value, reads
 * one key of the [Desktop Entry] group, and drops one handler from a mimeapps.list. Writing an
 * argument takes three layers in order: quoting, then doubling percent signs, then the escapes of
 * a string value. execArguments peels them off in reverse order: string escapes first, then
 * splitting and unquoting, then "%%" back to "%". The helpers in the anonymous namespace hold the
 * character classes and the string-value layer that both directions share.
 */
#include "desktopfiles.h"

#include <algorithm>

namespace {

const QString kDesktopEntryGroup = QStringLiteral("[Desktop Entry]");

// Characters that make an Exec argument need quotes.
bool isReserved(QChar c)
{
    return QStringView(u" \t\n\r\"'\\><~|&;$*?#()`").contains(c);
}

// Characters that need a backslash inside a quoted Exec argument.
bool needsBackslashInQuotes(QChar c)
{
    return QStringView(u"\"`$\\").contains(c);
}

// Only backslash, newline, tab and carriage return are escaped. A backslash added by quoting is
// doubled again here, so `a\b c` is stored as `"a\\\\b c"` with four backslashes.
QString escapedAsStringValue(const QString &text)
{
    QString stored;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': stored += QStringLiteral("\\\\"); break;
        case '\n': stored += QStringLiteral("\\n"); break;
        case '\t': stored += QStringLiteral("\\t"); break;
        case '\r': stored += QStringLiteral("\\r"); break;
        default: stored += c;
        }
    }
    return stored;
}

QString unescapedStringValue(const QString &stored)
{
    QString text;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it stands.
        if (stored[i] != QLatin1Char('\\') || i + 1 == stored.size()) {
            text += stored[i];
            continue;
        }
        const QChar next = stored[++i];
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '\\': text += QLatin1Char('\\'); break;
        // Not a string escape: the quoting rules below read it.
        default: text += QLatin1Char('\\'); text += next;
        }
    }
    return text;
}

QString withoutLineEnd(const QString &line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
}

} // namespace

namespace DesktopFiles {

// Example: `/opt/my app` holds a space and becomes `"/opt/my app"`. An empty argument is quoted as
// `""` so it still counts as one argument when read back.
QString execArgument(const QString &argument)
{
    QString quoted;
    if (argument.isEmpty() || std::any_of(argument.begin(), argument.end(), isReserved)) {
        quoted += QLatin1Char('"');
        for (const QChar c : argument) {
            if (needsBackslashInQuotes(c))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    } else {
        quoted = argument;
    }
    // This runs after quoting, so the doubled percent signs are never backslashed; `50%` is stored
    // as `50%%`, while a lone field code such as `%f` written elsewhere stays single.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escapedAsStringValue(quoted);
}

QStringList execArguments(const QString &storedValue)
{
    // String escapes are undone first, so `\s` becomes a space and splits arguments like a typed
    // one.
    const QString text = unescapedStringValue(storedValue);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Runs of spaces give no empty arguments. inArgument is what lets a quoted `""` still
        // count as one empty argument.
        if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            inArgument = true;
            bool closed = false;
            for (++i; i < text.size(); ++i) {
                // Inside quotes a backslash takes the next character literally, whatever it is; a
                // backslash that ends the text is kept.
                if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
                    current += text[++i];
                } else if (text[i] == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    current += text[i];
                }
            }
            // An unclosed quote rejects the whole value, not just its last argument.
            if (!closed)
                return {};
        } else {
            inArgument = true;
            current += c;
        }
    }
    if (inArgument)
        arguments << current;
    // This runs after splitting, so a `%%` inside quotes is read back as `%` too.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// Lines are trimmed, which also drops a trailing '\r'. Comment lines are skipped, and the first
// matching key in the group wins. A key of the same name in any other group is never read.
QString entryValue(const QString &fileText, const QString &key)
{
    bool inEntry = false;
    for (const QString &line : fileText.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inEntry = trimmed == kDesktopEntryGroup;
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (inEntry && !trimmed.startsWith(QLatin1Char('#')) && equals > 0 && trimmed.left(equals).trimmed() == key)
            return trimmed.mid(equals + 1).trimmed();
    }
    return {};
}

// The split lines keep their '\r', and each kept line is written back unchanged, so the file's
// line endings survive the edit.
QString withoutHandler(const QString &listText, const QString &mimeType, const QString &desktopId)
{
    QStringList kept;
    bool inHandlerGroup = false;
    for (const QString &line : listText.split(QLatin1Char('\n'))) {
        const QString bare = withoutLineEnd(line);
        const QString trimmed = bare.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inHandlerGroup = trimmed == QLatin1String("[Default Applications]")
                || trimmed == QLatin1String("[Added Associations]");
            kept << line;
            continue;
        }
        const qsizetype equals = bare.indexOf(QLatin1Char('='));
        // Lines outside the two groups, lines with no key, and lines for other types pass through
        // untouched.
        if (!inHandlerGroup || equals <= 0 || bare.left(equals).trimmed() != mimeType) {
            kept << line;
            continue;
        }
        // Example: removing a.desktop from `text/x=a.desktop;b.desktop;` leaves
        // `text/x=b.desktop;`. Removing the only handler drops the line altogether.
        const QStringList handlers = bare.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList others;
        for (const QString &handler : handlers) {
            if (handler.trimmed() != desktopId)
                others << handler.trimmed();
        }
        // When nothing matched, the original bytes stay as they were. A rewritten line has trimmed
        // handlers, a trailing ';' and the old line end, and its key is written as mimeType
        // without its old spacing.
        if (others.size() == handlers.size())
            kept << line;
        else if (!others.isEmpty())
            kept << mimeType + QLatin1Char('=') + others.join(QLatin1Char(';')) + QLatin1Char(';')
                    + line.mid(bare.size());
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace DesktopFiles
