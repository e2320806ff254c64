/*
 * Tests DelayDialog the way a user would, through its named boxes and buttons. Fixture::ask
 * schedules the user's actions on a zero-delay timer and then calls the dialog's ask, so the
 * actions run inside its event loop once the dialog is up. The value ask returns is the delay the
 * dialog hands back, which is empty when cancelled. Sounds and messages are recorded, and a
 * counter tracks how often the dialog asks for the main window to be focused.
 */
#include "groups/gui/delaydialog.h"
#include "memorysettingsstore.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct Fixture
{
    QLineEdit *box(const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) { return dialog.findChild<QPushButton *>(QLatin1String(name)); }
    // Asks, letting the user act once the dialog is up.
    QString ask(const std::function<void()> &user)
    {
        // The timer fires only once dialog.ask is running its event loop, which is what lets
        // user() act on a dialog that is already shown.
        QTimer::singleShot(0, &dialog, [this, user] {
            // Focus changes reach the boxes only in the active window.
            QApplication::setActiveWindow(&dialog);
            user();
        });
        return dialog.ask();
    }
    // Types into a box as a user would, then leaves it for the other one.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = box(name);
        // Focusing the box and selecting all makes the keys replace its content. The box is left
        // only when a later type or setFocus moves focus elsewhere.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    EventSounds sounds{TrbSounds, settings, player, env.programFolder()};
    RecordingMessages messages;
    int focusedMain = 0;
    DelayDialog dialog{sounds, messages};
    // Held as a member so the connection lasts as long as the fixture, whose this the lambda
    // captures.
    const QMetaObject::Connection focusing =
        QObject::connect(&dialog, &DelayDialog::focusMainWindowRequested, [this] { ++focusedMain; });
};

} // namespace

class TestDelayDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void continueHandsBackTheDelay_data();
    void continueHandsBackTheDelay();
    void invalidEntriesAreRefused();
    void cancelAndEscapeHandBackNothing();
    void previousEntryIsOfferedAgain();
};

void TestDelayDialog::continueHandsBackTheDelay_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("delay");
    QTest::newRow("1 min, 30 s, Continue") << "1" << "30" << false << "90";
    // Whole seconds round half to even: 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("2.5 s") << "" << "2.5" << false << "2";
    QTest::newRow("3.5 s") << "" << "3.5" << false << "4";
    // The minutes count even when Enter is pressed before leaving their box.
    QTest::newRow("Enter in the minutes box") << "2" << "" << true << "120";
}

void TestDelayDialog::continueHandsBackTheDelay()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(bool, pressEnter);
    QFETCH(QString, delay);
    Fixture f;
    const QString result = f.ask([&] {
        // Seconds are typed first, then minutes, so the seconds box has already been left while
        // the minutes box still has focus when Continue or Enter comes.
        f.type("txtSec", seconds);
        f.type("txtMin", minutes);
        if (pressEnter)
            QTest::keyClick(f.box("txtMin"), Qt::Key_Return);
        else
            f.button("cmdContinue")->click();
    });
    QCOMPARE(result, delay);
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(f.messages.texts().isEmpty());
}

void TestDelayDialog::invalidEntriesAreRefused()
{
    Fixture f;
    const QString result = f.ask([&] {
        f.type("txtSec", QStringLiteral("x"));
        QCOMPARE(f.messages.texts(), QStringList{"You must enter a valid number"});
        QCOMPARE(f.box("txtSec")->text(), QString());
        f.type("txtMin", QStringLiteral("ab"));
        f.box("txtSec")->setFocus();
        // The refusal of the minutes is awaited with QTRY_COMPARE after focus moves back to the
        // seconds box, since it need not arrive at once.
        QTRY_COMPARE(f.messages.texts().size(), 2);
        QCOMPARE(f.box("txtMin")->text(), QString());
        f.type("txtSec", QStringLiteral("5"));
        f.button("cmdContinue")->click();
    });
    // Only the valid seconds count; the cleared minutes add nothing.
    QCOMPARE(result, QStringLiteral("5"));
}

void TestDelayDialog::cancelAndEscapeHandBackNothing()
{
    Fixture f;
    QCOMPARE(f.ask([&] {
        f.type("txtSec", QStringLiteral("9"));
        // Command1 cancels even with a value typed in.
        f.button("Command1")->click();
    }),
             QString());
    QCOMPARE(f.ask([&] { QTest::keyClick(&f.dialog, Qt::Key_Escape); }), QString());
    // Cancel and Escape each ask once for the main window to take focus.
    QCOMPARE(f.focusedMain, 2);
}

void TestDelayDialog::previousEntryIsOfferedAgain()
{
    Fixture f;
    f.ask([&] {
        f.type("txtMin", QStringLiteral("1"));
        f.button("cmdContinue")->click();
    });
    // Continue without typing returns 60 again, because the boxes keep the previous entry.
    QCOMPARE(f.ask([&] { f.button("cmdContinue")->click(); }), QStringLiteral("60"));
    QCOMPARE(f.box("txtMin")->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestDelayDialog)
#include "test_delaydialog.moc"
