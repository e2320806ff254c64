/*
 * Checks that every default sound file named by the TRB and Quillmark sound tables exists in the
 * sounds folder as a mono, 16-bit PCM WAV at 22050 Hz that lasts 30 to 400 ms. The data function
 * gives one row per distinct default file name. The test reads that file and parses its RIFF
 * chunks with readWaveFormat. It then compares the parsed fields against the required format.
 */
#include "sounds/soundevents.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <optional>

namespace {

// Holds the "fmt " fields the test checks, plus the byte size of the "data" chunk; every field
// stays zero until its chunk is found.
struct WaveFormat
{
    quint16 encoding = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    quint32 dataBytes = 0;
};

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    // Bytes are cast to quint8 before shifting so a high byte such as 0x80 is not sign-extended;
    // bytes 0x22, 0x56 give 0x5622 = 22050.
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return quint32(le16(bytes, at)) | quint32(le16(bytes, at + 2)) << 16;
}

// Walks the RIFF chunks for "fmt " and "data"; nothing when the file is no WAV.
std::optional<WaveFormat> readWaveFormat(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WaveFormat format;
    bool haveFormat = false;
    bool haveData = false;
    // Each chunk starts with an 8-byte header of id and little-endian size, and the walk stops
    // once a full header no longer fits.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        // bitsPerSample sits 14 bytes into the 16-byte fmt body, so it is read at offset 22 from
        // the header start.
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
            format.encoding = le16(bytes, at + 8);
            format.channels = le16(bytes, at + 10);
            format.sampleRate = le32(bytes, at + 12);
            format.bitsPerSample = le16(bytes, at + 22);
            haveFormat = true;
        } else if (id == "data" && at + 8 + qsizetype(size) <= bytes.size()) {
            format.dataBytes = size;
            haveData = true;
        }
        // RIFF pads odd-sized chunks to an even length, so a chunk of size 9 advances the cursor
        // by 8 + 9 + 1 = 18; a repeated chunk overwrites the earlier values.
        at += 8 + qsizetype(size) + (size & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    return format;
}

} // namespace

// The program folder is seeded with these files: every default file of both
// programs must ship, short and in a format every back end plays.
class TestShippedSounds : public QObject
{
    Q_OBJECT

private slots:
    void defaultFileShips_data();
    void defaultFileShips();
};

void TestShippedSounds::defaultFileShips_data()
{
    QTest::addColumn<QString>("fileName");

    QSet<QString> seen;
    for (const SoundTable *table : {&TrbSounds, &QuillmarkSounds}) {
        for (const SoundEvent &event : table->events) {
            const QString name = QString::fromLatin1(event.defaultFile);
            // Both tables can name the same default file, and QTest row names must be distinct, so
            // each file gets only one row.
            if (!seen.contains(name))
                QTest::newRow(event.defaultFile) << name;
            seen.insert(name);
        }
    }
}

void TestShippedSounds::defaultFileShips()
{
    QFETCH(QString, fileName);
    QFile file(QStringLiteral(TORLUND_SOUNDS_DIR "/") + fileName);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));

    const std::optional<WaveFormat> format = readWaveFormat(file.readAll());

    QVERIFY2(format, "not a RIFF WAVE file with fmt and data chunks");
    QCOMPARE(format->encoding, quint16(1)); // PCM
    QCOMPARE(format->channels, quint16(1));
    QCOMPARE(format->sampleRate, quint32(22050));
    QCOMPARE(format->bitsPerSample, quint16(16));
    // Mono 16-bit audio has 2 bytes per sample, so 4410 data bytes give 2205 samples, which is
    // 2205 * 1000 / 22050 = 100 ms.
    const double ms = format->dataBytes / 2 * 1000.0 / format->sampleRate;
    QVERIFY2(ms >= 30 && ms <= 400, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

QTEST_GUILESS_MAIN(TestShippedSounds)
#include "test_shippedsounds.moc"
