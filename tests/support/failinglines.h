#pragma once

#include "x10/controllines.h"

// Control lines that take a number of changes and fail every later one, as a
// device pulled out does. The test keeps the count of changes asked, which
// goes on after the port has let go of the lines.
class FailingLines final : public ControlLines
{
public:
    FailingLines(int workingChanges, int &changesAsked)
        : m_working(workingChanges)
        , m_asked(changesAsked)
    {
    }

    void setRts(bool) override { ++m_asked; }
    void setDtr(bool) override { ++m_asked; }
    QString failure() const override { return m_asked > m_working ? QStringLiteral("Input/output error") : QString(); }

private:
    int m_working;
    int &m_asked;
};
