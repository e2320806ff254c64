// What TRB's recorder writes, Quillmark loads item for item; what Quillmark
// saves, TRB's player sends frame for frame.
#include "editor/editorcodes.h"
#include "editor/macroitems.h"
#include "fixturefiles.h"
#include "macros/macroplayer.h"
#include "recordercommands.h"
#include "recordingsender.h"
#include "recordingwaiter.h"
#include "testenvironment.h"

#include <QTest>

class TestEditorRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedMacrosPlayTheSameFrames();
};

void TestEditorRoundTrip::savedMacrosPlayTheSameFrames()
{
    TestEnvironment env;
    const QStringList dataBits = recorderDataBits();
    QByteArray recorded;
    for (const QString &bits : dataBits)
        recorded += '"' + bits.toLatin1() + "0001\"\r\n";
    const QString recordedPath = env.filePath(QStringLiteral("recorded.cro"));
    QVERIFY(writeFile(recordedPath, recorded));

    const std::optional<MacroItems::LoadedMacro> loaded = MacroItems::read(recordedPath);
    QVERIFY(loaded);
    QCOMPARE(loaded->items.size(), dataBits.size());
    // Every recorded line must load as an item; none may be skipped.
    QVERIFY(loaded->skippedLines.isEmpty());
    const QString savedPath = env.filePath(QStringLiteral("saved.cro"));
    QVERIFY(MacroItems::write(savedPath, loaded->items));

    QStringList log;
    RecordingSender sender(log);
    RecordingWaiter waiter;
    // The command-line player has to finish the whole file.
    QCOMPARE(playMacro(savedPath, PlayerVariant::commandLine(), PlayerContext{sender, waiter}).result,
             PlayResult::Completed);
    QStringList expected{QStringLiteral("wake")};
    for (const QString &bits : dataBits)
        expected << QStringLiteral("send ") + bits;
    expected << QStringLiteral("return");
    // The log must be a wake, then one send per data-bit string in file order, then return, so the
    // saved data bits match the recorded ones exactly.
    QCOMPARE(log, expected);
}

QTEST_GUILESS_MAIN(TestEditorRoundTrip)
#include "test_editorroundtrip.moc"
