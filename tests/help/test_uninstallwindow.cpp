/*
 * Drives UninstallWindow inside a desktop sandbox. The Fixture fills a home folder with three
 * program file types and other files, writes settings to an INI file under the sandbox's config
 * home, and turns on the macro file association when the MIME tools are present. It also logs the
 * window's close-windows, end-program and settings-deleted signals. Each test picks a removal
 * option or presses a reset button, answering any question through RecordingMessages, then checks
 * which files, setting keys and association remain and what was logged or shown.
 */
#include "desktopsandbox.h"
#include "fixturefiles.h"
#include "help/gui/uninstallwindow.h"
#include "help/removal.h"
#include "platform/fileassociation.h"
#include "platform/inisettingsstore.h"
#include "recordingmessages.h"
#include "recordingwaiter.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace {

// A program folder with TRB's files and a few that are not TRB's to delete,
// settings in a file of their own, and the macro association in place.
struct Fixture
{
    Fixture()
    {
        QDir().mkpath(folder + QStringLiteral("/sub"));
        // Of these, only the top-level .cro, .trb and .grp files are ever deleted; the .cro in the
        // subfolder and the other files must survive.
        for (const char *name : {"evening.cro", "tmr1.trb", "file0.grp", "TimerLog.log", "trb.tbz", "notes.txt",
                                 "sub/kept.cro"})
            writeFile(folder + QLatin1Char('/') + QLatin1String(name), "x");
        settings.write(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("900"));
        // The database path points at trb.tbz, yet every test expects that file to survive.
        settings.write(QStringLiteral("Database16"), QStringLiteral("Path"), folder + QStringLiteral("/trb.tbz"));
        settings.write(QStringLiteral("Sounds"), QStringLiteral("defSound"), QStringLiteral("none"));
        // Without the MIME tools the association cannot be set, so tests compare against this flag
        // rather than assuming the association is in place.
        hasAssociation = DesktopSandbox::hasMimeTools() && association.switchOn();
        QObject::connect(&window, &UninstallWindow::closeProgramWindowsRequested, &window,
                         [this] { log << "close windows"; });
        QObject::connect(&window, &UninstallWindow::endProgramRequested, &window,
                         [this] { log << QStringLiteral("end after %1 s").arg(waiter.waits().value(0)); });
        QObject::connect(&window, &UninstallWindow::settingsDeleted, &window, [this] { log << "settings deleted"; });
        // Opened after the signals are connected, with no option chosen yet.
        window.openFresh();
    }
    // As the tests use them, Check1(0) is the settings item and Check1(1) the user files item;
    // Option1(0) is full removal and Option1(1) is custom removal.
    QCheckBox *item(int index) { return window.findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(index)); }
    void choose(int option) { window.findChild<QRadioButton *>(QStringLiteral("Option1(%1)").arg(option))->click(); }
    void press(const char *name) { window.findChild<QPushButton *>(QLatin1String(name))->click(); }
    // Lists which of the fixture's files still exist, in the fixture's order, so the result
    // compares directly with kAllFiles or kNotTrbs.
    QStringList files() const
    {
        QStringList names;
        for (const char *name : {"evening.cro", "tmr1.trb", "file0.grp", "TimerLog.log", "trb.tbz", "notes.txt",
                                 "sub/kept.cro"}) {
            if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(name)))
                names << QLatin1String(name);
        }
        return names;
    }
    QString setting(const char *section, const char *key) const
    {
        // "gone" marks a key that is absent.
        return settings.read(QLatin1String(section), QLatin1String(key), QStringLiteral("gone"));
    }

    DesktopSandbox sandbox;
    QString folder = sandbox.filePath(QStringLiteral("home"));
    IniSettingsStore settings{sandbox.configHome() + QStringLiteral("/Torbrisk/Torbrisk.ini")};
    FileAssociation association{settings, sandbox.makeProgram(QStringLiteral("bin"))};
    bool hasAssociation = false;
    RecordingMessages messages;
    RecordingWaiter waiter;
    QStringList log;
    // Declared last, so every member it is built from already exists.
    UninstallWindow window{{settings, association, messages, waiter, folder}};
};

