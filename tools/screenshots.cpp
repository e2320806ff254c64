// Renders every window of TRB and Quillmark into PNG files for the README:
//
//     torlund_screenshots [output folder]      (default docs/screens)
//
// Both programs run in this process on a temporary program folder, settings
// folder and runtime folder filled with a few macros, groups, descriptions
// and timers, on the simulated FireCracker, with silent sounds and message
// boxes answered. Each window is opened the way the user opens it, where
// that needs no desktop, and saved with QWidget::grab(), so no window
// manager, screen or window position is involved. Exits 1 when a window
// could not be opened or saved, 3 when the run hangs.
#include "editor/gui/editorwindow.h"
#include "editor/gui/macroprinter.h"
#include "editor/gui/printpreviewwindow.h"
#include "groups/groupsender.h"
#include "groups/gui/grouprecorderwindow.h"
#include "groups/gui/quicksetupwindow.h"
#include "help/gui/helplauncher.h"
#include "help/gui/helpviewer.h"
#include "help/gui/uninstallwindow.h"
#include "macros/gui/macrorecorderwindow.h"
#include "macros/gui/runmacrowindow.h"
#include "macros/macrofile.h"
#include "macros/sendcommand.h"
#include "platform/gui/desktoplauncher.h"
#include "platform/gui/usermessages.h"
#include "platform/inisettingsstore.h"
#include "platform/programfolder.h"
#include "shell/databasedialog.h"
#include "shell/devicemonitorwindow.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/portsetupwindow.h"
#include "shell/splashwindow.h"
#include "sounds/eventsounds.h"
#include "sounds/gui/soundsetupwindow.h"
#include "sounds/soundplayer.h"
#include "store/quickbuttonsettings.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "timers/gui/starttimewidget.h"
#include "timers/gui/timerinfowindow.h"
#include "timers/gui/timerstatuswindow.h"
#include "timers/gui/timerswindow.h"
#include "timers/schedulertexts.h"
#include "timers/location.h"
#include "timers/timerclock.h"
#include "timers/timerfiles.h"
#include "timers/timerlog.h"
#include "timers/timertable.h"
#include "trbapplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The run never waits for a person; anything longer is a hang.
constexpr int kDeadlineMs = 120000;
constexpr int kModalWaitMs = 5000;
// Every clock in the pictures shows this time, so a new run changes only
// what changed in the windows.
const QTime kPinnedTime(19, 30, 0);

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Lets deferred work of the windows (layouts, queued calls, single-shot
// timers) run before a picture is taken.
void settle(int milliseconds = 80)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

class SilentPlayer final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

class NoDatabasePrompt final : public DatabasePrompt
{
public:
    QString askForDatabase() override { return {}; }
};

// Questions are answered Yes or OK, which is what every question the run
// provokes (closing a recorder with commands in it) expects. Messages are
// echoed: the run provokes none, so one tells of a fault.
class AnsweringMessages final : public UserMessages
{
public:
    void inform(QWidget *, const QString &text) override { err() << "message: " << text << Qt::endl; }
    QMessageBox::StandardButton ask(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton = QMessageBox::NoButton) override
    {
        for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::Ok}) {
            if (buttons.testFlag(answer))
                return answer;
        }
        return QMessageBox::NoButton;
    }
    QString askText(QWidget *, const QString &, const QString &, const QString & = QString()) override { return {}; }
    QString chooseFileToSave(QWidget *, const FileDialogLook &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFileToOpen(QWidget *, const FileDialogLook &, const QString &) override { return {}; }
};

