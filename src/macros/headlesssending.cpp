/*
 * Reads the settle time from the settings and runs a single frame or a whole macro followed by
 * that wait, so the port stays open in standby until the device has finished repeating.
 * playAndSettle waits even when the play failed or stopped early.
 */
#include "headlesssending.h"

#include "x10/waiter.h"
#include "x10/x10sender.h"

#include <cmath>

namespace {
constexpr double kLongestSettle = 60;
}

namespace HeadlessSending {

double settleSecondsFrom(const SettingsStore &store)
{
    bool ok = false;
    // For example "0.6" gives 0.6, while "75", "-1", "abc" or "inf" each give the key's default.
    const double seconds = SettleKey.read(store).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestSettle)
        return QString::fromLatin1(SettleKey.defaultValue).toDouble();
    return seconds;
}

void sendAndSettle(X10Sender &sender, Waiter &waiter, QStringView dataBits, double settleSeconds)
{
    sender.sendDataBits(dataBits);
    waiter.waitSeconds(settleSeconds);
}

PlayResult playAndSettle(const QString &path, X10Sender &sender, Waiter &waiter, double settleSeconds)
{
    const PlayResult result = playMacro(path, PlayerVariant::runWindow(), PlayerContext{sender, waiter}).result;
    // Also after a play that stopped early: what was sent must still go out.
    waiter.waitSeconds(settleSeconds);
    return result;
}

} // namespace HeadlessSending
