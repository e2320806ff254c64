#pragma once

#include <QStringView>

// What the players need of the port: the patterns around a sequence and one
// frame per command.
class X10Sender
{
public:
    virtual ~X10Sender() = default;

    virtual void sendWake() = 0;
    // Sends the frame around 16 stored data bits.
    virtual void sendDataBits(QStringView dataBits) = 0;
    // The return pattern twice, 150 ms apart, without processing events.
    virtual void frmReturn() = 0;
    // The return pattern once, as a group sequence begins.
    virtual void sendReturnPattern() = 0;
};