// Points everything TRB and Quillmark keep at a temporary folder, so the
// run reads none of the user's files and no running TRB answers it.
struct Sandbox
{
    Sandbox()
    {
        for (const char *name : {"config", "data", "cache"})
            QDir(dir.path()).mkpath(QLatin1String(name));
        QDir(dir.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TRB_HOME", QFile::encodeName(programFolder()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("run"))));
    }
    QString programFolder() const { return dir.filePath(QStringLiteral("home")); }

    QTemporaryDir dir;
};

QString dataBits(const QString &command)
{
    QString error;
    const std::optional<QString> bits = SendCommand::dataBits(command.split(QLatin1Char(' ')), &error);
    if (!bits)
        qFatal("bad sample command %s: %s", qPrintable(command), qPrintable(error));
    return *bits;
}

bool writeMacro(const QString &path, const QList<std::pair<const char *, double>> &commands)
{
    QList<MacroLine> lines;
    for (const auto &[command, pause] : commands)
        lines.append({dataBits(QLatin1String(command)), MacroFile::pauseText(pause)});
    return MacroFile::write(path, lines);
}

// What a household would have set up after a few evenings with TRB.
bool fillProgramFolder(const QString &folder)
{
    if (!TrbFolder::seed(folder, QStringLiteral("sim")))
        return false;
    bool ok = writeMacro(folder + QStringLiteral("/Evening.cro"), {{"A 1 on", 2},
                                                                  {"A 2 on", 2},
                                                                  {"A dim", 1.5},
                                                                  {"A 6 on", 0.5},
                                                                  {"B 3 on", 60},
                                                                  {"B 3 off", 1}});
    ok = writeMacro(folder + QStringLiteral("/Good night.cro"), {{"A all-lights-off", 1},
                                                                {"A 8 on", 0.5},
                                                                {"B all-units-off", 5}})
         && ok;
    ok = writeMacro(folder + QStringLiteral("/Holiday.cro"), {{"A 3 on", 900},
                                                             {"A 3 off", 2},
                                                             {"A 5 on", 1800},
                                                             {"A 5 off", 1}})
         && ok;
    ok = writeMacro(folder + QStringLiteral("/Morning.cro"), {{"A 3 on", 1}, {"A 5 on", 300}, {"A 5 off", 1}}) && ok;
    ok = writeMacro(folder + QStringLiteral("/Cameras.cro"), {{"C 1 on", 20}, {"C 2 on", 20}, {"C 3 on", 20}}) && ok;

    const QList<QStringList> groups{{"A 1 on", "A 2 on", "A 3 on"}, {"A 6 on", "B 3 on"}, {"A 8 on"}};
    for (int index = 0; index < groups.size(); ++index) {
        QStringList entries;
        for (const QString &command : groups[index])
            entries << dataBits(command);
        ok = Groups::write(folder, index, entries) && ok;
    }

    TrbDatabase database(folder + QStringLiteral("/trb.tbz"));
    std::optional<SettingsRow> row = database.loadSettingsRow();
    if (!row)
        return false;
    row->housCode = QStringLiteral("0");
    row->grpName = {QStringLiteral("Living room"), QStringLiteral("Garden"), QStringLiteral("Night"),
                    QString(), QString(), QString()};
    // Set up but hidden, as the preferences start; the run shows it later.
    QuickButtonSettings::applied(QStringLiteral("&Night"), QStringLiteral("3"), QStringLiteral("10"),
                                 QStringLiteral("0"), false, QStringLiteral("2"))
        .storeIn(*row);
    ok = database.writeSettingsRow(*row) && ok;
    const QStringList descriptions{"Desk lamp", "Reading light", "Hall", "", "Fan", "Porch", "", "Aquarium"};
    for (int unit = 1; unit <= descriptions.size(); ++unit)
        ok = database.updateDescription(0, unit, descriptions[unit - 1]) && ok;

    TimerTable table(folder);
    const auto setTimer = [&table](int index, const QString &macro, const QString &time) {
        table.setMacroName(index, macro);
        table.setStartTime(index, time);
        table.setEnabled(index, true);
    };
    setTimer(0, QStringLiteral("Morning.cro"), QStringLiteral("6:45:00 AM"));
    table.setWeekdaysOnly(0, true);
    setTimer(1, QStringLiteral("Evening.cro"), QStringLiteral("7:30:00 PM"));
    table.setSunRule(1, {SunRule::Sunset, 15, 10});
    IniSettingsStore settings;
    QString error;
    ok = Location::write(settings, QStringLiteral("51.4769"), QStringLiteral("-0.0005"), &error) && ok;
    setTimer(2, QStringLiteral("Good night.cro"), QStringLiteral("11:15:00 PM"));
    table.setMacroName(3, QStringLiteral("Holiday.cro"));
    table.setStartTime(3, QStringLiteral("8:00:00 PM"));
    table.setMacroName(TimerTable::Loop, QStringLiteral("Cameras.cro"));
    return TimerFiles::save(table) && ok;
}

// A day of the timers as the scheduler logs it.
void fillTimerLog(TimerLog &log, const TimerTable &table)
{
    const auto at = [](int hour, int minute, int second) { return TimeText::clockText(QTime(hour, minute, second)); };
    log.append(SchedulerText::masterEntry(true, at(6, 30, 12)));
    log.append(SchedulerText::startEntry(0, QStringLiteral("Morning.cro"), at(6, 45, 0)));
    log.append(SchedulerText::endEntry(0, at(6, 50, 2)));
    log.append(SchedulerText::startEntry(1, QStringLiteral("Evening.cro"), at(19, 30, 0)));
    log.append(SchedulerText::endEntry(1, at(19, 31, 7)));
    log.refreshTimerStatus(table);
    log.setPane(0, SchedulerText::endedPane(0, QStringLiteral("Morning.cro"), at(6, 45, 0), at(6, 50, 2)),
                TimerLog::Ended);
    log.setPane(1, SchedulerText::runningPane(1, QStringLiteral("Evening.cro"), at(19, 30, 0)), TimerLog::Running);
}

class Shooter
{
public:
    // Pictures go to folder; programFolder is shown as a user's own.
    Shooter(const QString &folder, const QString &programFolder)
        : m_folder(folder)
        , m_programFolder(programFolder)
    {
    }

