/*
 * Drives the pause dialog through its widgets, found by object name, while a real event loop runs.
 * Each test builds a Fixture whose ask() schedules the steps, then calls askPause() and checks
 * what it returned, which messages were recorded and when the injected bell rang. The dialog turns
 * minutes and seconds into a four-character count of seconds, so 2 minutes and 30 seconds give
 * "0150". Only Continue answers the question, and dismiss() ends it with no value.
 */
#include "macros/gui/pausedialog.h"
#include "macros/pauseentry.h"
#include "recordingmessages.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using Box = PauseEntry::Box;
// Lets QTest data columns carry Box values, as the rows of leavingABoxThatHoldsNoNumber_data do.
Q_DECLARE_METATYPE(Box)

namespace {

// The hint label's text when the dialog first opens, checked by the "hint line" row.
const QString kDefaultHint =
    QStringLiteral("This is the time from the command you just created until the NEXT command!");

// The dialog with recorded message boxes and a bell that notes when it rang.
struct Fixture
{
    // The clock starts before the bell is installed, so each recorded beep is in milliseconds
    // since construction and can be compared with clock.elapsed() read inside the steps.
    Fixture()
    {
        clock.start();
        // Replaces the dialog's bell with one that records when it rang, so tests can count bells
        // and time the gap between them.
        dialog.setBeep([this] { beeps << clock.elapsed(); });
    }

    // Any value other than Box::Minutes selects the seconds box.
    QLineEdit *box(Box which) const
    {
        return dialog.findChild<QLineEdit *>(which == Box::Minutes ? QStringLiteral("txtMin")
                                                                    : QStringLiteral("txtSec"));
    }
    QLineEdit *minutes() const { return box(Box::Minutes); }
    QLineEdit *seconds() const { return box(Box::Seconds); }
    QPushButton *continueButton() const { return dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue")); }
    // Dereferences the lookup directly, so this relies on the dialog having a QLabel named Label2.
    QString hint() const { return dialog.findChild<QLabel *>(QStringLiteral("Label2"))->text(); }

    // Asks for a pause and runs the steps once the dialog is up and active.
    // Steps that stop at a failed check leave no dialog open behind them.
    std::optional<QString> ask(const std::function<void()> &steps)
    {
        // The zero-delay timer can only fire once askPause() below is waiting in its event loop,
        // so the steps act on a shown dialog; the dialog as context object drops the call if the
        // dialog is gone.
        QTimer::singleShot(0, &dialog, [this, steps] {
            // A dialog that never activates only gives a warning; the steps still run and their
            // own checks report the failure.
            if (!QTest::qWaitForWindowActive(&dialog))
                qWarning("the pause dialog did not become active");
            steps();
            // A failed QCOMPARE returns from the steps early; closing the dialog here lets
            // askPause() return so the test ends instead of waiting forever.
            if (dialog.isVisible())
                dialog.dismiss();
        });
        return dialog.askPause();
    }

    // Declared before the dialog, so messages is built before the dialog that is given it and
    // destroyed after it.
    RecordingMessages messages;
    PauseDialog dialog{messages};
    QElapsedTimer clock;
    QList<qint64> beeps;
};

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestPauseDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void enterMovesFromMinutesToSecondsToContinue();
    void typedEntries_data();
    void typedEntries();
    void zeroPauseIsRefusedInsideTheDialog_data();
    void zeroPauseIsRefusedInsideTheDialog();
    void leavingABoxThatHoldsNoNumber_data();
    void leavingABoxThatHoldsNoNumber();
    void twoBadBoxesDoNotFightForTheFocus();
    void leavingAnEmptyBoxWritesZero();
    void clickingABoxNamesItAndSelectsIt();
    void previousEntryIsOfferedAgain();
    void onlyContinueEndsTheQuestion();
    void dismissEndsTheQuestionUnanswered();
};

void TestPauseDialog::controlsAndCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("minutes box starts at 00") << "txtMin" << "00";
    QTest::newRow("seconds box starts at 01") << "txtSec" << "01";
    QTest::newRow("continue button") << "cmdContinue" << "Continue";
    QTest::newRow("description") << "lblDesc" << "Enter Pause Time ";
    QTest::newRow("column heads") << "lblMinSec" << "Min.  Sec.";
    QTest::newRow("hint line") << "Label2" << kDefaultHint;
}

