#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Where a port hands its commands when another process of the user owns the
// device: the owner sends each one with its own delivery.
class FrameRelay
{
public:
    virtual ~FrameRelay() = default;

    // Returns once the owner has sent the command's frame; the reason when
    // it did not, after which this relay takes nothing more.
    virtual std::optional<QString> relayDataBits(QStringView dataBits) = 0;
};
