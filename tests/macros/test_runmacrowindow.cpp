/*
 * Drives RunMacroWindow, the list of macro files in the program folder, with real mouse and key
 * events and watches its signals. Each test builds a Fixture, which creates the folder with two
 * .cro files and one text file, shows the window and selects the second row. The tests then check
 * which of playRequested and focusMainWindow fire and whether the window is visible when they do.
 */
#include "macros/gui/runmacrowindow.h"
#include "platform/gui/tooltips.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Fixture
{
    Fixture()
    {
        QDir().mkpath(env.programFolder());
        for (const char *name : {"evening.cro", "morning.cro", "notes.txt"}) {
            QFile file(env.programFolder() + QLatin1Char('/') + QLatin1String(name));
            // Opening for writing creates the empty file, which closes when the QFile leaves scope
            // at the end of each pass.
            file.open(QIODevice::WriteOnly);
        }
        window = std::make_unique<RunMacroWindow>(env.programFolder());
        window->show();
        list = window->fileList();
        // Row 1 is morning.cro; notes.txt is not listed, so only the two macros are rows.
        list->setCurrentRow(1);
    }
    // Mouse events go to the viewport, so the point is in viewport coordinates: the centre of the
    // selected row.
    QPoint selectedCentre() const { return list->visualItemRect(list->currentItem()).center(); }

    TestEnvironment env;
    std::unique_ptr<RunMacroWindow> window;
    QListWidget *list = nullptr;
};

} // namespace

class TestRunMacroWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheMacrosOfTheProgramFolder();
    void doubleClickPlaysAfterHiding();
    void enterPlaysThenHides();
    void rightClickHidesWithoutPlaying();
    void tooltip();
};

void TestRunMacroWindow::listsTheMacrosOfTheProgramFolder()
{
    Fixture f;
    QCOMPARE(f.window->objectName(), QStringLiteral("frmRunMcr"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral(" Run"));
    QCOMPARE(f.list->count(), 2);
    // A file added after the window opened shows up only on refresh, and the selection still names
    // morning.cro afterwards.
    QFile(f.env.programFolder() + QStringLiteral("/later.cro")).open(QIODevice::WriteOnly);
    f.window->refresh();
    QCOMPARE(f.list->count(), 3);
    QCOMPARE(f.list->currentItem()->text(), QStringLiteral("morning.cro"));
}

void TestRunMacroWindow::doubleClickPlaysAfterHiding()
{
    Fixture f;
    QSignalSpy play(f.window.get(), &RunMacroWindow::playRequested);
    QSignalSpy focus(f.window.get(), &RunMacroWindow::focusMainWindow);
    bool hiddenWhenPlaying = false;
    connect(f.window.get(), &RunMacroWindow::playRequested, this,
            [&] { hiddenWhenPlaying = !f.window->isVisible(); });
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, f.selectedCentre());
    // The click comes before the double-click, and together they must still give exactly one play.
    QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.selectedCentre());
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.at(0).at(0).toString(), f.env.programFolder() + QStringLiteral("/morning.cro"));
    QVERIFY(hiddenWhenPlaying);
    QCOMPARE(focus.count(), 1);
}

void TestRunMacroWindow::enterPlaysThenHides()
{
    Fixture f;
    QSignalSpy play(f.window.get(), &RunMacroWindow::playRequested);
    bool visibleWhenPlaying = false;
    connect(f.window.get(), &RunMacroWindow::playRequested, this, [&] { visibleWhenPlaying = f.window->isVisible(); });
    QTest::keyClick(f.list, Qt::Key_Return);
    QCOMPARE(play.count(), 1);
    QVERIFY(visibleWhenPlaying);
    QVERIFY(!f.window->isVisible());
}

void TestRunMacroWindow::rightClickHidesWithoutPlaying()
{
    Fixture f;
    QSignalSpy play(f.window.get(), &RunMacroWindow::playRequested);
    QSignalSpy focus(f.window.get(), &RunMacroWindow::focusMainWindow);
    // Where a user's click lands: on the viewport, not the list's frame.
    QTest::mousePress(f.list->viewport(), Qt::RightButton, {}, f.selectedCentre());
    QVERIFY(!f.window->isVisible());
    QCOMPARE(play.count(), 0);
    QCOMPARE(focus.count(), 1);
}

void TestRunMacroWindow::tooltip()
{
    Fixture f;
    QCOMPARE(f.list->toolTip(), QStringLiteral("Double Click macro to run, right click to close"));
    // Switching tooltips off clears the list's tip.
    Tooltips::apply(f.window.get(), false);
    QVERIFY(f.list->toolTip().isEmpty());
}

QTEST_MAIN(TestRunMacroWindow)
#include "test_runmacrowindow.moc"