// Each row checks one control's caption; the other checks repeat for every row. Seconds allow
// three characters, so "100" fits, while minutes allow two.
void TestPauseDialog::controlsAndCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral(" Pause Time"));
    QWidget *control = f.dialog.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->property("text").toString(), text);
    QCOMPARE(f.minutes()->maxLength(), 2);
    QCOMPARE(f.seconds()->maxLength(), 3);
    QVERIFY(f.continueButton()->isDefault());
    QCOMPARE(f.continueButton()->toolTip(), QStringLiteral("\"Enter\" key to continue"));
    // Without a close button, Continue is the only way out offered on the title bar.
    QVERIFY(!(f.dialog.windowFlags() & Qt::WindowCloseButtonHint));
}

// Focus entering a box selects its text, so typing replaces it.
void TestPauseDialog::enterMovesFromMinutesToSecondsToContinue()
{
    // Typing replaces the selected "00" and "01", and Return or Enter moves focus on; 2 minutes
    // and 30 seconds make 150 seconds, text "0150".
    Fixture f;
    QWidget *afterMinutes = nullptr;
    QWidget *afterSeconds = nullptr;
    const std::optional<QString> pause = f.ask([&] {
        QTRY_COMPARE(f.minutes()->selectedText(), QStringLiteral("00"));
        QTest::keyClicks(f.minutes(), QStringLiteral("2"));
        QTest::keyClick(f.minutes(), Qt::Key_Return);
        afterMinutes = QApplication::focusWidget();
        QTRY_COMPARE(f.seconds()->selectedText(), QStringLiteral("01"));
        QTest::keyClicks(f.seconds(), QStringLiteral("30"));
        QTest::keyClick(f.seconds(), Qt::Key_Enter);
        afterSeconds = QApplication::focusWidget();
        // Enter in the seconds box only moves focus to Continue; it must not answer the question
        // yet.
        QVERIFY(f.dialog.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(afterMinutes, f.seconds());
    QCOMPARE(afterSeconds, f.continueButton());
    QCOMPARE(pause, QStringLiteral("0150"));
    QVERIFY(!f.dialog.isVisible());
}

void TestPauseDialog::typedEntries_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("pause");

    // 99 * 60 + 99 = 6039; a three-digit seconds entry gives 6040, which the dialog passes on;
    // ".1" is padded on the left to "00.1".
    QTest::newRow("99:99 is 6039") << "99" << "99" << "6039";
    QTest::newRow("99:100 is 6040, for the recorder to refuse") << "99" << "100" << "6040";
    QTest::newRow("0:.1 passes the dialog") << "0" << ".1" << "00.1";
    QTest::newRow("0:.2 is 00.2") << "0" << ".2" << "00.2";
    // 1 * 60 + 0 = 60, padded to "0060".
    QTest::newRow("empty seconds count as 0") << "1" << "" << "0060";
}

void TestPauseDialog::typedEntries()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, pause);

    Fixture f;
    const std::optional<QString> result = f.ask([&] {
        // Clearing first makes the typed keys the whole text instead of being inserted next to the
        // starting value.
        f.minutes()->clear();
        QTest::keyClicks(f.minutes(), minutes);
        f.seconds()->clear();
        QTest::keyClicks(f.seconds(), seconds);
        // pauseText() already reflects the typed boxes before Continue is clicked.
        QCOMPARE(f.dialog.pauseText(), pause);
        f.continueButton()->click();
    });
    QCOMPARE(result, pause);
    // Valid entries raise no message and ring no bell.
    QVERIFY(f.messages.texts().isEmpty());
    QVERIFY(f.beeps.isEmpty());
}

