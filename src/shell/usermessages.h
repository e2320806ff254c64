#pragma once

#include <QString>

class QWidget;

// The message boxes TRB shows, behind an interface so that tests can answer them.
class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // An OK box titled with the application title.
    virtual void inform(QWidget *parent, const QString &text) = 0;
};

// Real message boxes.
class MessageBoxes final : public UserMessages
{
public:
    void inform(QWidget *parent, const QString &text) override;
};
