/*
 * Checks that each window's setting key reads as its default from an in-memory store that lacks
 * it, and then reads back whatever text is written under it. The data slot makes one row per key,
 * named after the key, so a failure names the key at fault.
 */
#include "editor/gui/editorwindow.h"
#include "groups/gui/grouprecorderwindow.h"
#include "help/gui/helpviewer.h"
#include "macros/gui/macrorecorderwindow.h"
#include "memorysettingsstore.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/timerscheduler.h"

#include <QTest>

Q_DECLARE_METATYPE(SettingKey)

// The keys each window keeps its place and options under, with the defaults
// that a settings file without them reads as.
class TestWindowKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsOfTheWindowsKeys_data();
    void defaultsOfTheWindowsKeys();
};

void TestWindowKeys::defaultsOfTheWindowsKeys_data()
{
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("defaultValue");
    using namespace SettingKeys;
    // Takes the row name and the section column from the key itself, so each row only has to give
    // its default.
    const auto row = [](const SettingKey &key, const char *defaultValue) {
        QTest::newRow(key.key) << key << QString::fromLatin1(key.section) << QString::fromLatin1(defaultValue);
    };
    // These ten position keys all share the same default of 500.
    for (const SettingKey &key : {MainLeft, MainTop, McrMainLeft, McrMainTop, GrpMainLeft, GrpMainTop, TimerMainLeft,
                                  TimerMainTop, TimerLogL, TimerLogT})
        row(key, "500");
    row(TimerLogS, "");
    row(LogStatus, "1");
    row(HelpLeft, "100");
    row(HelpTop, "100");
    row(HelpWidth, "10750");
    row(HelpHeight, "8000");
    row(QuillmarkL, "1000");
    row(QuillmarkT, "1000");
    row(TimerTsound, "1");
    row(TimerMsound, "1");
    row(ActiveWindowHandle, "");
}

void TestWindowKeys::defaultsOfTheWindowsKeys()
{
    QFETCH(SettingKey, key);
    QFETCH(QString, defaultValue);
    // A fresh store for each row, so the first read can only come from the key's default and not
    // from an earlier row's write.
    MemorySettingsStore store;
    QCOMPARE(key.read(store), defaultValue);
    // A negative text that no key has as its default, so reading it back shows the stored value
    // now wins over the default.
    key.write(store, QStringLiteral("-75"));
    QCOMPARE(key.read(store), QStringLiteral("-75"));
}

QTEST_GUILESS_MAIN(TestWindowKeys)
#include "test_windowkeys.moc"
