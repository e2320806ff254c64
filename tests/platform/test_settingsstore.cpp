/*
 * Holds the shared rules of SettingsStore to IniSettingsStore, on a file in the test folder, and
 * to MemorySettingsStore. The rule cases take a factory column filled by implementations(), and
 * make() builds a store from the current row's factory. The remaining cases apply only to the INI
 * store. They check that awkward values survive a round trip through the file, that garbage lines
 * are survived and then dropped on write, that rewriting an unchanged value does not resave the
 * file, and that the default file path is looked up anew on each construction.
 */
#include "memorysettingsstore.h"
#include "platform/inisettingsstore.h"
#include "testenvironment.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using StoreFactory = std::function<std::unique_ptr<SettingsStore>(const QString &iniPath)>;
// Declaring the metatype lets a std::function be used as a QTest data column.
Q_DECLARE_METATYPE(StoreFactory)

// The same rules hold for the INI store and for the fake the other tests use.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every shared-rule case reuses the same two rows.
    void namesIgnoreCase_data() { implementations(); }
    void namesIgnoreCase();
    void missingKeyGivesDefaultAndCreatesNothing_data() { implementations(); }
    void missingKeyGivesDefaultAndCreatesNothing();
    void deletesSectionsAndTheApplication_data() { implementations(); }
    void deletesSectionsAndTheApplication();
    void deletesOneKey_data() { implementations(); }
    void deletesOneKey();
    void valuesComeBackAsWritten_data();
    void valuesComeBackAsWritten();
    void survivesGarbageLines();
    void writingTheStoredValueAgainLeavesTheFileAlone();
    void defaultFileIsUnderTheUsersConfigFolder();

private:
    static void implementations();
    static std::unique_ptr<SettingsStore> make(const TestEnvironment &env);
};

void TestSettingsStore::implementations()
{
    QTest::addColumn<StoreFactory>("factory");
    QTest::newRow("ini file") << StoreFactory(
        [](const QString &path) { return std::make_unique<IniSettingsStore>(path); });
    // The in-memory factory ignores the path it is given.
    QTest::newRow("in memory") << StoreFactory([](const QString &) { return std::make_unique<MemorySettingsStore>(); });
}

std::unique_ptr<SettingsStore> TestSettingsStore::make(const TestEnvironment &env)
{
    // QFETCH reads the current row, so make() may only be called from a case whose _data function
    // is implementations().
    QFETCH(StoreFactory, factory);
    return factory(env.filePath(QStringLiteral("store.ini")));
}

void TestSettingsStore::namesIgnoreCase()
{
    TestEnvironment env;
    auto store = make(env);
    store->write(QStringLiteral("Sounds"), QStringLiteral("defSound"), QStringLiteral("/a/click.wav"));
    // A lower-case read finds a mixed-case write. The upper-case write below replaces that same
    // entry rather than adding a second one.
    QCOMPARE(store->read(QStringLiteral("sounds"), QStringLiteral("defsound"), QString()), QStringLiteral("/a/click.wav"));

    store->write(QStringLiteral("SOUNDS"), QStringLiteral("DEFSOUND"), QStringLiteral("none"));
    QCOMPARE(store->read(QStringLiteral("Sounds"), QStringLiteral("defSound"), QString()), QStringLiteral("none"));
}

void TestSettingsStore::missingKeyGivesDefaultAndCreatesNothing()
{
    TestEnvironment env;
    auto store = make(env);
    QCOMPARE(store->read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("500")),
             QStringLiteral("500"));
    QCOMPARE(store->read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("7")),
             QStringLiteral("7"));
    // A read that misses returns the given default and must not create the file.
    QVERIFY(!QFile::exists(env.filePath(QStringLiteral("store.ini"))));
}

