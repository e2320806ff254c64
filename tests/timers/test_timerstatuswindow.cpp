/*
 * Tests the timer session log window with Qt Test. Each test builds a Rig, which provides a fresh
 * program folder holding two empty sound files, in-memory settings, recorded sounds and messages,
 * a fixed clock and an optional printer factory, and then makes the window over a shared TimerLog.
 * Tests drive the window through its controls by object name, through its calls open, unload,
 * setStatusView and saveAs, and through changes to the log. They then check the stored settings,
 * the files in the folder, the sounds played and the messages posted.
 */
#include "fixturefiles.h"
#include "memorysettingsstore.h"
#include "namedchild.h"
#include "platform/gui/textprinting.h"
#include "platform/gui/twips.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "settableclock.h"
#include "sounds/eventsounds.h"
#include "testenvironment.h"
#include "timers/gui/linklabel.h"
#include "timers/gui/timerlogprinter.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/timerlog.h"
#include "timers/timertable.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The moment the clock reports. kStamp is that moment as the window writes it at the head of each
// saved record: quoted, in the en_US short format set by initTestCase, and ended by CRLF.
const QDateTime kWhen(QDate(2024, 12, 13), QTime(19, 5, 9));
const QByteArray kStamp("\"12/13/24 7:05:09 PM\"\r\n");
// Log text with CRLF line ends, as the log stores it; appended in this order the two entries form
// one timer run.
const QString kStartEntry = QStringLiteral("\r\nTimer 1 : (lamp.cro)\r\n\t: T1 Started at 7:05:00 PM\r\n");
const QString kEndEntry = QStringLiteral("\r\n\t: T1 Ended at 7:05:09 PM\r\n");