void TestPauseDialog::zeroPauseIsRefusedInsideTheDialog_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");

    QTest::newRow("00:00") << "00" << "00";
    QTest::newRow("0:0") << "0" << "0";
    QTest::newRow("0:00") << "0" << "00";
    QTest::newRow("both empty") << "" << "";
}

// Continue on a zero pause shows tooShortMessage, keeps the dialog open, writes "0" into an empty
// minutes box and focuses seconds; entering 1 then gives "0001".
void TestPauseDialog::zeroPauseIsRefusedInsideTheDialog()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);

    Fixture f;
    bool stayedOpen = false;
    const std::optional<QString> result = f.ask([&] {
        f.minutes()->setText(minutes);
        f.seconds()->setText(seconds);
        f.continueButton()->click();
        stayedOpen = f.dialog.isVisible();
        // Only an empty minutes box is rewritten; "00" and "0" stay as typed.
        QCOMPARE(f.minutes()->text(), minutes.isEmpty() ? QStringLiteral("0") : minutes);
        QCOMPARE(f.dialog.pauseText(), QStringLiteral("0000"));
        QTRY_COMPARE(QApplication::focusWidget(), f.seconds());
        f.seconds()->setText(QStringLiteral("1"));
        f.continueButton()->click();
    });
    QVERIFY(stayedOpen);
    // Exactly one message, from the first click only.
    QCOMPARE(f.messages.texts(), QStringList{PauseEntry::tooShortMessage()});
    QCOMPARE(result, QStringLiteral("0001"));
}

void TestPauseDialog::leavingABoxThatHoldsNoNumber_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("letters in minutes") << Box::Minutes << "ab";
    QTest::newRow("letters in seconds") << Box::Seconds << "x";
    // A minus sign makes the text count as not a number.
    QTest::newRow("negative minutes") << Box::Minutes << "-1";
}

// The hint shows, the bell rings, and a second later it rings again, while
// the dialog keeps handling events; the focus goes back to the box.
void TestPauseDialog::leavingABoxThatHoldsNoNumber()
{
    QFETCH(Box, box);
    QFETCH(QString, text);

    Fixture f;
    // Stays -1 unless the 200 ms timer fires, showing events ran between the two bells.
    qint64 eventBetweenBells = -1;
    QString hint;
    const std::optional<QString> result = f.ask([&] {
        QLineEdit *edit = f.box(box);
        edit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->setText(text);
        const qint64 left = f.clock.elapsed();
        QTimer::singleShot(200, &f.dialog, [&] { eventBetweenBells = f.clock.elapsed(); });
        QTest::keyClick(edit, Qt::Key_Tab);
        hint = f.hint();
        // The first bell rings during handling of the Tab key, within 500 ms of leaving the box.
        QCOMPARE(f.beeps.size(), 1);
        QVERIFY(f.beeps.at(0) - left < 500);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // The second bell is due about a second after the first, so wait up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.beeps.size(), 2, 5000);
        // A valid number lets Continue end the question.
        edit->setText(QStringLiteral("1"));
        f.continueButton()->click();
    });
    QCOMPARE(hint, PauseEntry::notANumberHint(box));
    QCOMPARE(f.beeps.size(), 2);
    QVERIFY2(f.beeps.at(1) - f.beeps.at(0) >= 950, "the second bell comes a second after the first");
    QVERIFY2(eventBetweenBells > 0 && eventBetweenBells < f.beeps.at(1), "events run between the bells");
    QVERIFY(result.has_value());
}

// With both boxes bad, leaving minutes returns focus to minutes and never triggers the seconds
// check: after 1.5 s the hint still names minutes and only the two bells for minutes rang.
void TestPauseDialog::twoBadBoxesDoNotFightForTheFocus()
{
    Fixture f;
    QWidget *focusAfterwards = nullptr;
    f.ask([&] {
        f.minutes()->setText(QStringLiteral("m"));
        f.seconds()->setText(QStringLiteral("s"));
        f.minutes()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), f.minutes());
        QTest::keyClick(f.minutes(), Qt::Key_Tab);
        QTest::qWait(1500);
        focusAfterwards = QApplication::focusWidget();
        f.minutes()->setText(QStringLiteral("0"));
        f.seconds()->setText(QStringLiteral("5"));
        f.continueButton()->click();
    });
    QCOMPARE(focusAfterwards, f.minutes());
    QCOMPARE(f.hint(), PauseEntry::notANumberHint(Box::Minutes));
    QCOMPARE(f.beeps.size(), 2);
}

