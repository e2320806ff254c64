#pragma once

#include <QDateTime>
#include <QPrinter>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include "platform/settingsstore.h"
#include "timers/timerlogfile.h"

namespace SettingKeys {
inline constexpr SettingKey TimerLogL{"Settings", "TimerLogL", "500"};
inline constexpr SettingKey TimerLogT{"Settings", "TimerLogT", "500"};
inline constexpr SettingKey LogStatus{"Settings", "LogStatus", "1"};
} // namespace SettingKeys

class EventSounds;
class LinkLabel;
class QCheckBox;
class QLabel;
class SettingsStore;
class TimerClock;
class TimerLog;
class TimerLogView;
class TimerPanesView;
class UserMessages;

// What the log window uses of the rest of TRB for the whole run.
struct TimerStatusServices
{
    EventSounds &sounds;
    SettingsStore &settings;
    UserMessages &messages;
    QString programFolder;
    // When a record is written or the log printed.
    const TimerClock &clock;
    // The printer to print on, null when none is installed (the printout
    // then becomes a PDF file).
    std::function<std::unique_ptr<QPrinter>()> defaultPrinter;
};

// frmTimerStatus: shows the timer log and the seven status panes, in the
// log view or the status view, and saves, auto-saves, prints and clears the
// log. The text and the panes live in TimerLog; this shows them.
class TimerStatusWindow final : public QWidget
{
    Q_OBJECT

public:
    TimerStatusWindow(TimerLog &log, const TimerStatusServices &services, QWidget *parent = nullptr);
    ~TimerStatusWindow() override;
    Q_DISABLE_COPY_MOVE(TimerStatusWindow)

    // Shows the window, restored if minimised, with the links red and, in
    // the log view, the newest entry in view. Loads it again after unload().
    void open();
    // The window's unload: appends a record to TimerLog.log when "Auto Save
    // Log" is checked, stores the position unless minimised and the option,
    // and hides the window. The log text stays. A window already unloaded is
    // loaded again first, so each call writes its record.
    void unload();
    // Constructed or opened since the last unload().
    bool isLoaded() const { return m_loaded; }

    bool isStatusView() const;
    // Applies the view and stores "LogStatus" when the view changes.
    void setStatusView(bool on);

    // The links.
    bool saveAs();
    void print();
    void clearLog();
    void selectAll();
    void closeWindow();

Q_SIGNALS:
    // Closed: the focus goes to the timers window if it is visible, else to
    // the main window if that is visible.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void applyView();
    void logGrew();
    void resetLinks();
    void clickSound();
    QDateTime now() const;

    TimerLog &m_log;
    TimerStatusServices m_services;
    TimerLogView *m_text = nullptr;
    TimerPanesView *m_panes = nullptr;
    QCheckBox *m_viewFlag = nullptr;
    QCheckBox *m_autoSave = nullptr;
    QLabel *m_heading = nullptr;
    LinkLabel *m_save = nullptr;
    LinkLabel *m_clear = nullptr;
    LinkLabel *m_selectAll = nullptr;
    LinkLabel *m_print = nullptr;
    LinkLabel *m_close = nullptr;
    LinkLabel *m_viewSwitch = nullptr;
    LinkLabel *m_minimize = nullptr;
    bool m_loaded = false;
    // The end is to be brought into view at the next pass of the event loop.
    bool m_endPending = false;
};
