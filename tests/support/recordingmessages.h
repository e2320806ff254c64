#pragma once

#include "platform/gui/usermessages.h"

#include <QList>
#include <QStringList>

// Answers every message box and file dialog at once and remembers its text.
// Questions get the queued answers in turn, then the first of the offered
// buttons; a question in words gets its queued text, else the empty text of
// Cancel; a file dialog gets its queued path, else the empty path of Cancel.
class RecordingMessages : public UserMessages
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

    QString askText(QWidget *, const QString &title, const QString &text, const QString & = QString()) override
    {
        m_texts.append(text);
        m_titles.append(title);
        return m_textAnswers.isEmpty() ? QString() : m_textAnswers.takeFirst();
    }

    // What a file dialog was asked with: its title, folder and suggested name.
    struct FileQuestion
    {
        QString title;
        QString folder;
        QString name;
        bool operator==(const FileQuestion &) const = default;
    };

    QString chooseFileToSave(QWidget *, const FileDialogLook &look, const QString &folder,
                             const QString &name) override
    {
        return answerFile(FileQuestion{look.title, folder, name});
    }
    QString chooseFileToOpen(QWidget *, const FileDialogLook &look, const QString &folder) override
    {
        return answerFile(FileQuestion{look.title, folder, QString()});
    }

    void queueFileAnswer(const QString &path) { m_fileAnswers.append(path); }
    QList<FileQuestion> fileQuestions() const { return m_fileQuestions; }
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
    QString answerFile(const FileQuestion &question)
    {
        m_fileQuestions.append(question);
        return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.takeFirst();
    }

    QStringList m_texts;
    QStringList m_titles;
    QList<QMessageBox::StandardButton> m_answers;
    QList<QMessageBox::StandardButton> m_defaults;
    QStringList m_textAnswers;
    QList<FileQuestion> m_fileQuestions;
    QStringList m_fileAnswers;
};