    // Saves the window as <name>.png; a window that is missing, hidden or
    // not the expected one counts as a failure.
    void shoot(const QString &name, const QString &objectName, QWidget *window,
               const std::function<void()> &beforeGrab = {})
    {
        if (!window)
            return fail(name, QStringLiteral("no window"));
        settle();
        if (!window->isVisible())
            return fail(name, window->objectName() + QStringLiteral(" is not shown"));
        if (window->objectName() != objectName)
            return fail(name, QStringLiteral("found %1 instead of %2").arg(window->objectName(), objectName));
        if (beforeGrab)
            beforeGrab();
        showAsUsersFolder(window);
        const QPixmap picture = window->grab();
        const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (picture.isNull() || !picture.save(path, "PNG"))
            return fail(name, QStringLiteral("cannot write ") + path);
        QTextStream(stdout) << path << Qt::endl;
    }

    // For a dialog that runs its own modal loop: open() starts the loop, the
    // picture is taken inside it (unless name is empty), then answer() ends
    // it; a loop still running after that is ended as cancelled.
    void shootModal(const QString &name, const QString &objectName, const std::function<void()> &open,
                    const std::function<void(QDialog *)> &answer = {})
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != objectName || seen)
                return;
            seen = true;
            poll.stop();
            if (!name.isEmpty())
                shoot(name, objectName, dialog);
            if (answer)
                answer(dialog);
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        m_expectedModal = objectName;
        poll.start();
        open();
        // A dialog that did not open modally from open() may still come.
        for (int waited = 0; !seen && waited < kModalWaitMs; waited += 50)
            settle(50);
        poll.stop();
        m_expectedModal.clear();
        if (!seen)
            fail(name.isEmpty() ? objectName : name, objectName + QStringLiteral(" did not open modally"));
    }

    // Ends any modal dialog nobody asked for, which would stop the run.
    void endUnexpectedModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() == m_expectedModal)
            return;
        fail(QStringLiteral("run"), QStringLiteral("unexpected modal window %1 (%2)")
                                        .arg(modal->objectName(), modal->windowTitle()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    void fail(const QString &name, const QString &why)
    {
        err() << name << ": " << why << Qt::endl;
        ++m_failures;
    }
    int failures() const { return m_failures; }

private:
    // The temporary folder's name would differ in every run.
    void showAsUsersFolder(QWidget *window) const
    {
        const QString usersFolder = QStringLiteral("/home/user/.local/share/Torlund");
        for (auto *label : window->findChildren<QLabel *>()) {
            if (label->text().contains(m_programFolder))
                label->setText(label->text().replace(m_programFolder, usersFolder));
        }
        for (auto *box : window->findChildren<QLineEdit *>()) {
            if (box->text().contains(m_programFolder))
                box->setText(box->text().replace(m_programFolder, usersFolder));
        }
    }

    QString m_folder;
    QString m_programFolder;
    QString m_expectedModal;
    int m_failures = 0;
};

template<typename T = QWidget>
T *child(QWidget *window, const QString &name)
{
    if (!window)
        return nullptr;
    for (T *found : window->findChildren<T *>(name)) {
        if (found->window() == window)
            return found;
    }
    return nullptr;
}

void noButton(const QWidget *window, const QString &name, Shooter &shooter)
{
    shooter.fail(QStringLiteral("run"), QStringLiteral("no button %1 in %2")
                                            .arg(name, window ? window->objectName() : QStringLiteral("no window")));
}

void click(QWidget *window, const QString &name, Shooter &shooter)
{
    if (auto *button = child<QAbstractButton>(window, name))
        button->click();
    else
        noButton(window, name, shooter);
}

// The unit buttons act on the press of the mouse, not on a click.
void press(QWidget *window, const QString &name, Shooter &shooter)
{
    QWidget *button = child(window, name);
    if (!button)
        return noButton(window, name, shooter);
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QMouseEvent down(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &up);
}

void pinClock(QWidget *window, const QString &labelName, const QString &text)
{
    if (auto *label = child<QLabel>(window, labelName))
        label->setText(text);
}

// The main window's clock text for the pinned time, in its own format.
QString mainClockText()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
    return QLocale::system().toString(kPinnedTime, format.trimmed());
}

