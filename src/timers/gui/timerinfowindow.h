#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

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

    explicit TimerInfoWindow(const QString &programFolder, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TimerInfoWindow)

    static QString informationText();
    // Shows the window centred on the screen and gives it the focus.
    void open();

Q_SIGNALS:
    // A help page such as "trbHelp.html#TimerSetup".
    void helpRequested(const QString &page);
    // "Close": the focus goes to the timers window if it is visible, else to
    // the main window if that is visible.
    void closed();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void toggleGuide();
    QString guidePath() const;

    QString m_programFolder;
    QLabel *m_information = nullptr;
    QPlainTextEdit *m_guide = nullptr;
    QPushButton *m_more = nullptr;
};
