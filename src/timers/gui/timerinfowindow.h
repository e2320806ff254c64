#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the information window asks of the rest of TRB; an empty hook does nothing.
struct TimerInfoHooks
{
    // Opens the help viewer at a page such as "trbHelp.html#TimerSetup".
    std::function<void(const QString &page)> openHelp;
    // "Close": the focus to the timers window if it is visible, else to the
    // main window if that is visible.
    std::function<void()> focusAfterClose;
};

// frmTimeNfo: a few words on how the timers work and, when the program
// folder holds the file tmrh, its step-by-step guide. It goes away as soon
// as it loses the focus.
class TimerInfoWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WidthTwips = 4665;
    static constexpr int HeightTwips = 2850;
    static constexpr char GuideFile[] = "tmrh";

    TimerInfoWindow(const QString &programFolder, TimerInfoHooks hooks = {}, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TimerInfoWindow)

    static QString informationText();
    // Shows the window centred on the screen and gives it the focus.
    void open();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void toggleGuide();
    QString guidePath() const;

    QString m_programFolder;
    TimerInfoHooks m_hooks;
    QLabel *m_information = nullptr;
    QPlainTextEdit *m_guide = nullptr;
    QPushButton *m_more = nullptr;
};