const QStringList kAllFiles{"evening.cro", "tmr1.trb", "file0.grp", "TimerLog.log", "trb.tbz", "notes.txt",
                            "sub/kept.cro"};
const QStringList kNotTrbs{"TimerLog.log", "trb.tbz", "notes.txt", "sub/kept.cro"};

} // namespace

class TestUninstallWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithNothingChosen();
    void nothingCheckedDoesNothing();
    void userFilesOnly();
    void settingsOnly();
    void fullRemovalEndsTrbAfterThreeSeconds();
    void explanationIsShownWhole_data();
    void explanationIsShownWhole();
    void resets_data();
    void resets();
    void resettingPositionsBringsOpenWindowsBack_data();
    void resettingPositionsBringsOpenWindowsBack();
};

void TestUninstallWindow::opensWithNothingChosen()
{
    Fixture f;
    QVERIFY(!f.window.findChild<QPushButton *>(QStringLiteral("cmdUninstall"))->isEnabled());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!f.item(i)->isEnabled());
    f.choose(0);
    // Full removal checks and locks every item.
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.item(i)->isChecked() && !f.item(i)->isEnabled());
    f.choose(1);
    // Custom removal clears and unlocks every item.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!f.item(i)->isChecked() && f.item(i)->isEnabled());
}

void TestUninstallWindow::nothingCheckedDoesNothing()
{
    Fixture f;
    f.choose(1);
    // Custom removal with nothing checked: the window stays open, and nothing is shown or deleted.
    f.press("cmdUninstall");
    QVERIFY(f.window.isVisible());
    QVERIFY(f.messages.texts().isEmpty());
    QCOMPARE(f.files(), kAllFiles);
}

void TestUninstallWindow::userFilesOnly()
{
    Fixture f;
    f.choose(1);
    f.item(1)->setChecked(true);
    f.press("cmdUninstall");
    // Only the three top-level program files go; the subfolder's .cro and the other files stay.
    QCOMPARE(f.files(), kNotTrbs);
    QCOMPARE(f.setting("Settings", "MainLeft"), QStringLiteral("900"));
    // Removing user files alone leaves the settings and the association as they were.
    QCOMPARE(f.association.isInPlace(), f.hasAssociation);
    QCOMPARE(f.messages.texts(),
             QStringList{"Delete User Files (Macros, Timers, etc.), \n\n  -Successfully Completed!"});
    QVERIFY(!f.window.isVisible());
    // No signal fires, so the program keeps running.
    QVERIFY(f.log.isEmpty());
}

void TestUninstallWindow::settingsOnly()
{
    Fixture f;
    f.choose(1);
    f.item(0)->setChecked(true);
    f.press("cmdUninstall");
    // The fixture never writes Macro DoSet, so it must still be absent after the association is
    // removed, like every key that was written.
    for (const auto &[section, key] : {std::pair{"Settings", "MainLeft"}, std::pair{"Database16", "Path"},
                                       std::pair{"Sounds", "defSound"}, std::pair{"Macro", "DoSet"}})
        QCOMPARE(f.setting(section, key), QStringLiteral("gone"));
    QVERIFY(!f.association.isInPlace());
    // The desktop entry file is gone too, while every file remains and only the settings-deleted
    // signal fires.
    QVERIFY(!QFileInfo::exists(FileAssociation::desktopEntryPath()));
    QCOMPARE(f.files(), kAllFiles);
    QCOMPARE(f.log, QStringList{"settings deleted"});
}

void TestUninstallWindow::fullRemovalEndsTrbAfterThreeSeconds()
{
    Fixture f;
    f.choose(0);
    f.press("cmdUninstall");
    QCOMPARE(f.files(), kNotTrbs);
    QCOMPARE(f.setting("Settings", "MainLeft"), QStringLiteral("gone"));
    // Taking TRB off the desktop writes nothing into the settings just deleted.
    QCOMPARE(f.setting("Macro", "DoSet"), QStringLiteral("gone"));
    QVERIFY(!f.association.isInPlace());
    // The order matters: settings are deleted before the windows close, and the end comes after a
    // three-second wait.
    QCOMPARE(f.log, QStringList({"settings deleted", "close windows", "end after 3 s"}));
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts().first().endsWith(QStringLiteral("Thank you trying Torlund")));
    QVERIFY(!f.window.isVisible());
}

