#pragma once

#include "usermessages.h"

#include <QStringList>

// Answers every message box at once and remembers its text.
class RecordingMessages final : public UserMessages
{
public:
    void inform(QWidget *, const QString &text) override { m_texts.append(text); }
    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    QStringList m_texts;
};
