/*
 * Checks that MainPreferences reads and writes its switches through a SettingsRowKeeper into a
 * real database file, and writes its sound switch through EventSounds and a settings store. Each
 * test builds a Fixture, then changes a switch or writes raw field text through row.change. It
 * reads the result back through the getters, or from the database with stored(). The boolean
 * switches each live in one field holding 1 or 0, while the two minimise switches share the two
 * characters of twoCheck4.
 */
#include "memorysettingsstore.h"
#include "panel/mainpreferences.h"
#include "recordingsoundplayer.h"
#include "sounds/eventsounds.h"
#include "store/settingsrowkeeper.h"
#include "store/trbdatabase.h"
#include "testenvironment.h"

#include <QTest>

#include <functional>

namespace {

struct Fixture
{
    // Members are built in declaration order, so env exists before database takes its file path;
    // TrbDatabase::create runs in the body, after the keeper and preferences are built.
    Fixture()
        : database(env.filePath(QStringLiteral("trb.tbz")))
    {
        TrbDatabase::create(database.path());
    }
    // What the next start will read.
    SettingsRow stored() const { return *database.loadSettingsRow(); }

    TestEnvironment env;
    TrbDatabase database;
    MemorySettingsStore store;
    RecordingSoundPlayer player;
    // EventSounds shares the fixture's store, which is where the Sounds setting is read back from.
    EventSounds sounds{TrbSounds, store, player, env.programFolder()};
    SettingsRowKeeper row{&database};
    MainPreferences preferences{row, sounds};
};

using Setter = void (MainPreferences::*)(bool);
using Getter = bool (MainPreferences::*)() const;
using Field = std::function<QString(const SettingsRow &)>;

} // namespace

// Registering the member-function pointer and functor types lets one table row carry a setter, its
// getter and the field it should land in.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Field)

class TestMainPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void togglesStoreTheirField_data();
    void togglesStoreTheirField();
    void fieldsReadAsTheyAreStored_data();
    void fieldsReadAsTheyAreStored();
    void minimizeText_data();
    void minimizeText();
    void minimizeOnStart_data();
    void minimizeOnStart();
    void clickSoundsLiveInTheSettingsStore();
};

void TestMainPreferences::togglesStoreTheirField_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<Field>("field");

    QTest::newRow("tooltips in Check4") << &MainPreferences::setTooltipsOn << &MainPreferences::tooltipsOn
                                        << Field([](const SettingsRow &r) { return r.check4; });
    QTest::newRow("quick button in Check3") << &MainPreferences::setQuickButtonShown
                                            << &MainPreferences::quickButtonShown
                                            << Field([](const SettingsRow &r) { return r.check3; });
    QTest::newRow("delay buttons in Check5") << &MainPreferences::setDelayButtonsShown
                                             << &MainPreferences::delayButtonsShown
                                             << Field([](const SettingsRow &r) { return r.check5; });
    QTest::newRow("timers in Check1") << &MainPreferences::setTimersOn << &MainPreferences::timersOn
                                      << Field([](const SettingsRow &r) { return r.check1; });
    QTest::newRow("group panel in Check6") << &MainPreferences::setGroupsExpanded << &MainPreferences::groupsExpanded
                                           << Field([](const SettingsRow &r) { return r.check6; });
}

// Each row sets true and then false, checking both the getter and the saved field each time, so a
// setter that only caches or only writes fails.
void TestMainPreferences::togglesStoreTheirField()
{
    QFETCH(Setter, set);
    QFETCH(Getter, get);
    QFETCH(Field, field);

    Fixture f;
    (f.preferences.*set)(true);
    QVERIFY((f.preferences.*get)());
    QCOMPARE(field(f.stored()), QStringLiteral("1"));
    (f.preferences.*set)(false);
    QVERIFY(!(f.preferences.*get)());
    QCOMPARE(field(f.stored()), QStringLiteral("0"));
}

// Tooltips read as on unless the field is exactly 0, while the other switches read as on only for
// 1. So empty or unknown text gives tooltips on and the rest off.
void TestMainPreferences::fieldsReadAsTheyAreStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("tooltips");
    QTest::addColumn<bool>("others");

    QTest::newRow("empty: tooltips shown, the rest off") << "" << true << false;
    QTest::newRow("one") << "1" << true << true;
    QTest::newRow("zero") << "0" << false << false;
    QTest::newRow("garbage") << "yes" << true << false;
}

