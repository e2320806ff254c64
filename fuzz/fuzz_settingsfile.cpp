// The settings file, as a user or another program may have left it, read and
// then written once through the settings store.
//
// Properties: writing one setting keeps every other value QSettings could
// read and reads back what was written; a plain file keeps no key without a name.
#include "fuzzsupport.h"
#include "platform/inisettingsstore.h"

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QVariant>

namespace {

const QString kSection = QStringLiteral("Fuzz");
const QString kKey = QStringLiteral("Written");

QMap<QString, QVariant> valuesIn(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &key : settings.allKeys()) {
        // QSettings lists some keys it cannot read (an empty one among them).
        const QVariant value = key.isEmpty() ? QVariant() : settings.value(key);
        if (value.isValid())
            values.insert(key, value);
    }
    return values;
}

// A line "=value": a key of no name, at the top or in a section.
bool isNameless(const QString &key)
{
    return key.isEmpty() || (key.endsWith(QLatin1Char('/')) && key.count(QLatin1Char('/')) == 1);
}

bool isTheWrittenKey(const QString &key)
{
    return key.compare(kSection + QLatin1Char('/') + kKey, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QSettings keeps what it read of a file by its name for the whole process;
    // a new name for each input keeps one input from seeing the last one's keys.
    static int run = 0;
    const QString path = scratchPath(QStringLiteral("settings-%1.ini").arg(++run));
    writeScratch(path, inputBytes(data, size));
    const QMap<QString, QVariant> before = valuesIn(path);

    {
        IniSettingsStore store(path);
        store.write(kSection, kKey, QStringLiteral("value"));
        FUZZ_CHECK(store.read(kSection, kKey, QString()) == QStringLiteral("value"), QString());
    }

    const QMap<QString, QVariant> after = valuesIn(path);
    for (auto value = before.cbegin(); value != before.cend(); ++value) {
        if (isNameless(value.key()) || isTheWrittenKey(value.key()))
            continue;
        FUZZ_CHECK(after.value(value.key()) == value.value(), value.key());
    }
    // Escapes, comments and continued lines can make a key of no name out of
    // other lines; a file without them has none left.
    const QByteArray bytes = inputBytes(data, size);
    if (!bytes.contains('\\') && !bytes.contains(';') && !bytes.contains('%')) {
        for (const QString &key : after.keys())
            FUZZ_CHECK(!isNameless(key), key);
    }
    QFile::remove(path);
    return 0;
}