// An emptied minutes box becomes "0" on leaving it, with no bell.
void TestPauseDialog::leavingAnEmptyBoxWritesZero()
{
    Fixture f;
    QString minutesAfterLeaving;
    f.ask([&] {
        f.minutes()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), f.minutes());
        f.minutes()->clear();
        QTest::keyClick(f.minutes(), Qt::Key_Tab);
        minutesAfterLeaving = f.minutes()->text();
        f.continueButton()->click();
    });
    QCOMPARE(minutesAfterLeaving, QStringLiteral("0"));
    QVERIFY(f.beeps.isEmpty());
}

// A mouse click on a box shows that box's click hint and selects its whole text, here "45".
void TestPauseDialog::clickingABoxNamesItAndSelectsIt()
{
    Fixture f;
    QString hint;
    QString selected;
    f.ask([&] {
        f.seconds()->setText(QStringLiteral("45"));
        QTest::mouseClick(f.seconds(), Qt::LeftButton, {}, QPoint(2, 2));
        hint = f.hint();
        QTRY_COMPARE(f.seconds()->selectedText(), QStringLiteral("45"));
        selected = f.seconds()->selectedText();
        f.continueButton()->click();
    });
    QCOMPARE(hint, PauseEntry::clickHint(Box::Seconds));
    QCOMPARE(selected, QStringLiteral("45"));
}

// The next question offers the boxes as last typed, "2" and "5" without padding; 2 * 60 + 5 = 125,
// text "0125".
void TestPauseDialog::previousEntryIsOfferedAgain()
{
    Fixture f;
    const std::optional<QString> first = f.ask([&] {
        f.minutes()->setText(QStringLiteral("2"));
        f.seconds()->setText(QStringLiteral("5"));
        f.continueButton()->click();
    });
    QCOMPARE(first, QStringLiteral("0125"));
    QString minutesOffered;
    QString secondsOffered;
    const std::optional<QString> second = f.ask([&] {
        minutesOffered = f.minutes()->text();
        secondsOffered = f.seconds()->text();
        f.continueButton()->click();
    });
    QCOMPARE(minutesOffered, QStringLiteral("2"));
    QCOMPARE(secondsOffered, QStringLiteral("5"));
    QCOMPARE(second, QStringLiteral("0125"));
}

// Neither Escape nor close() hides the dialog; Continue on the starting 00:01 gives "0001".
void TestPauseDialog::onlyContinueEndsTheQuestion()
{
    Fixture f;
    bool openAfterEscape = false;
    bool openAfterClose = false;
    const std::optional<QString> result = f.ask([&] {
        QTest::keyClick(&f.dialog, Qt::Key_Escape);
        openAfterEscape = f.dialog.isVisible();
        f.dialog.close();
        openAfterClose = f.dialog.isVisible();
        f.continueButton()->click();
    });
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
    QCOMPARE(result, QStringLiteral("0001"));
}

// Recording stopped: the dialog closes and the question ends unanswered,
// not with the previous answer.
void TestPauseDialog::dismissEndsTheQuestionUnanswered()
{
    Fixture f;
    // Answers once first, so a previous answer exists that dismiss() must not return.
    QCOMPARE(f.ask([&] { f.continueButton()->click(); }), QStringLiteral("0001"));
    const std::optional<QString> result = f.ask([&] { f.dialog.dismiss(); });
    QVERIFY(!result.has_value());
    QVERIFY(!f.dialog.isVisible());
}

// QTEST_MAIN creates the QApplication these widgets need and runs the test slots.
QTEST_MAIN(TestPauseDialog)
#include "test_pausedialog.moc"