// Gives the bytes of a file, or a marker when it cannot be opened, so a missing file or a folder
// never compares equal to empty expected bytes.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Turns CRLF into LF, which is how the text edits give back their plain text; the copy keeps the
// caller's string unchanged, since replace works in place.
QString shown(const QString &logText)
{
    return QString(logText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Answers the name question with the answer, the empty text of Cancel for
// none, and counts the questions.
class RigMessages final : public RecordingMessages
{
public:
    // Holds references to the Rig's answer and counter, so a test that changes rig.answer after
    // construction, as saveAs does, changes what the next question returns; both referents are Rig
    // members and live as long as this object.
    RigMessages(const std::optional<QString> &answer, int &asked)
        : m_answer(answer)
        , m_asked(asked)
    {
    }
    // Each call counts one question; a disengaged answer yields a null QString, the same text
    // Cancel gives.
    QString askText(QWidget *, const QString &, const QString &, const QString & = QString()) override
    {
        ++m_asked;
        return m_answer.value_or(QString());
    }

private:
    const std::optional<QString> &m_answer;
    int &m_asked;
};

// frmTimerStatus over a fresh program folder holding the default sounds,
// with the name question, the printer, the clock and every message answered
// or recorded. The window is made by open() so that a test can set the
// stored settings first.
struct Rig
{
    // Creates the folder with empty click.wav and expand.wav, since the event sounds are played by
    // path inside the program folder and clicks() and resizes() count plays of exactly those
    // paths.
    Rig()
    {
        QDir().mkpath(folder());
        for (const char *sound : {"click.wav", "expand.wav"})
            writeFile(inFolder(QString::fromLatin1(sound)), QByteArray());
    }

    TimerStatusWindow &make()
    {
        // Calling make again replaces the window. The closed connection uses the window as
        // context, so the lambda goes away with it, and focusCalls counts each emission.
        window = std::make_unique<TimerStatusWindow>(log, services);
        QObject::connect(window.get(), &TimerStatusWindow::closed, window.get(), [this] { ++focusCalls; });
        return *window;
    }

    QString folder() const { return env.programFolder(); }
    QString inFolder(const QString &name) const { return folder() + QLatin1Char('/') + name; }
    // What the window wrote: logs, hidden ones included, and printouts.
    QStringList files() const
    {
        // Lists only names, not paths, and includes hidden files; saveAs compares this list in the
        // order Timer.log, TimerLog.log.
        return QDir(folder()).entryList({QStringLiteral("*.log"), QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
    }

    // Looks a control up by object name and type; callers dereference the result at once, so a
    // wrong name or type fails the test by crashing rather than by a comparison.
    template<typename Control = QWidget>
    Control *find(const QString &name) const
    {
        return namedChild<Control>(window.get(), name);
    }
    QPlainTextEdit *text() const { return find<QPlainTextEdit>(QStringLiteral("Text1")); }
    // Status panes are named Text2(0), Text2(1) and so on, one per pane index.
    QPlainTextEdit *pane(int i) const { return find<QPlainTextEdit>(QStringLiteral("Text2(%1)").arg(i)); }
    QString caption(const QString &name) const { return find<QLabel>(name)->text(); }
    // Uses isVisibleTo the window rather than isVisible, so it tells whether the control would
    // show with the window, even while the window itself is hidden.
    bool available(const QString &name) const { return find(name)->isVisibleTo(window.get()); }
    void click(const QString &name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Counts how often the click sound path was played; resizes does the same for expand.wav.
    int clicks() const { return int(player.played().count(inFolder(QStringLiteral("click.wav")))); }
    int resizes() const { return int(player.played().count(inFolder(QStringLiteral("expand.wav")))); }
    QString setting(const SettingKey &key) const { return key.read(settings); }

    TestEnvironment env;
    MemorySettingsStore settings;
    RecordingSoundPlayer player;
    // Members are initialised in declaration order, so env, settings and player exist before
    // sounds, and answer and asked exist before messages. window is declared last, so it is
    // destroyed first, before the log and services it was built over.
    EventSounds sounds{TrbSounds, settings, player, env.programFolder()};
    // The default answer to the name question, which saveAs turns into Timer.log.
    std::optional<QString> answer = QStringLiteral("Timer");
    int asked = 0;
    RigMessages messages{answer, asked};
    TimerLog log;
    // A fixed clock makes the record stamps and the fallback printout name,
    // TimerLog-20241213-190509.pdf, the same on every run.
    SettableClock clock{kWhen};
    std::function<std::unique_ptr<QPrinter>()> printer;
    // The printer factory returns nullptr while no printer function is set; the print test shows
    // the window then falls back to a PDF in the program folder.
    TimerStatusServices services{sounds, settings, messages, env.programFolder(), clock,
                                 [this] { return printer ? printer() : nullptr; }};
    int focusCalls = 0;
    std::unique_ptr<TimerStatusWindow> window;
};

} // namespace

class TestTimerStatusWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void looksAsItShould();
    void viewAtLoad_data();
    void viewAtLoad();
    void viewSwitchStoresLogStatusOnEachChange();
    void linksTurnColourUnderTheMouse_data();
    void linksTurnColourUnderTheMouse();
    void positionAndOptionAtLoadAndUnload_data();
    void positionAndOptionAtLoadAndUnload();
    void positionStoredOffScreenComesOnScreen();
    void autoSaveAppendsARecordPerUnload();
    void autoSaveOffWritesNothing_data();
    void autoSaveOffWritesNothing();
    void saveAs_data();
    void saveAs();
    void saveAsThatFailsSaysSo();
    void print_data();
    void print();
    void panesFollowTheLog_data();
    void panesFollowTheLog();
    void refreshShowsTheTable();
    void appendingAddsAtTheEndWithoutResetting();
    void appendingInTheLogViewBringsTheEndIntoView();
    void clearSelectAllCloseAndMinimize();
};

void TestTimerStatusWindow::initTestCase()
{
    // The en_US locale makes dates and times format as 12/13/24 7:05:09 PM, which kStamp and the
    // pane texts expect.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTimerStatusWindow::looksAsItShould()
{
    Rig rig;
    TimerStatusWindow &window = rig.make();
    QCOMPARE(window.objectName(), QStringLiteral("frmTimerStatus"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Timer Event Session Log"));
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // A twip is 1/1440 inch, so at 96 dpi the least size is 4260 × 96 / 1440 = 284 by 6645 × 96 /
    // 1440 = 443 pixels; min equal to max makes the size fixed.
    const QSize twips(Twips::toPixels(4260, window.logicalDpiX()), Twips::toPixels(6645, window.logicalDpiY()));
    QVERIFY(window.width() >= twips.width() && window.height() >= twips.height());
    QVERIFY(!window.isVisible());
    // Each link label starts red with its caption.
    const QList<std::pair<const char *, const char *>> links = {
        {"lblSave", "Save As"}, {"lblAppend", "Clear"}, {"Label1", "Select All"},
        {"lblPrint", "Print"},  {"Label3", "Close"},    {"Label2", "Minimize"}};
    for (const auto &[name, text] : links) {
        QCOMPARE(rig.caption(QLatin1String(name)), QLatin1String(text));
        QCOMPARE(rig.find<LinkLabel>(QLatin1String(name))->colour(), QColor(Qt::red));
    }
    QCOMPARE(rig.find<QCheckBox>(QStringLiteral("chkSaveLog"))->text(), QStringLiteral("Auto Save Log"));
    QCOMPARE(rig.find<QLabel>(QStringLiteral("lblLabel"))->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QVERIFY(rig.text()->isReadOnly());
    QCOMPARE(rig.text()->palette().color(QPalette::Text), QColor(Qt::green));
    QCOMPARE(rig.text()->palette().color(QPalette::Base), QColor(Qt::black));
    // The view flag is never on screen.
    QVERIFY(!rig.find(QStringLiteral("Check1"))->isVisibleTo(&window));
}

void TestTimerStatusWindow::viewAtLoad_data()
{
    // A null logStatus marks the row in which no key is written at all.
    QTest::addColumn<QString>("logStatus");
    QTest::addColumn<bool>("statusView");

    QTest::newRow("absent key gives the status view") << QString() << true;
    QTest::newRow("1 is the status view") << QStringLiteral("1") << true;
    QTest::newRow("0 is the log view") << QStringLiteral("0") << false;
}

void TestTimerStatusWindow::viewAtLoad()
{
    QFETCH(QString, logStatus);
    QFETCH(bool, statusView);
    Rig rig;
    // Writing only non-null values lets the first row start with an empty store.
    if (!logStatus.isNull())
        SettingKeys::LogStatus.write(rig.settings, logStatus);
    TimerStatusWindow &window = rig.make();
    window.open();

    QCOMPARE(window.isStatusView(), statusView);
    QCOMPARE(rig.caption(QStringLiteral("Label4")),
             statusView ? QStringLiteral("Show Log") : QStringLiteral("Show Status"));
    QCOMPARE(rig.caption(QStringLiteral("lblLabel")),
             statusView ? QStringLiteral("Timer Status") : QStringLiteral("Timer Log"));
    // The status view shows the panes and hides Text1, and the log view does the opposite; the
    // four action links show only in the log view, while Close, Minimize, the auto-save box and
    // the view switch show in both.
    QCOMPARE(rig.available(QStringLiteral("Text1")), !statusView);
    for (int i = 0; i < TimerLog::PaneCount; ++i)
        QCOMPARE(rig.available(QStringLiteral("Text2(%1)").arg(i)), statusView);
    for (const char *link : {"lblSave", "lblAppend", "Label1", "lblPrint"})
        QVERIFY2(rig.available(QLatin1String(link)) == !statusView, link);
    for (const char *control : {"Label3", "Label2", "chkSaveLog", "Label4"})
        QVERIFY2(rig.available(QLatin1String(control)), control);
    // Reading the flag is no change of view.
    QCOMPARE(rig.settings.contains(QStringLiteral("Settings"), QStringLiteral("LogStatus")), !logStatus.isNull());
}

void TestTimerStatusWindow::viewSwitchStoresLogStatusOnEachChange()
{
    // With no stored key the window opens in the status view. Each click on Label4 flips the view,
    // stores "0" or "1" and plays the click sound.
    Rig rig;
    TimerStatusWindow &window = rig.make();
    window.open();
    QVERIFY(window.isStatusView());

    rig.click(QStringLiteral("Label4"));
    QVERIFY(!window.isStatusView());
    QCOMPARE(rig.setting(SettingKeys::LogStatus), QStringLiteral("0"));
    QCOMPARE(rig.clicks(), 1);
    QCOMPARE(rig.caption(QStringLiteral("Label4")), QStringLiteral("Show Status"));

    rig.click(QStringLiteral("Label4"));
    QVERIFY(window.isStatusView());
    QCOMPARE(rig.setting(SettingKeys::LogStatus), QStringLiteral("1"));
    QCOMPARE(rig.clicks(), 2);

    // Every change of the flag applies the view, whoever makes it.
    rig.find<QCheckBox>(QStringLiteral("Check1"))->setChecked(false);
    // Setting the hidden Check1 directly takes the same path as the switch: the view and the
    // stored key both follow the box.
    QVERIFY(rig.available(QStringLiteral("Text1")));
    QCOMPARE(rig.setting(SettingKeys::LogStatus), QStringLiteral("0"));
}

void TestTimerStatusWindow::linksTurnColourUnderTheMouse_data()
{
    // Each row gives a link, its colour while hovered, its colour while pressed, and whether
    // hovering makes it bold.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("hover");
    QTest::addColumn<QColor>("pressed");
    QTest::addColumn<bool>("bold");

    const QColor green(Qt::green);
    const QColor yellow(Qt::yellow);
    QTest::newRow("Save As turns green") << QStringLiteral("lblSave") << green << green << false;
    QTest::newRow("Close turns green") << QStringLiteral("Label3") << green << green << false;
    QTest::newRow("Select All turns yellow while pressed") << QStringLiteral("Label1") << green << yellow << false;
    QTest::newRow("the view switch turns yellow and bold") << QStringLiteral("Label4") << yellow << yellow << true;
}

void TestTimerStatusWindow::linksTurnColourUnderTheMouse()
{
    QFETCH(QString, name);
    QFETCH(QColor, hover);
    QFETCH(QColor, pressed);
    QFETCH(bool, bold);
    Rig rig;
    rig.make();
    // The log view makes the action links visible, as they are when met in use.
    rig.window->setStatusView(false);
    auto *link = rig.find<LinkLabel>(name);

    // The enter event is sent directly because no real cursor moves; its position lies inside the
    // link.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(link, &enter);
    QCOMPARE(link->colour(), hover);
    QCOMPARE(link->font().bold(), bold);
    QTest::mousePress(link, Qt::LeftButton);
    QCOMPARE(link->colour(), pressed);
    // Let go outside the link, which clicks nothing.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    // Leaving returns any link to red and not bold, whatever colour the press gave it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QCOMPARE(link->colour(), QColor(Qt::red));
    QVERIFY(!link->font().bold());
}

void TestTimerStatusWindow::positionAndOptionAtLoadAndUnload_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("shown: the place is stored") << false;
    QTest::newRow("minimised: the stored place stays") << true;
}

void TestTimerStatusWindow::positionAndOptionAtLoadAndUnload()
{
    QFETCH(bool, minimised);
    Rig rig;
    // The stored place is in twips: at 96 dpi, 1500 and 3000 are 100 and 200 pixels.
    SettingKeys::TimerLogL.write(rig.settings, QStringLiteral("1500"));
    SettingKeys::TimerLogT.write(rig.settings, QStringLiteral("3000"));
    TimerStatusWindow &window = rig.make();
    const double dpi = window.logicalDpiX();
    QCOMPARE(window.pos(), QPoint(Twips::toPixels(1500, dpi), Twips::toPixels(3000, dpi)));
    // The auto-save box starts off because TimerLogS is absent.
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("chkSaveLog"))->isChecked());

    window.open();
    // 750 and 600 twips are 50 and 40 pixels at 96 dpi. On unload a shown window stores its place
    // back in twips, a minimised one leaves the stored place as it was, and the box is stored as
    // "1" either way.
    window.move(Twips::toPixels(750, dpi), Twips::toPixels(600, dpi));
    rig.find<QCheckBox>(QStringLiteral("chkSaveLog"))->click();
    QCOMPARE(rig.clicks(), 1);
    if (minimised)
        window.showMinimized();
    window.unload();

    QCOMPARE(rig.setting(SettingKeys::TimerLogL), minimised ? QStringLiteral("1500") : QStringLiteral("750"));
    QCOMPARE(rig.setting(SettingKeys::TimerLogT), minimised ? QStringLiteral("3000") : QStringLiteral("600"));
    QCOMPARE(rig.setting(SettingKeys::TimerLogS), QStringLiteral("1"));
    QVERIFY(!window.isVisible());
}

void TestTimerStatusWindow::positionStoredOffScreenComesOnScreen()
{
    Rig rig;
    // 150000 twips is 10000 pixels at 96 dpi, and -9000 is above the top of any screen. The window
    // is pulled back so that its right edge meets the right of the available area and its top
    // meets the area's top; right() is the last pixel, hence the +1.
    SettingKeys::TimerLogL.write(rig.settings, QStringLiteral("150000"));
    SettingKeys::TimerLogT.write(rig.settings, QStringLiteral("-9000"));
    TimerStatusWindow &window = rig.make();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(window.pos(), QPoint(free.right() + 1 - window.width(), free.top()));
}

void TestTimerStatusWindow::autoSaveAppendsARecordPerUnload()
{
    // With auto-save on, each unload appends one record to TimerLog.log after what earlier runs
    // left there. Unload does not clear the log, so the second record holds both entries.
    Rig rig;
    SettingKeys::TimerLogS.write(rig.settings, QStringLiteral("1"));
    const QString path = rig.inFolder(QStringLiteral("TimerLog.log"));
    const QByteArray earlierRun = "\"12/12/24 8:00:00 AM\"\r\n\"yesterday\"\r\n";
    QVERIFY(writeFile(path, earlierRun));
    TimerStatusWindow &window = rig.make();

    rig.log.append(kStartEntry);
    window.unload();
    QVERIFY(!window.isLoaded());
    rig.log.append(kEndEntry);
    // The window is loaded again by its next use, here the second unload.
    window.unload();

    // Each record is the stamp line followed by the whole log text in quotes, ended by CRLF.
    const QByteArray first = kStamp + '"' + kStartEntry.toUtf8() + "\"\r\n";
    const QByteArray second = kStamp + '"' + (kStartEntry + kEndEntry).toUtf8() + "\"\r\n";
    QCOMPARE(contents(path), earlierRun + first + second);
    QCOMPARE(rig.log.text(), kStartEntry + kEndEntry);
    // A successful auto-save posts no message.
    QVERIFY(rig.messages.texts().isEmpty());
}

void TestTimerStatusWindow::autoSaveOffWritesNothing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("absent key leaves it off") << QString();
    QTest::newRow("0 is off") << QStringLiteral("0");
}

void TestTimerStatusWindow::autoSaveOffWritesNothing()
{
    // With auto-save off, unload writes no log or PDF, and it stores TimerLogS as "0" even when
    // the key was absent.
    QFETCH(QString, stored);
    Rig rig;
    if (!stored.isNull())
        SettingKeys::TimerLogS.write(rig.settings, stored);
    TimerStatusWindow &window = rig.make();
    rig.log.append(kStartEntry);
    window.unload();
    QVERIFY(rig.files().isEmpty());
    QCOMPARE(rig.setting(SettingKeys::TimerLogS), QStringLiteral("0"));
}

void TestTimerStatusWindow::saveAs_data()
{
    // A disengaged answer is Cancel. A name holding either kind of path separator is refused with
    // one message, and the cancel and empty rows leave every file as it was.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("refused");

    QTest::newRow("the default answer writes Timer.log") << std::optional(QStringLiteral("Timer"))
                                                         << QStringLiteral("Timer.log") << false;
    QTest::newRow("cancel writes nothing") << std::optional<QString>() << QString() << false;
    QTest::newRow("an empty answer writes nothing") << std::optional(QString()) << QString() << false;
    QTest::newRow("a name with a slash is refused") << std::optional(QStringLiteral("../Timer")) << QString()
                                                    << true;
    QTest::newRow("a name with a backslash is refused") << std::optional(QStringLiteral("..\\Timer"))
                                                        << QString() << true;
}

void TestTimerStatusWindow::saveAs()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, written);
    QFETCH(bool, refused);
    Rig rig;
    // Set before the click; the messages object reads rig.answer through its reference.
    rig.answer = answer;
    // An older file of the name is replaced whole, the auto-save file is left alone.
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("Timer.log")), "an older log, longer than the new one\r\n"));
    QVERIFY(writeFile(rig.inFolder(QStringLiteral("TimerLog.log")), "auto\r\n"));
    rig.log.append(kStartEntry);
    rig.make();
    rig.window->setStatusView(false);

    rig.click(QStringLiteral("lblSave"));

    // Every row asks the name question exactly once.
    QCOMPARE(rig.asked, 1);
    const QByteArray record = kStamp + '"' + kStartEntry.toUtf8() + "\"\r\n";
    // The new record is shorter than the old file, so equality shows the file was truncated and
    // not overwritten in place; rows that write nothing leave the old text.
    QCOMPARE(contents(rig.inFolder(QStringLiteral("Timer.log"))),
             written.isEmpty() ? QByteArray("an older log, longer than the new one\r\n") : record);
    QCOMPARE(contents(rig.inFolder(QStringLiteral("TimerLog.log"))), QByteArray("auto\r\n"));
    QCOMPARE(rig.files(), (QStringList{QStringLiteral("Timer.log"), QStringLiteral("TimerLog.log")}));
    // The answer is taken as a name inside the program folder, not at the location env.filePath
    // gives.
    QVERIFY(!QFileInfo::exists(rig.env.filePath(QStringLiteral("Timer.log"))));
    // The click sound plays only when a file was written.
    QCOMPARE(rig.clicks(), written.isEmpty() ? 0 : 1);
    QCOMPARE(rig.messages.texts().size(), refused ? 1 : 0);
    if (refused)
        QVERIFY(rig.messages.texts().constFirst().contains(QStringLiteral("not a file name")));
}

