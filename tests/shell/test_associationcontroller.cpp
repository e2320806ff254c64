/*
 * Tests AssociationController, which drives a checkable menu action against a FileAssociation
 * built on in-memory settings and a sandboxed desktop. The start-up check sets the action's mark
 * from the stored MacroDoSet wish and creates the desktop entry and package files only when that
 * wish is exactly "Yes". Each trigger of the action then switches the association to the opposite
 * state, writes "Yes" or "NO", and creates or removes the desktop entry, package and icon files.
 * Each test builds a fresh sandbox, store and action, and runs checkAtStartup before anything
 * else.
 */
#include "desktopsandbox.h"
#include "memorysettingsstore.h"
#include "shell/associationcontroller.h"
#include "store/databaselocator.h"

#include <QAction>
#include <QFile>
#include <QTest>

#include <memory>

// The menu entry "Associate Macro Files" and the start-up check, on a
// checkable action like the main menu's, in a sandboxed desktop.
class TestAssociationController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupSetsTheMarkToTheWish_data();
    void startupSetsTheMarkToTheWish();
    void choosingTheEntrySwitchesByTheMarkClicked_data();
    void choosingTheEntrySwitchesByTheMarkClicked();
};

namespace {

// The main menu's entry starts out checked until the start-up check runs.
std::unique_ptr<QAction> associateEntry()
{
    auto entry = std::make_unique<QAction>(QStringLiteral("Associate Macro Files"));
    entry->setObjectName(QStringLiteral("mnuAssociate"));
    entry->setCheckable(true);
    // Starting checked means an unchecked result can only come from the start-up check.
    entry->setChecked(true);
    return entry;
}

void setDoSet(MemorySettingsStore &settings, const QString &doSet)
{
    // A null wish writes nothing, which leaves the key unset as if never chosen.
    if (!doSet.isNull())
        SettingKeys::MacroDoSet.write(settings, doSet);
}

} // namespace

void TestAssociationController::startupSetsTheMarkToTheWish_data()
{
    QTest::addColumn<QString>("doSet");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("Yes restores and checks") << "Yes" << true;
    QTest::newRow("NO leaves it and unchecks") << "NO" << false;
    QTest::newRow("never chosen leaves it and unchecks") << QString() << false;
    // Case matters: only the exact text "Yes" counts as the wish.
    QTest::newRow("lower-case yes is not the wish") << "yes" << false;
}

void TestAssociationController::startupSetsTheMarkToTheWish()
{
    QFETCH(QString, doSet);
    QFETCH(bool, wanted);
    DesktopSandbox sandbox;
    MemorySettingsStore settings;
    setDoSet(settings, doSet);
    auto entry = associateEntry();
    AssociationController controller(FileAssociation(settings, sandbox.makeProgram(QStringLiteral("bin"))),
                                     entry.get());

    controller.checkAtStartup();

    QCOMPARE(entry->isChecked(), wanted);
    QCOMPARE(QFile::exists(FileAssociation::desktopEntryPath()), wanted);
    QCOMPARE(QFile::exists(FileAssociation::packagePath()), wanted);
    // The start-up check leaves the stored wish as it was, and an unset wish stays empty.
    QCOMPARE(SettingKeys::MacroDoSet.read(settings), doSet.isNull() ? QString() : doSet);
}

void TestAssociationController::choosingTheEntrySwitchesByTheMarkClicked_data()
{
    QTest::addColumn<QString>("doSet");
    QTest::addColumn<bool>("onAfterFirstClick");
    // The first click turns the association to the opposite of its start-up state. The second
    // click turns it back.
    QTest::newRow("never chosen: on, then off") << QString() << true;
    QTest::newRow("switched off: on, then off") << "NO" << true;
    QTest::newRow("switched on: off, then on") << "Yes" << false;
}

void TestAssociationController::choosingTheEntrySwitchesByTheMarkClicked()
{
    QFETCH(QString, doSet);
    QFETCH(bool, onAfterFirstClick);
    DesktopSandbox sandbox;
    MemorySettingsStore settings;
    setDoSet(settings, doSet);
    auto entry = associateEntry();
    AssociationController controller(FileAssociation(settings, sandbox.makeProgram(QStringLiteral("bin"))),
                                     entry.get());
    controller.checkAtStartup();

    bool on = onAfterFirstClick;
    // The expected state flips after each of the two clicks.
    for (int click = 1; click <= 2; ++click, on = !on) {
        entry->trigger();
        const QString context = QStringLiteral("click %1").arg(click);
        QVERIFY2(entry->isChecked() == on, qPrintable(context));
        QVERIFY2(SettingKeys::MacroDoSet.read(settings) == (on ? QStringLiteral("Yes") : QStringLiteral("NO")),
                 qPrintable(context));
        // The Macro/Set key exists only while the association is on.
        QVERIFY2(settings.contains(QStringLiteral("Macro"), QStringLiteral("Set")) == on, qPrintable(context));
        QVERIFY2(QFile::exists(FileAssociation::packagePath()) == on, qPrintable(context));
        QVERIFY2(QFile::exists(FileAssociation::desktopEntryPath()) == on, qPrintable(context));
        QFile icon(FileAssociation::iconPath());
        QVERIFY2(icon.exists() == on, qPrintable(context));
        // When on, the icon must open and begin with the PNG signature bytes.
        QVERIFY2(!on || (icon.open(QIODevice::ReadOnly) && icon.read(4) == "\x89PNG"), qPrintable(context));
    }
}

QTEST_MAIN(TestAssociationController)
#include "test_associationcontroller.moc"
