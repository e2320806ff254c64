#pragma once

#include "macros/gui/pausedialog.h"

#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QTimer>

// Answers the real pause dialog whenever it shows, as a user would: types
// the next queued minutes and seconds and presses Continue. With nothing
// queued the dialog stays up.
class PauseAnswerer final : public QObject
{
public:
    explicit PauseAnswerer(PauseDialog &dialog)
        : m_dialog(dialog)
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, &PauseAnswerer::answerIfAsked);
        m_poll.start();
    }

    void queue(const QString &minutes, const QString &seconds) { m_answers.append({minutes, seconds}); }
    int answered() const { return m_answered; }
    // Runs once each time the dialog shows, before it is answered.
    std::function<void()> onShown;

private:
    void answerIfAsked()
    {
        if (!m_dialog.isVisible()) {
            m_seen = false;
            return;
        }
        if (!m_seen && onShown) {
            m_seen = true;
            onShown();
        }
        if (m_answers.isEmpty() || !m_dialog.isVisible())
            return;
        const auto [minutes, seconds] = m_answers.takeFirst();
        m_dialog.findChild<QLineEdit *>(QStringLiteral("txtMin"))->setText(minutes);
        m_dialog.findChild<QLineEdit *>(QStringLiteral("txtSec"))->setText(seconds);
        ++m_answered;
        m_dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
    }

    PauseDialog &m_dialog;
    QTimer m_poll;
    QList<QPair<QString, QString>> m_answers;
    int m_answered = 0;
    bool m_seen = false;
};
