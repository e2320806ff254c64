#pragma once

#include "platform/settingsstore.h"
#include "shell/mainstate.h"
#include "shell/trbservices.h"

#include <QTimer>
#include <QWidget>

namespace SettingKeys {
inline constexpr SettingKey MainLeft{"Settings", "MainLeft", "500"};
inline constexpr SettingKey MainTop{"Settings", "MainTop", "500"};
} // namespace SettingKeys

class AssociationController;
class GroupPanel;
class MainMenu;
class MainPreferences;
class QLabel;
class QPushButton;
class TrayIcon;
class UnitPanel;
class UnitPanelWidget;

// frmFire: TRB's main window. The unit panel on the left, a column of buttons,
// the clock, the timer-running indicator, the expandable group panel and the
// popup menu. It shows the state it is given and asks for the rest by signals;
// the tray icon stands in for it while it is hidden.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CollapsedWidthTwips = 4300;
    static constexpr int ExpandedWidthTwips = 6400;
    static constexpr int HeightTwips = 5250;
    static inline const QString Caption = QStringLiteral("   Torlund");

    MainWindow(const TrbServices &services, const MainState &state, QWidget *parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // The three loading stages: window load, the settings row, initialisation.
    // The port is opened here; the window is not shown yet, so a failure is silent.
    void load();

    MainMenu &menu() { return *m_menu; }
    QWidget *focusSink() const;

    // Opens the port of the settings row; while the window is visible a
    // failure is told in a message box.
    bool Initialize();
    void setGroupsExpanded(bool expanded);
    void setTimersOn(bool on);
    // Shown and blinking while a timer's macro runs.
    void setTimerRunning(bool running);
    void startFlashing();
    void flashOff();
    void showIndicator(bool lit);
    // While the group recorder records, a unit On click makes no sound.
    void setUnitOnClickSilent(bool silent);
    QString groupName(int index) const;
    // Stored in the settings row; the label follows.
    void setGroupName(int index, const QString &name);
    // Lines that stopped following are told once, now or when the window
    // next shows, with an offer to set the port up again.
    void portLinesFailed(const QString &failure);

Q_SIGNALS:
    void timersToggled(bool on);
    void timerLogRequested();
    void aboutRequested();
    void portSetupRequested();
    void monitorRequested();
    // The "Macros" button and "Run Macro": show the run-macro window.
    void runMacroRequested();
    // "Setup Macros" and "Setup Macro": show the macro recorder.
    void macroRecorderRequested();
    // "Setup Timers" and "Setup Timer": show the timers window.
    void timersWindowRequested();
    // A group's On or Off button (index 0 to 5).
    void groupRequested(int index, bool switchOn);
    // A group's T button: On, and Off after a delay to ask for.
    void groupDelayRequested(int index);
    // "Setup Groups" and "Setup Group": show the group recorder.
    void groupRecorderRequested();
    // The quick button, or its menu entry after the quick-button timer.
    void quickRequested();
    // A right press on the quick button.
    void quickSetupRequested();
    // The Help button and menu entry: the help viewer at this page of the program folder.
    void helpRequested(const QString &page);
    // The window is closing, its position stored: the program ends.
    void closing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    QWidget *buildButtonColumn();
    QWidget *buildTopBar();
    QWidget *buildGroupPanel();
    QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QString &tip = QString());
    void wireMenu();
    void showPreferences();
    // What follows the settings row: the quick button, the T buttons, the group names.
    void showRowSettings();
    void showTimersToggle();
    void showPortState();
    void tellPortFailure();
    void restorePosition();
    void savePosition();
    void popupMenu(const QPoint &globalPosition, bool withSound);
    void popupMenuByKeyboard();
    void minimizeClicked();
    void showClock();
    void blinkIndicator();
    void clickSound();
    void resizeSound();
    void afterAction();
    void openMacroEditor();
    void setupMacros();
    void setupTimers();
    int twipsToPixels(int twips) const;
    QString editorPath() const;

    TrbServices m_services;
    UnitPanel &m_unitPanel;
    MainPreferences &m_preferences;
    TrayIcon &m_tray;
    UnitPanelWidget *m_unitPanelWidget = nullptr;
    MainMenu *m_menu = nullptr;
    AssociationController *m_association = nullptr;
    bool m_closing = false;
    // A port failure not told yet.
    QString m_portNotice;

    QPushButton *m_focus = nullptr;
    QPushButton *m_timers = nullptr;
    QPushButton *m_expand = nullptr;
    QPushButton *m_quick = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_indicate = nullptr;
    QLabel *m_portState = nullptr;
    QLabel *m_serviceState = nullptr;
    QLabel *m_minimize = nullptr;
    QLabel *m_exit = nullptr;
    QLabel *m_showGroups = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_corner = nullptr;
    GroupPanel *m_groupPanel = nullptr;
    QList<QWidget *> m_dragHandles;
    QList<QLabel *> m_hoverLabels;
    QTimer m_clockTimer;
    QTimer m_indicateTimer;
    QTimer m_quickTimer;
};
