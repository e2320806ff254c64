// The macro file reader and the players' handling of what it reads.
#include "fuzzsupport.h"
#include "macrofile.h"
#include "macroplayer.h"
#include "recordingsender.h"
#include "recordingwaiter.h"

#include <algorithm>
#include <cmath>

namespace {

// How many fields the file has, counted apart from the reader: one per line
// ending in LF (or ending the file), less a blank last line.
qsizetype expectedFieldCount(const QByteArray &bytes)
{
    qsizetype count = 0;
    qsizetype lastStart = 0;
    for (qsizetype start = 0; start < bytes.size(); ++count) {
        lastStart = start;
        const qsizetype end = bytes.indexOf('\n', start);
        start = end < 0 ? bytes.size() : end + 1;
    }
    if (count > 0 && bytes.mid(lastStart).trimmed().isEmpty())
        --count;
    return count;
}

bool playable(const MacroLine &line, const PlayerVariant &variant)
{
    return line.hasValidDataBits() && (!variant.readsPause || line.pause() || variant.noNumberPauseIsZero);
}

// Every player sends only 16 binary digits, stops silently at the first line
// it cannot play, and never waits a negative time or NaN. (A pause near the
// top of a double's range may round up to an infinite wait: the waiter has
// to bear that, as it has to bear any pause too long for its clock.)
void checkPlayer(const QString &path, const QList<MacroLine> &lines, const PlayerVariant &variant)
{
    QStringList log;
    RecordingSender sender(log);
    RecordingWaiter waiter;
    const PlayResult result = playMacro(path, variant, PlayerContext{sender, waiter});

    qsizetype played = 0;
    while (played < lines.size() && playable(lines.at(played), variant))
        ++played;
    const bool completes = played == lines.size();
    FUZZ_CHECK(result == (completes ? PlayResult::Completed : PlayResult::BadLine),
               QStringLiteral("%1 player, line %2").arg(QLatin1String(variant.name)).arg(played + 1));

    const auto sends = std::count_if(variant.perCommand.begin(), variant.perCommand.end(),
                                     [](const PlayerVariant::Action &action) {
                                         return action.step == PlayerVariant::Step::Send;
                                     });
    // Each variant reads a line before it sends it, so a bad line sends nothing.
    QStringList expected{QStringLiteral("wake")};
    for (qsizetype i = 0; i < played; ++i) {
        FUZZ_CHECK(isSixteenBits(lines.at(i).dataBits), lines.at(i).dataBits);
        for (int k = 0; k < sends; ++k)
            expected << QStringLiteral("send ") + lines.at(i).dataBits;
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

    bool anyQuote = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString &field = fields->at(i);
        const MacroLine &line = lines->at(i);
        FUZZ_CHECK(!field.contains(QLatin1Char('\n')), field);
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
        checkPlayer(in, *lines, *variant);
    return 0;
}