void TestMainPreferences::fieldsReadAsTheyAreStored()
{
    QFETCH(QString, stored);
    QFETCH(bool, tooltips);
    QFETCH(bool, others);

    Fixture f;
    f.row.change([&](SettingsRow &r) { r.check1 = r.check3 = r.check4 = r.check5 = r.check6 = stored; });
    QCOMPARE(f.preferences.tooltipsOn(), tooltips);
    QCOMPARE(f.preferences.quickButtonShown(), others);
    QCOMPARE(f.preferences.delayButtonsShown(), others);
    QCOMPARE(f.preferences.timersOn(), others);
    QCOMPARE(f.preferences.groupsExpanded(), others);
}

// twoCheck4 holds two flags, minimise on start first and send to tray second, and reads as exactly
// two characters of 0 or 1. A missing character is 0 and anything but 1 is 0, so x1z reads 01 and
// 1 reads 10. Setting one flag rewrites only its own character: 01 becomes 11, then 10.
void TestMainPreferences::minimizeText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("afterOnStart");
    QTest::addColumn<QString>("afterThenSendsToTrayOff");

    QTest::newRow("01 -> 11 -> 10") << "01" << "01" << "11" << "10";
    QTest::newRow("empty") << "" << "00" << "10" << "10";
    QTest::newRow("one character") << "1" << "10" << "10" << "10";
    QTest::newRow("garbage") << "x1z" << "01" << "11" << "10";
}

void TestMainPreferences::minimizeText()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QFETCH(QString, afterOnStart);
    QFETCH(QString, afterThenSendsToTrayOff);

    Fixture f;
    f.row.change([&](SettingsRow &r) { r.twoCheck4 = stored; });
    QCOMPARE(f.preferences.minimizeText(), read);
    f.preferences.setMinimizeOnStart(true);
    QCOMPARE(f.stored().twoCheck4, afterOnStart);
    QVERIFY(f.preferences.minimizeOnStart());
    f.preferences.setMinimizeSendsToTray(false);
    QCOMPARE(f.stored().twoCheck4, afterThenSendsToTrayOff);
    QVERIFY(!f.preferences.minimizeSendsToTray());
}

// Unlike the check fields, the sound switch is written as True or False under Settings/Sounds and
// sets EventSounds' master switch with it; in a fresh store it reads as on.
void TestMainPreferences::clickSoundsLiveInTheSettingsStore()
{
    Fixture f;
    QVERIFY(f.preferences.soundsOn());
    f.preferences.setSoundsOn(false);
    QCOMPARE(f.store.read(QStringLiteral("Settings"), QStringLiteral("Sounds"), QString()), QStringLiteral("False"));
    QVERIFY(!f.sounds.masterOn());
    f.preferences.setSoundsOn(true);
    QCOMPARE(f.store.read(QStringLiteral("Settings"), QStringLiteral("Sounds"), QString()), QStringLiteral("True"));
}

// Only a first character of 1 means minimise on start; a leading blank, any other first character
// or an empty field reads as off.
void TestMainPreferences::minimizeOnStart_data()
{
    QTest::addColumn<QString>("twoCheck4");
    QTest::addColumn<bool>("inTray");

    QTest::newRow("10: minimised on start") << QStringLiteral("10") << true;
    QTest::newRow("11: minimised on start, to tray") << QStringLiteral("11") << true;
    QTest::newRow("01: only the second flag") << QStringLiteral("01") << false;
    QTest::newRow("empty field") << QString() << false;
    QTest::newRow("garbage") << QStringLiteral("x") << false;
    QTest::newRow("leading blank") << QStringLiteral(" 1") << false;
}

void TestMainPreferences::minimizeOnStart()
{
    QFETCH(QString, twoCheck4);
    QFETCH(bool, inTray);
    Fixture f;
    f.row.change([&](SettingsRow &r) { r.twoCheck4 = twoCheck4; });
    QCOMPARE(f.preferences.minimizeOnStart(), inTray);
}

QTEST_GUILESS_MAIN(TestMainPreferences)
#include "test_mainpreferences.moc"