void TestTimerStatusWindow::saveAsThatFailsSaysSo()
{
    // saveAs is called directly with the default answer, so its target is Timer.log, which is a
    // folder here. It returns false, posts one message, plays no click and leaves the folder in
    // place.
    Rig rig;
    // A folder in the way of the file cannot be replaced by it.
    QVERIFY(QDir().mkpath(rig.inFolder(QStringLiteral("Timer.log"))));
    rig.make();
    QVERIFY(!rig.window->saveAs());
    QCOMPARE(rig.messages.texts().size(), 1);
    QVERIFY(rig.messages.texts().constFirst().startsWith(QStringLiteral("The timer log was not saved to ")));
    QCOMPARE(rig.clicks(), 0);
    QVERIFY(QFileInfo(rig.inFolder(QStringLiteral("Timer.log"))).isDir());
}

void TestTimerStatusWindow::print_data()
{
    // The failing row points the printer into a subfolder that does not exist, so nothing can be
    // written there.
    QTest::addColumn<bool>("printerInstalled");
    QTest::addColumn<bool>("printerWorks");
    QTest::newRow("no printer: a PDF in the program folder") << false << true;
    QTest::newRow("the default printer gets it") << true << true;
    QTest::newRow("a printer that fails says so") << true << false;
}

void TestTimerStatusWindow::print()
{
    QFETCH(bool, printerInstalled);
    QFETCH(bool, printerWorks);
    Rig rig;
    // The stand-in for the default printer writes a PDF outside the program folder.
    const QString printed = rig.env.filePath(printerWorks ? QStringLiteral("printer.pdf")
                                                          : QStringLiteral("missing/printer.pdf"));
    // Without a printer the services factory returns nullptr.
    if (printerInstalled)
        rig.printer = [&] { return TextPrinting::pdfPrinter(printed); };
    for (int i = 0; i < 200; ++i)
        rig.log.append(kStartEntry + kEndEntry);
    rig.make();
    rig.window->setStatusView(false);

    rig.click(QStringLiteral("lblPrint"));

    QCOMPARE(rig.clicks(), 1);
    // The fallback name is built from the clock: 2024-12-13 19:05:09 gives 20241213-190509. The
    // click plays even when the printer fails.
    const QString fallback = rig.inFolder(QStringLiteral("TimerLog-20241213-190509.pdf"));
    const QString target = printerInstalled ? printed : fallback;
    QCOMPARE(QFileInfo::exists(fallback), !printerInstalled);
    // A written PDF begins with the %PDF header; a failed one leaves no readable file, and
    // contents then returns its marker.
    QCOMPARE(contents(target).startsWith("%PDF"), printerWorks);
    if (!printerInstalled) {
        // The fallback posts one message naming the PDF path, a failing printer posts one message,
        // and a working printer posts none.
        QCOMPARE(rig.messages.texts().size(), 1);
        QVERIFY(rig.messages.texts().constFirst().contains(fallback));
    } else {
        QCOMPARE(rig.messages.texts().size(), printerWorks ? 0 : 1);
    }
}