void shootTrb(TrbApplication &trb, const QString &folder, Shooter &shooter)
{
    MainWindow *main = trb.mainWindow();
    if (!main)
        return shooter.fail(QStringLiteral("trb"), QStringLiteral("the main window did not load"));
    const auto pinMainClock = [main] { pinClock(main, QStringLiteral("lblClock"), mainClockText()); };

    main->menu().about->trigger();
    shooter.shoot(QStringLiteral("trb-splash"), QStringLiteral("frmSplash"), trb.splash());
    trb.splash()->hide();

    main->setGroupsExpanded(false);
    shooter.shoot(QStringLiteral("trb-main"), QStringLiteral("frmFire"), main, pinMainClock);

    // A macro being recorded: three commands, each with its pause question.
    main->menu().setupMacro->trigger();
    MacroRecorderWindow *recorder = trb.recorderWindow();
    click(recorder, QStringLiteral("Check3"), shooter);
    const auto answerPause = [](const QString &seconds) {
        return [seconds](QDialog *dialog) {
            if (auto *box = child<QLineEdit>(dialog, QStringLiteral("txtMin")))
                box->setText(QStringLiteral("0"));
            if (auto *box = child<QLineEdit>(dialog, QStringLiteral("txtSec")))
                box->setText(seconds);
            if (auto *button = child<QAbstractButton>(dialog, QStringLiteral("cmdContinue")))
                button->click();
        };
    };
    shooter.shootModal(QStringLiteral("trb-macro-pause"), QStringLiteral("frmMDelay"),
                       [&] { press(main, QStringLiteral("cmdOn(0)"), shooter); }, answerPause(QStringLiteral("2")));
    shooter.shootModal({}, QStringLiteral("frmMDelay"), [&] { press(main, QStringLiteral("cmdOn(2)"), shooter); },
                       answerPause(QStringLiteral("30")));
    shooter.shootModal({}, QStringLiteral("frmMDelay"), [&] { press(main, QStringLiteral("cmdOff(0)"), shooter); },
                       answerPause(QStringLiteral("1")));
    shooter.shoot(QStringLiteral("trb-macro-recorder"), QStringLiteral("frmMcrSetup"), recorder);
    recorder->close();

    // A group being recorded.
    main->menu().setupGroup->trigger();
    press(main, QStringLiteral("cmdOn(4)"), shooter);
    press(main, QStringLiteral("cmdOn(5)"), shooter);
    shooter.shoot(QStringLiteral("trb-group-recorder"), QStringLiteral("frmGrpSave"), trb.groupRecorderWindow());
    trb.groupRecorderWindow()->close();

    main->setGroupsExpanded(true);
    shooter.shoot(QStringLiteral("trb-main-expanded"), QStringLiteral("frmFire"), main, pinMainClock);

    // The quick button and the groups' T buttons, from the preferences menu.
    if (!main->menu().showQuick->isChecked())
        main->menu().showQuick->trigger();
    if (!main->menu().showDelay->isChecked())
        main->menu().showDelay->trigger();
    shooter.shoot(QStringLiteral("trb-main-options"), QStringLiteral("frmFire"), main, pinMainClock);

    // Group 1's T button asks for the time before the automatic Off.
    shooter.shootModal(QStringLiteral("trb-group-delay"), QStringLiteral("frmDelay"),
                       [&] { click(main, QStringLiteral("Command2(0)"), shooter); });

    main->menu().setupQuick->trigger();
    shooter.shoot(QStringLiteral("trb-quick-setup"), QStringLiteral("frmPanic"), trb.quickSetup());
    trb.quickSetup()->close();

    // The same serial ports on every machine.
    trb.portSetup()->setDeviceLister([] { return QStringList{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}; });
    main->menu().port->trigger();
    shooter.shoot(QStringLiteral("trb-port-setup"), QStringLiteral("frmSetup"), trb.portSetup());
    trb.portSetup()->close();

    main->menu().virtualFireCracker->trigger();
    shooter.shoot(QStringLiteral("trb-monitor"), QStringLiteral("frmMonitor"), trb.monitor(), [&trb] {
        // Each row starts with the time it was received.
        const QRegularExpression receivedAt(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d"));
        for (auto *list : trb.monitor()->findChildren<QListWidget *>()) {
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem *item = list->item(row);
                const QString pinned = kPinnedTime.addSecs(2 * row).toString(QStringLiteral("HH:mm:ss.zzz"));
                item->setText(item->text().replace(receivedAt, pinned));
            }
        }
    });
    trb.monitor()->close();

    main->menu().runMacro->trigger();
    shooter.shoot(QStringLiteral("trb-run-macro"), QStringLiteral("frmRunMcr"), trb.runMacroWindow());
    trb.runMacroWindow()->hide();

    main->menu().setupTimer->trigger();
    TimersWindow &timers = trb.timersWindow();
    shooter.shoot(QStringLiteral("trb-timers"), QStringLiteral("FrmTimers"), &timers, [&timers] {
        pinClock(&timers, QStringLiteral("Label3"), TimeText::clockText(kPinnedTime));
        // The clock setter starts at the time the window opened.
        if (auto *setter = timers.findChild<StartTimeWidget *>())
            setter->setter().syncTo(QDateTime(QDate::currentDate(), kPinnedTime));
    });
    timers.showInformation();
    // It closes itself, and goes, once it loses the focus.
    QPointer<TimerInfoWindow> information = timers.findChild<TimerInfoWindow *>(QStringLiteral("frmTimeNfo"));
    shooter.shoot(QStringLiteral("trb-timer-info"), QStringLiteral("frmTimeNfo"), information.data());
    if (information)
        information->close();

    // What the scheduler would have written during the day. Only the
    // scheduler writes the log in TRB, hence the read-only accessor.
    TimerTable table(folder);
    TimerFiles::load(table);
    fillTimerLog(const_cast<TimerLog &>(trb.timerLog()), table);
    TimerStatusWindow &status = trb.timerStatus();
    status.open();
    status.setStatusView(false);
    shooter.shoot(QStringLiteral("trb-timer-log"), QStringLiteral("frmTimerStatus"), &status);
    status.setStatusView(true);
    shooter.shoot(QStringLiteral("trb-timer-status"), QStringLiteral("frmTimerStatus"), &status);
    status.setStatusView(false);
    status.hide();
    timers.hide();

    main->menu().setupSounds->trigger();
    shooter.shoot(QStringLiteral("trb-sounds"), QStringLiteral("frmPrefSetup"), trb.soundSetup());
    trb.soundSetup()->close();

    main->menu().help->trigger();
    shooter.shoot(QStringLiteral("trb-help"), QStringLiteral("frmBrowser"), trb.help().viewer());
    trb.help().closeViewer();

    main->menu().uninstall->trigger();
    shooter.shoot(QStringLiteral("trb-uninstall"), QStringLiteral("frmUnst"), trb.uninstallWindow());
    trb.uninstallWindow()->hide();

    // Asked at start-up only when trb.tbz is missing; shown here on its own.
    DatabaseDialog database(folder);
    database.show();
    shooter.shoot(QStringLiteral("trb-database"), QStringLiteral("frmDBDialog"), &database);
    database.hide();
}

