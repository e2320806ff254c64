#pragma once

#include "macros/pauseentry.h"
#include "macros/pausesource.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class UserMessages;

// frmMDelay: asks for the pause after a recorded command, in minutes and
// seconds. It is hidden, not closed, after each answer, so the previous
// entry is offered again; it has no cancel.
class PauseDialog final : public QDialog, public PauseSource
{
    Q_OBJECT

public:
    explicit PauseDialog(UserMessages &messages, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PauseDialog)

    // Shows the dialog modally until Continue, or until dismiss().
    std::optional<QString> askPause() override;
    void dismiss() override;

    // The total the boxes make now (the hidden txtPTime of old).
    QString pauseText() const { return m_entry.pauseText(); }
    // Tests listen instead of hearing the bell.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

public Q_SLOTS:
    // Esc and the window manager cannot cancel; only dismiss() can.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QLineEdit *boxOf(PauseEntry::Box box) const;
    void boxLeft(PauseEntry::Box box);
    void refuse(PauseEntry::Box box);
    void continueClicked();
    void showEntry();

    UserMessages &m_messages;
    PauseEntry m_entry;
    std::optional<QString> m_result;
    std::function<void()> m_beep;
    QTimer m_secondBeep;
    QLineEdit *m_minutes = nullptr;
    QLineEdit *m_seconds = nullptr;
    QPushButton *m_continue = nullptr;
    QLabel *m_hint = nullptr;
    bool m_dismissing = false;
    bool m_reclaiming = false;
};