void TestUninstallWindow::explanationIsShownWhole_data()
{
    QTest::addColumn<int>("option");
    QTest::newRow("full removal") << 0;
    QTest::newRow("custom removal") << 1;
}

void TestUninstallWindow::explanationIsShownWhole()
{
    QFETCH(int, option);
    Fixture f;
    f.choose(option);
    // Lets the layout settle after the option change before the label's size is checked.
    QCoreApplication::processEvents();
    auto *label = f.window.findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(!label->text().isEmpty());
    // heightForWidth gives the height that the wrapped text needs at the label's current width.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()), "every line of the explanation shows");
    QVERIFY(f.window.rect().contains(label->geometry()));
}

void TestUninstallWindow::resets_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("gone");
    // The database reset removes only the Database16 section, and only on Yes.
    QTest::newRow("database, yes") << "cmdResetDB" << QMessageBox::Yes
                                   << "Are you sure you want to Delete the Database location?"
                                   << QStringList{"Database16"};
    QTest::newRow("database, no") << "cmdResetDB" << QMessageBox::No
                                  << "Are you sure you want to Delete the Database location?" << QStringList{};
    // On Yes, the position reset removes the Settings section that holds window places.
    QTest::newRow("positions, yes") << "cmdResetPos" << QMessageBox::Yes
                                    << "Are you sure you want to Reset the window locations?"
                                    << QStringList{"Settings"};
}

void TestUninstallWindow::resets()
{
    QFETCH(QString, button);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, gone);
    Fixture f;
    f.messages.queueAnswer(answer);
    f.press(qPrintable(button));
    QCOMPARE(f.messages.texts(), QStringList{question});
    // Both reset questions carry the same title.
    QCOMPARE(f.messages.titles(), QStringList{"Delete Database Location?"});
    QCOMPARE(f.setting("Database16", "Path") == u"gone", gone.contains(QStringLiteral("Database16")));
    QCOMPARE(f.setting("Settings", "MainLeft") == u"gone", gone.contains(QStringLiteral("Settings")));
    // Neither reset touches the Sounds section or any file.
    QCOMPARE(f.setting("Sounds", "defSound"), QStringLiteral("none"));
    QCOMPARE(f.files(), kAllFiles);
}

void TestUninstallWindow::resettingPositionsBringsOpenWindowsBack_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes: the lost window comes back") << QMessageBox::Yes;
    QTest::newRow("no: nothing moves") << QMessageBox::No;
}

void TestUninstallWindow::resettingPositionsBringsOpenWindowsBack()
{
    QFETCH(QMessageBox::StandardButton, answer);
    Fixture f;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget lost;
    QWidget inView;
    for (QWidget *window : {&lost, &inView}) {
        window->resize(200, 150);
        window->show();
    }
    // The lost window sits far left of and below the available area, while inView sits 40 by 30
    // pixels inside it.
    lost.move(free.topLeft() + QPoint(-30000, 40000));
    inView.move(free.topLeft() + QPoint(40, 30));

    f.messages.queueAnswer(answer);
    f.press("cmdResetPos");
    QCOMPARE(inView.pos(), free.topLeft() + QPoint(40, 30));
    // Yes moves only the lost window, to the left edge with its bottom on the area's bottom. With
    // the area's bottom at 1039 and a height of 150, the top becomes 890.
    if (answer == QMessageBox::Yes)
        QCOMPARE(lost.pos(), QPoint(free.left(), free.bottom() + 1 - lost.height()));
    else
        QCOMPARE(lost.pos(), free.topLeft() + QPoint(-30000, 40000));
}

QTEST_MAIN(TestUninstallWindow)
#include "test_uninstallwindow.moc"
