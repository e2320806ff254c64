#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The message boxes TRB shows, behind an interface so that tests can answer them.
class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // An OK box titled with the application title.
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // A question with the given buttons; an empty title shows the application
    // title. Without a default button the first of them is the default.
    virtual QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // A question answered in words; Cancel gives an empty text.
    virtual QString askText(QWidget *parent, const QString &title, const QString &text) = 0;
};

// Real message boxes.
class MessageBoxes final : public UserMessages
{
public:
    void inform(QWidget *parent, const QString &text) override;
    QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;
    QString askText(QWidget *parent, const QString &title, const QString &text) override;
};
