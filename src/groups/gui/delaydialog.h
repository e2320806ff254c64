#pragma once

#include "groups/delayentry.h"

#include <QDialog>


class EventSounds;
class QLineEdit;
class UserMessages;

// frmDelay: asks how long a group stays on before its automatic Off. It is
// hidden, not closed, after use, so it offers the previous entry again.
class DelayDialog final : public QDialog
{
    Q_OBJECT

public:
    DelayDialog(EventSounds &sounds, UserMessages &messages, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DelayDialog)

    // Shows the dialog modally: the delay in seconds as text, or empty when cancelled.
    QString ask();

Q_SIGNALS:
    // Cancelled: the main window takes the keys again.
    void focusMainWindowRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void build();
    void minutesLeft();
    void secondsChanged();
    void refuse(QLineEdit *box);
    void continueClicked();

    EventSounds &m_sounds;
    UserMessages &m_messages;
    DelayEntry m_entry;
    QLineEdit *m_minutes = nullptr;
    QLineEdit *m_seconds = nullptr;
    QString m_result;
};