void TestSettingsStore::deletesSectionsAndTheApplication()
{
    TestEnvironment env;
    auto store = make(env);
    store->write(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1"));
    store->write(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("2"));
    store->write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("Yes"));

    // The section name is matched regardless of case, and only that section goes.
    store->deleteSection(QStringLiteral("settings"));
    QCOMPARE(store->read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(store->read(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(store->read(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("d")), QStringLiteral("Yes"));

    // Removing the application clears every section.
    store->deleteApplication();
    QCOMPARE(store->read(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("d")), QStringLiteral("d"));
}

void TestSettingsStore::deletesOneKey()
{
    TestEnvironment env;
    auto store = make(env);
    store->write(QStringLiteral("Macro"), QStringLiteral("Set"), QStringLiteral("Done"));
    store->write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("Yes"));

    // Key and section names match regardless of case, and only the whole key name "Set" is
    // removed, not "DoSet".
    store->deleteKey(QStringLiteral("MACRO"), QStringLiteral("set"));
    QCOMPARE(store->read(QStringLiteral("Macro"), QStringLiteral("Set"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(store->read(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("d")), QStringLiteral("Yes"));

    // A key or section that is not there is no error and changes nothing.
    store->deleteKey(QStringLiteral("Macro"), QStringLiteral("Set"));
    store->deleteKey(QStringLiteral("Nowhere"), QStringLiteral("Set"));
    QCOMPARE(store->read(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("d")), QStringLiteral("Yes"));
}

void TestSettingsStore::valuesComeBackAsWritten_data()
{
    QTest::addColumn<QString>("value");
    // These rows hold characters that INI files treat specially.
    QTest::newRow("negative position") << "-1440";
    QTest::newRow("path with blanks and commas") << "/home/u/My Sounds/a,b.wav";
    QTest::newRow("empty") << "";
    QTest::newRow("equals and semicolons") << "a=b;c";
    QTest::newRow("quotes and brackets") << "\"[x]\"";
    QTest::newRow("non-Latin text") << "Küche Lampe ✓";
}

void TestSettingsStore::valuesComeBackAsWritten()
{
    QFETCH(QString, value);
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("store.ini"));
    // Separate instances write and read, so the value has to survive the file itself.
    IniSettingsStore(path).write(QStringLiteral("Settings"), QStringLiteral("Value"), value);
    QCOMPARE(IniSettingsStore(path).read(QStringLiteral("settings"), QStringLiteral("value"), QStringLiteral("d")), value);
}

void TestSettingsStore::survivesGarbageLines()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("store.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file mixes valid entries with garbage, control bytes, a CRLF line, a key containing a
    // comma and a backslash continuation.
    file.write("[Settings]\nMainLeft=-120\nthis line means nothing\n\x01\x02\xff\xfe\n===\n"
               "[Sounds]\ndefSound=/home/u/click.wav\n  = more garbage =\r\nbare,comma=a,b\n"
               // A backslash at the end continues the value on the next line, "=" and all.
               "joined=abc\\\n=def\n");
    file.close();

    IniSettingsStore store(path);
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QString()), QStringLiteral("-120"));
    QCOMPARE(store.read(QStringLiteral("Sounds"), QStringLiteral("defsound"), QString()),
             QStringLiteral("/home/u/click.wav"));
    // A comma in a key or a value is taken literally.
    QCOMPARE(store.read(QStringLiteral("Sounds"), QStringLiteral("bare,comma"), QString()), QStringLiteral("a,b"));

    // Writing keeps every readable value.
    store.write(QStringLiteral("Macro"), QStringLiteral("DoSet"), QStringLiteral("Yes"));
    IniSettingsStore reread(path);
    QCOMPARE(reread.read(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QString()), QStringLiteral("-120"));
    QCOMPARE(reread.read(QStringLiteral("Sounds"), QStringLiteral("defSound"), QString()),
             QStringLiteral("/home/u/click.wav"));
    QCOMPARE(reread.read(QStringLiteral("Macro"), QStringLiteral("DoSet"), QString()), QStringLiteral("Yes"));
    // The continuation joins "abc" with the next line "=def" to give "abc=def".
    QCOMPARE(reread.read(QStringLiteral("Sounds"), QStringLiteral("joined"), QString()), QStringLiteral("abc=def"));

    // ...and drops every garbage line, also those that start with "=".
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(!written.contains("garbage") && !written.contains("nothing"), written.constData());
    // A line starting with "=" would have an empty key, and none may remain.
    for (const QByteArray &line : written.split('\n'))
        QVERIFY2(!line.trimmed().startsWith('='), line.constData());
}

void TestSettingsStore::writingTheStoredValueAgainLeavesTheFileAlone()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("store.ini"));
    IniSettingsStore store(path);
    store.write(QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("/a/trb.tbz"));
    QFile file(path);
    // This appends by hand, out of the store's sight, to detect whether the store resaves the
    // file.
    QVERIFY(file.open(QIODevice::Append));
    file.write("[Notes]\nhand=made\n");
    file.close();

    // This is the same value under differently cased names, so nothing may be saved and the
    // appended section stays at the end.
    store.write(QStringLiteral("settings"), QStringLiteral("path"), QStringLiteral("/a/trb.tbz"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().endsWith("[Notes]\nhand=made\n"), "the file was saved again");
    file.close();

    // What another writer changed meanwhile is not mistaken for the stored value.
    IniSettingsStore(path).write(QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("/other/trb.tbz"));
    store.write(QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("/a/trb.tbz"));
    QCOMPARE(IniSettingsStore(path).read(QStringLiteral("Settings"), QStringLiteral("Path"), QString()),
             QStringLiteral("/a/trb.tbz"));
}

void TestSettingsStore::defaultFileIsUnderTheUsersConfigFolder()
{
    // Twice: the folder is looked up anew, not remembered from the first use.
    for (int run = 0; run < 2; ++run) {
        TestEnvironment env;
        IniSettingsStore store;
        // The default file is a fixed relative path under the current config folder.
        QCOMPARE(store.fileName(), env.configFolder() + QStringLiteral("/Torbrisk/Torbrisk.ini"));
    }
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
