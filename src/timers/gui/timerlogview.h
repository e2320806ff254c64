#pragma once

#include <QPlainTextEdit>

class TimerLog;

// Text1: the log text, green on black and locked against typing. It follows
// the log by inserting each piece at the end, so an append costs the piece,
// not the whole text.
class TimerLogView final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TimerLogView(TimerLog &log, QWidget *parent = nullptr);

    // The caret to the end (Ctrl+End) with the newest entry in view.
    void showEnd();

Q_SIGNALS:
    // A piece was added at the end.
    void grew();

private:
    void appendPiece(const QString &piece);
};
