// The group file reader and Group On/Off built on what it reads.
#include "fuzzsupport.h"
#include "groups/groupsender.h"
#include "macros/macrofile.h"
#include "recordingsender.h"
#include "recordingwaiter.h"

#include <QDir>

namespace {

constexpr int kIndex = 2;

const QString &programFolder()
{
    static const QString folder = [] {
        const QString path = scratchPath(QStringLiteral("home"));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

QStringList sentFrames(const QStringList &log)
{
    QStringList frames;
    for (const QString &entry : log) {
        if (entry.startsWith(QLatin1String("send ")))
            frames << entry.mid(5);
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &folder = programFolder();
    const QString path = Groups::filePath(folder, kIndex);
    writeScratch(path, inputBytes(data, size));

    const std::optional<QStringList> entries = Groups::read(folder, kIndex);
    FUZZ_CHECK(entries && entries == MacroFile::readFields(path), QStringLiteral("group read differs from its fields"));

    // Group On: the patterns around one frame per entry of 16 binary digits, the rest skipped.
    QStringList onLog;
    RecordingSender onSender(onLog);
    RecordingWaiter onWaiter;
    FUZZ_CHECK(Groups::switchOn(folder, kIndex, onSender, onWaiter), QString());
    QStringList expected{QStringLiteral("return pattern")};
    for (const QString &entry : *entries) {
        if (isSixteenBits(entry))
            expected << QStringLiteral("send ") + entry;
    }
    expected << QStringLiteral("return");
    FUZZ_CHECK(onLog == expected, onLog.join(QLatin1Char('|')));
    FUZZ_CHECK(onWaiter.waits() == QList<double>(expected.size() - 2, 0.75) && onWaiter.sleeps() == QList<int>{250},
               QString());

    // Group Off turns off exactly the units Group On turns on, in the same order.
    QStringList offLog;
    RecordingSender offSender(offLog);
    RecordingWaiter offWaiter;
    FUZZ_CHECK(Groups::switchOff(folder, kIndex, offSender, offWaiter), QString());
    const QStringList onFrames = sentFrames(onLog);
    const QStringList offFrames = sentFrames(offLog);
    FUZZ_CHECK(offFrames.size() == onFrames.size(),
               QStringLiteral("On sends %1, Off sends %2: %3")
                   .arg(onFrames.join(QLatin1Char(' ')), offFrames.join(QLatin1Char(' ')),
                        entries->join(QLatin1Char('|'))));
    for (qsizetype i = 0; i < offFrames.size(); ++i) {
        const QString &on = onFrames.at(i);
        const QString &off = offFrames.at(i);
        FUZZ_CHECK(isSixteenBits(off) && off.at(10) == u'1' && off.left(10) == on.left(10) && off.mid(11) == on.mid(11),
                   on + QLatin1String(" -> ") + off);
        FUZZ_CHECK(Groups::offEntry(off) == off, off);
    }
    FUZZ_CHECK(offLog.first() == QLatin1String("return pattern") && offLog.last() == QLatin1String("return"),
               offLog.join(QLatin1Char('|')));

    // What the recorder saves reads back the same, unless an entry holds a
    // quote, which the format cannot carry.
    if (!entries->join(QString()).contains(QLatin1Char('"'))) {
        QString error;
        FUZZ_CHECK(Groups::write(folder, kIndex, *entries, &error), error);
        FUZZ_CHECK(Groups::read(folder, kIndex) == entries, QStringLiteral("written group reads back differently"));
    }
    return 0;
}