namespace {

// Exact RGB values, so a comparison fails on any near shade.
const QColor kGreen(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kCyan(0x00, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

} // namespace

void TestTimerStatusWindow::panesFollowTheLog_data()
{
    // Each pane state maps to one text colour, always on a black base.
    QTest::addColumn<TimerLog::PaneColour>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("set: green") << TimerLog::Set << kGreen;
    QTest::newRow("not set: yellow") << TimerLog::NotSet << kYellow;
    QTest::newRow("running: cyan") << TimerLog::Running << kCyan;
    QTest::newRow("ended: red") << TimerLog::Ended << kRed;
}

void TestTimerStatusWindow::panesFollowTheLog()
{
    QFETCH(TimerLog::PaneColour, state);
    QFETCH(QColor, colour);
    Rig rig;
    // What the log held before the window existed shows too.
    rig.log.setPane(0, QStringLiteral("Timer 1, Not Set!\r\n"), TimerLog::NotSet);
    rig.make();
    const QString running = QStringLiteral("Timer 3 : (lamp.cro)\r\n\t: T3 Started 7:05:00 PM ...running!");

    rig.log.setPane(2, running, state);

    // The pane shows the text with LF line ends and takes the colour of the state.
    QCOMPARE(rig.pane(2)->toPlainText(), shown(running));
    QCOMPARE(rig.pane(2)->palette().color(QPalette::Text), colour);
    QCOMPARE(rig.pane(2)->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(rig.pane(0)->toPlainText(), QStringLiteral("Timer 1, Not Set!\n"));
    QCOMPARE(rig.pane(0)->palette().color(QPalette::Text), kYellow);
    // A pane never set stays empty.
    QVERIFY(rig.pane(1)->toPlainText().isEmpty());
}

void TestTimerStatusWindow::refreshShowsTheTable()
{
    Rig rig;
    rig.make();
    // Timer index 0 is enabled with a macro and a start time, so pane 0 reads as set for every day
    // in green, and pane 6, the loop timer, reads as not set in yellow.
    TimerTable table(rig.folder());
    table.setMacroName(0, QStringLiteral("lamp.cro"));
    table.setStartTime(0, QStringLiteral("7:05:00 PM"));
    table.setEnabled(0, true);

    rig.log.refreshTimerStatus(table);

    QCOMPARE(rig.pane(0)->toPlainText(), QStringLiteral("Timer 1, Set For Everyday at 7:05:00 PM\n\t(lamp.cro)\n"));
    QCOMPARE(rig.pane(0)->palette().color(QPalette::Text), kGreen);
    QCOMPARE(rig.pane(6)->toPlainText(), QStringLiteral("Loop Timer, Not Set!\n"));
    QCOMPARE(rig.pane(6)->palette().color(QPalette::Text), kYellow);
}

void TestTimerStatusWindow::appendingAddsAtTheEndWithoutResetting()
{
    Rig rig;
    rig.log.append(kStartEntry);
    rig.make();
    QTextDocument *document = rig.text()->document();
    QCOMPARE(rig.text()->toPlainText(), shown(kStartEntry));
    // characterCount includes the final paragraph separator, so the old end of the text lies at
    // before - 1.
    const int before = document->characterCount();
    QSignalSpy changes(document, &QTextDocument::contentsChange);

    rig.log.append(kEndEntry);

    // One change at the old end that removes nothing: the text before it was
    // not set again.
    QCOMPARE(changes.count(), 1);
    // The contentsChange arguments are the position, the characters removed and the characters
    // added.
    QCOMPARE(changes.at(0).at(0).toInt(), before - 1);
    QCOMPARE(changes.at(0).at(1).toInt(), 0);
    QCOMPARE(rig.text()->toPlainText(), shown(kStartEntry + kEndEntry));

    // Clearing the log empties the log view as well.
    rig.log.clear();
    QVERIFY(rig.text()->toPlainText().isEmpty());
}

void TestTimerStatusWindow::appendingInTheLogViewBringsTheEndIntoView()
{
    Rig rig;
    rig.make();
    rig.window->setStatusView(false);
    rig.window->open();
    // The window must be exposed so the text edit lays out and its scroll bar gets a range.
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    for (int i = 0; i < 100; ++i)
        rig.log.append(kStartEntry + kEndEntry);

    // QTRY_VERIFY waits, because the scrolling to the end may happen after the appends return.
    QTRY_VERIFY(rig.text()->verticalScrollBar()->value() > 0);
    QVERIFY(rig.text()->textCursor().atEnd());
    QVERIFY(rig.text()->viewport()->rect().contains(rig.text()->cursorRect()));

    // In the status view nothing moves.
    rig.text()->moveCursor(QTextCursor::Start);
    rig.window->setStatusView(true);
    rig.log.append(kStartEntry);
    QCoreApplication::processEvents();
    QVERIFY(rig.text()->textCursor().atStart());
}

void TestTimerStatusWindow::clearSelectAllCloseAndMinimize()
{
    Rig rig;
    rig.log.append(kStartEntry);
    rig.make();
    rig.window->setStatusView(false);
    rig.window->open();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));

    rig.click(QStringLiteral("Label1"));
    // selectedText returns one separator character for each line break, so its length equals that
    // of the LF text.
    QCOMPARE(rig.text()->textCursor().selectedText().size(), shown(kStartEntry).size());
    QCOMPARE(rig.clicks(), 1);

    // The link named lblAppend clears both the log and the view, and plays a second click.
    rig.click(QStringLiteral("lblAppend"));
    QVERIFY(rig.log.text().isEmpty());
    QVERIFY(rig.text()->toPlainText().isEmpty());
    QCOMPARE(rig.clicks(), 2);

    // The recorded sounds are emptied first, so only the Minimize sound and the one Close click
    // are counted after this point.
    rig.player.clear();
    rig.click(QStringLiteral("Label2"));
    QVERIFY(rig.window->isMinimized());
    QCOMPARE(rig.resizes(), 1);
    // open brings a minimised window back to normal and shows it.
    rig.window->open();
    QVERIFY(!rig.window->isMinimized());
    QVERIFY(rig.window->isVisible());

    // Close hides the window, emits closed once and plays one click.
    rig.click(QStringLiteral("Label3"));
    QVERIFY(!rig.window->isVisible());
    QCOMPARE(rig.focusCalls, 1);
    QCOMPARE(rig.clicks(), 1);
}

QTEST_MAIN(TestTimerStatusWindow)
#include "test_timerstatuswindow.moc"
