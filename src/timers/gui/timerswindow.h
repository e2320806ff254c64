#pragma once

#include "timers/gui/timerrow.h"
#include "timers/timertable.h"

#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey TimerMainLeft{"Settings", "TimerMainLeft", "500"};
inline constexpr SettingKey TimerMainTop{"Settings", "TimerMainTop", "500"};
} // namespace SettingKeys

class EventSounds;
class LocationEntry;
class QLayout;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class SettingsStore;
class StartTimeWidget;
class TimerClock;
class TimerInfoWindow;
class TimerLog;
class TimerOptionsPanel;
class TimerStarts;
class TimerControl;
class UserMessages;

// What the timers window uses of the rest of TRB for the whole run.
struct TimersWindowServices
{
    TimerTable &table;
    TimerControl &timers;
    TimerLog &log;
    const TimerClock &clock;
    // When the timers start on a day, sun rules included.
    const TimerStarts &starts;
    EventSounds &sounds;
    SettingsStore &settings;
    UserMessages &messages;
    QString programFolder;
};

// FrmTimers: where the user sets up the schedule. The macro list, the
// clock setter and the location on the left with the loop timer, the six
// timer rows with their sun controls on the right, the options and buttons
// along the bottom, and the master switch.
// It shows the timer table, and every edit goes to the table at once.
// Constructing it shows the table as TRB loaded it, and the options and the
// clock; the timers' panes keep what they show.
class TimersWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WidthTwips = 7845;
    static constexpr int HeightTwips = 4680;
    static inline const QString Caption = QStringLiteral("  TRB  Macro Timers");
    static inline const QString EnabledCaption = QStringLiteral("TRB Macro Timers   -- Timers are Enabled");
    static inline const QString DisabledCaption = QStringLiteral("TRB Macro Timers   -- Timers are Disabled!");

    explicit TimersWindow(const TimersWindowServices &services, QWidget *parent = nullptr);
    ~TimersWindow() override;
    Q_DISABLE_COPY_MOVE(TimersWindow)

    // "Setup Timers": shows the window, restored if minimised, with the focus.
    void open();
    // At program end: offers to save unsaved changes, stores the position and
    // hides the window.
    void unload();

    // The buttons along the bottom.
    // "Close and Save": saves and logs the timers when they changed, then
    // hides the window; a save that fails is told and keeps the window open.
    bool closeAndSave();
    // Unloads the window, offering to save, and reads the table again from the
    // files; a save that fails lets the user stay with the changes.
    void exitAndDiscard();
    void showInformation();

Q_SIGNALS:
    // The main window takes the focus if it is visible.
    void focusMainWindowRequested();
    // "Status / Log": the log window shows.
    void logRequested();
    // The log window unloads if it is hidden (it may then auto-save the log).
    void hiddenLogUnloadRequested();
    // The timer files were written with what the window shows.
    void timersSaved();
    // A help page such as "trbHelp.html#TimersMnu".
    void helpRequested(const QString &page);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Ending { ProgramEnd, Discard };

    void build();
    QWidget *buildLeft();
    QLayout *buildTitleLine();
    QWidget *buildRows();
    QWidget *buildBottom();
    void wireRows();
    QWidget *buildLocation(QWidget *parent);
    // The rows' starts today, for the place and the day as they are now.
    void showTodayStarts();
    QLabel *addLabel(QWidget *parent, const char *name, const QString &text);
    // Reads the table again from the timer files and shows it.
    void reload();
    // Shows the table, the options and the clock as a loaded window does;
    // the table counts as unchanged.
    void showLoaded();
    void rowAction(int index, TimerRow::Action action);
    void clearRow(int index);
    void enterMacro(int index);
    void enterTime(int index);
    void masterClicked(bool on);
    void showMaster(bool on);
    void showMasterButton(bool on);
    void setManualEntry(bool allowed);
    // False when the user stays with the changes after a failed save.
    bool unloadFor(Ending ending);
    bool saveOnUnload(Ending ending);
    bool saveTimerFiles(QString *error);
    void logSaved();
    void refreshList();
    void focusList();
    void refreshStatus();
    void hideByX();
    void minimizeByUnderscore();
    void restorePosition();
    void savePosition();
    void showClock();
    void clickSound();
    void clickSoundIfVisible();
    QString selectedMacro() const;

    TimersWindowServices m_services;
    std::array<TimerRow *, TimerTable::Count> m_rows{};
    StartTimeWidget *m_clockSetter = nullptr;
    QListWidget *m_files = nullptr;
    QPushButton *m_master = nullptr;
    QCheckBox *m_manual = nullptr;
    TimerOptionsPanel *m_options = nullptr;
    LocationEntry *m_location = nullptr;
    // The day the rows' starts were told for.
    QDate m_startsDay;
    QLabel *m_clock = nullptr;
    QLabel *m_exit = nullptr;
    QLabel *m_minimize = nullptr;
    QPointer<TimerInfoWindow> m_info;
    QList<QWidget *> m_dragHandles;
    QTimer m_clockTimer;
};