void shootQuillmark(const QString &folder, UserMessages &messages, SoundPlayer &player, Shooter &shooter)
{
    IniSettingsStore settings;
    EventSounds sounds(QuillmarkSounds, settings, player, folder);
    MacroPrinter printer(sounds, messages, folder);
    PrintPreviewWindow preview(printer, sounds);
    SoundSetupWindow soundSetup(SoundSetupWindow::Program::Quillmark, sounds, messages);
    SystemDesktop desktop;
    EditorWindow editor({sounds, settings, messages, desktop, folder});
    editor.show();

    // Loaded as the user loads a macro: a double-click in the file list.
    auto *files = child<QListWidget>(&editor, QStringLiteral("File1"));
    QListWidgetItem *evening = files ? files->findItems(QStringLiteral("Evening.cro"), Qt::MatchExactly).value(0)
                                     : nullptr;
    if (!evening)
        return shooter.fail(QStringLiteral("quillmark-main"), QStringLiteral("Evening.cro is not listed"));
    files->setCurrentItem(evening);
    Q_EMIT files->itemClicked(evening);
    Q_EMIT files->itemDoubleClicked(evening);
    shooter.shoot(QStringLiteral("quillmark-main"), QStringLiteral("frmMain"), &editor);

    preview.showReport(editor.buildReport());
    shooter.shoot(QStringLiteral("quillmark-preview"), QStringLiteral("frmPreview"), &preview);
    preview.hide();

    shooter.shootModal(QStringLiteral("quillmark-seconds"), QStringLiteral("frmDelay"),
                       [&] { click(&editor, QStringLiteral("cmdCalc"), shooter); });

    soundSetup.openFromMenu();
    shooter.shoot(QStringLiteral("quillmark-sounds"), QStringLiteral("frmPrefSetup"), &soundSetup);
    soundSetup.close();
    editor.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform says so for every raise(); nothing to act on.
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(u"This plugin does not support"))
            defaultHandler(type, context, message);
    });
    Sandbox sandbox;
    // No display needed; a platform given by the caller (xcb under Xvfb) is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torbrisk"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The same look on every machine.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    if (QFontInfo(QApplication::font()).family() != u"DejaVu Sans")
        err() << "warning: DejaVu Sans is not installed; the pictures use " << QFontInfo(QApplication::font()).family()
              << Qt::endl;

    // Absolute: the programs work in their program folder.
    const QString output =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screens")).absolutePath();
    if (!sandbox.dir.isValid() || !QDir().mkpath(output)) {
        err() << "cannot make the folders" << Qt::endl;
        return 1;
    }
    const QString folder = sandbox.programFolder();
    if (!fillProgramFolder(folder) || !ProgramFolder::enter(folder)) {
        err() << "cannot fill the program folder " << folder << Qt::endl;
        return 1;
    }

    Shooter shooter(output, folder);
    AnsweringMessages messages;
    NoDatabasePrompt prompt;
    SilentPlayer player;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&shooter] { shooter.endUnexpectedModal(); });
    watchdog.start(1000);
    QTimer::singleShot(kDeadlineMs, [] {
        err() << "the run hangs; giving up" << Qt::endl;
        std::_Exit(3);
    });

    auto trb = std::make_unique<TrbApplication>(TrbApplication::Environment{folder, messages, prompt, player});
    QTimer::singleShot(0, [&] {
        QEventLoop started;
        QObject::connect(trb.get(), &TrbApplication::started, &started, &QEventLoop::quit);
        QTimer::singleShot(5000, &started, &QEventLoop::quit);
        trb->start();
        started.exec();
        shootTrb(*trb, folder, shooter);
        shootQuillmark(folder, messages, player, shooter);
        QCoreApplication::exit(shooter.failures() == 0 ? 0 : 1);
    });
    const int code = QApplication::exec();
    if (shooter.failures() > 0)
        err() << shooter.failures() << " window(s) could not be shot" << Qt::endl;
    trb.reset();
    return code;
}
