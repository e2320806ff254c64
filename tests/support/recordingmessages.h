#pragma once

#include "platform/gui/usermessages.h"

#include <QList>
#include <QStringList>

// Answers every message box at once and remembers its text. Questions get
// the queued answers in turn, then the first of the offered buttons; a
// question in words gets its queued text, else the empty text of Cancel.
class RecordingMessages final : public UserMessages
{
public:
    void inform(QWidget *, const QString &text) override { m_texts.append(text); }
    QMessageBox::StandardButton ask(QWidget *, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override
    {
        m_defaults.append(defaultButton);
        m_texts.append(text);
        m_titles.append(title);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        for (const auto button : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            if (buttons.testFlag(button))
                return button;
        }
        return QMessageBox::NoButton;
    }

    QString askText(QWidget *, const QString &title, const QString &text) override
    {
        m_texts.append(text);
        m_titles.append(title);
        return m_textAnswers.isEmpty() ? QString() : m_textAnswers.takeFirst();
    }

    void queueTextAnswer(const QString &answer) { m_textAnswers.append(answer); }
    void queueAnswer(QMessageBox::StandardButton answer) { m_answers.append(answer); }
    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }
    // The default button of each question, NoButton where none was named.
    QList<QMessageBox::StandardButton> defaults() const { return m_defaults; }
    void clear()
    {
        m_texts.clear();
        m_titles.clear();
        m_defaults.clear();
    }

private:
    QStringList m_texts;
    QStringList m_titles;
    QList<QMessageBox::StandardButton> m_answers;
    QList<QMessageBox::StandardButton> m_defaults;
    QStringList m_textAnswers;
};
