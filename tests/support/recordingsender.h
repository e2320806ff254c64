#pragma once

#include "x10/x10sender.h"

#include <QString>
#include <QStringList>

// Logs what a player sends, in one list that other fakes may share.
class RecordingSender final : public X10Sender
{
public:
    explicit RecordingSender(QStringList &log)
        : m_log(log)
    {
    }
    void sendWake() override { m_log << QStringLiteral("wake"); }
    void sendDataBits(QStringView dataBits) override { m_log << QStringLiteral("send ") + dataBits.toString(); }
    void frmReturn() override { m_log << QStringLiteral("return"); }
    void sendReturnPattern() override { m_log << QStringLiteral("return pattern"); }

private:
    QStringList &m_log;
};
