#pragma once

#include "editor/pausecalculation.h"

#include <QDialog>

class EventSounds;
class QLineEdit;
class UserMessages;

// frmDelay of the editor: turns minutes and seconds into the seconds of a
// pause. It is hidden, not closed, so it offers the previous entry again.
class SecondsDialog final : public QDialog
{
    Q_OBJECT

public:
    SecondsDialog(EventSounds &sounds, UserMessages &messages, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SecondsDialog)

    // Shows the dialog modally: the seconds as text, or empty when cancelled.
    QString ask();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void recompute();

    EventSounds &m_sounds;
    UserMessages &m_messages;
    PauseCalculation m_calculation;
    QLineEdit *m_minutes = nullptr;
    QLineEdit *m_seconds = nullptr;
    QString m_answer;
};
