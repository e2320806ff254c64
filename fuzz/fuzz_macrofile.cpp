// The macro file reader and the players' handling of what it reads.
#include "fuzzsupport.h"
#include "macros/macrofile.h"
#include "macros/macrofilereader.h"
#include "macros/macroplayer.h"
#include "recordingsender.h"
#include "recordingwaiter.h"

#include <algorithm>
#include <cmath>

namespace {

// How many fields the file has, counted apart from the reader: one per line
// ending in CR LF, LF or a lone CR (or ending the file), less a blank last
// line; a UTF-8 byte-order mark at the start is no text of the first line.
qsizetype expectedFieldCount(const QByteArray &file)
{
    const QByteArray bytes = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    qsizetype count = 0;
    qsizetype lastStart = 0;
    for (qsizetype start = 0; start < bytes.size(); ++count) {
        lastStart = start;
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    // Blank as the reader sees it: Latin-1 text, where a no-break space is a blank too.
    if (count > 0 && QString::fromLatin1(bytes.mid(lastStart)).trimmed().isEmpty())
        --count;
    return count;
}

// The lines as a player reads them, up to the first one too long for a command.
QList<MacroFileLine> playerLines(const QString &path)
{
    MacroFileReader reader(path, MacroFile::LongestCommandLine);
    FUZZ_CHECK(reader.open(), reader.errorString());
    QList<MacroFileLine> lines;
    MacroFileLine line;
    while (reader.next(line) == MacroFileReader::Status::Line) {
        lines << line;
        if (line.fault == MacroFileLine::Fault::TooLong)
            break;
    }
    return lines;
}

bool playable(const MacroFileLine &line, const PlayerVariant &variant)
{
    return !line.commandProblem(variant.readsPause && !variant.noNumberPauseIsZero);
}

// Every player sends only 16 binary digits, stops silently at the first line
// it cannot play, and never waits a negative time or NaN. (A pause near the
// top of a double's range may round up to an infinite wait: the waiter has
// to bear that, as it has to bear any pause too long for its clock.)
void checkPlayer(const QString &path, const QList<MacroFileLine> &lines, const PlayerVariant &variant)
{
    QStringList log;
    RecordingSender sender(log);
    RecordingWaiter waiter;
    const PlayOutcome outcome = playMacro(path, variant, PlayerContext{sender, waiter});

    qsizetype played = 0;
    while (played < lines.size() && playable(lines.at(played), variant))
        ++played;
    const bool completes = played == lines.size();
    FUZZ_CHECK(outcome.result == (completes ? PlayResult::Completed : PlayResult::BadLine)
                   && outcome.line == (completes ? 0 : played + 1),
               QStringLiteral("%1 player, line %2").arg(QLatin1String(variant.name)).arg(played + 1));
    // A message quotes a line cut short, however long the line.
    FUZZ_CHECK(outcome.reason.size() < 200, outcome.reason.left(200));

    const auto sends = std::count_if(variant.perCommand.begin(), variant.perCommand.end(),
                                     [](const PlayerVariant::Action &action) {
                                         return action.step == PlayerVariant::Step::Send;
                                     });
    // Each variant reads a line before it sends it, so a bad line sends nothing.
    QStringList expected{QStringLiteral("wake")};
    for (qsizetype i = 0; i < played; ++i) {
        const QString dataBits = MacroFile::splitField(lines.at(i).field).dataBits;
        FUZZ_CHECK(isSixteenBits(dataBits), dataBits);
        for (int k = 0; k < sends; ++k)
            expected << QStringLiteral("send ") + dataBits;
    }
    if (completes)
        expected << QStringLiteral("return");
    FUZZ_CHECK(log == expected, QLatin1String(variant.name) + QLatin1Char(' ') + log.join(QLatin1Char('|')));

    for (double seconds : waiter.waits())
        FUZZ_CHECK(seconds >= 0,
                   QStringLiteral("%1 player waits %2").arg(QLatin1String(variant.name)).arg(seconds));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString in = scratchPath(QStringLiteral("in.cro"));
    static const QString out = scratchPath(QStringLiteral("out.cro"));
    const QByteArray bytes = inputBytes(data, size);
    writeScratch(in, bytes);

    const std::optional<QStringList> fields = MacroFile::readFields(in);
    const std::optional<QList<MacroLine>> lines = MacroFile::read(in);
    FUZZ_CHECK(fields && lines, QStringLiteral("an existing file is unreadable"));
    FUZZ_CHECK(fields->size() == expectedFieldCount(bytes),
               QStringLiteral("%1 fields, %2 lines").arg(fields->size()).arg(expectedFieldCount(bytes)));
    FUZZ_CHECK(lines->size() == fields->size(), QString());

    // The player's reader sees the same fields, and stops early only at a line too long for any command.
    const QList<MacroFileLine> read = playerLines(in);
    const bool cut = !read.isEmpty() && read.last().fault == MacroFileLine::Fault::TooLong;
    // (A too long line of blanks at the end is no field, but no command either.)
    FUZZ_CHECK(cut ? read.size() <= fields->size() + 1 : read.size() == fields->size(),
               QStringLiteral("the player reads %1 lines of %2").arg(read.size()).arg(fields->size()));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const MacroFileLine &line = read.at(i);
        FUZZ_CHECK(line.number == i + 1, line.text);
        FUZZ_CHECK(line.text.size() <= MacroFile::LongestCommandLine, line.text.left(80));
        if (line.fault != MacroFileLine::Fault::TooLong)
            FUZZ_CHECK(line.field == fields->at(i), line.text);
    }

    bool anyQuote = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString &field = fields->at(i);
        const MacroLine &line = lines->at(i);
        FUZZ_CHECK(!field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')), field);
        FUZZ_CHECK(line == MacroFile::splitField(field) && line.field() == field, field);
        FUZZ_CHECK(line.hasValidDataBits() == isSixteenBits(line.dataBits), field);
        if (const std::optional<double> pause = line.pause())
            FUZZ_CHECK(std::isfinite(*pause), field);
        anyQuote = anyQuote || field.contains(QLatin1Char('"'));
    }

    // A quote inside a field cannot be written in this format; every other
    // field is saved and read back unchanged.
    if (!anyQuote) {
        QString error;
        FUZZ_CHECK(MacroFile::write(out, *lines, &error), error);
        FUZZ_CHECK(MacroFile::read(out) == lines, QStringLiteral("written lines read back differently"));
    }

    for (const PlayerVariant *variant : {&PlayerVariant::commandLine(), &PlayerVariant::runWindow(),
                                         &PlayerVariant::recorderList(), &PlayerVariant::test(),
                                         &PlayerVariant::timer(), &PlayerVariant::loop()})
        checkPlayer(in, read, *variant);
    return 0;
}
