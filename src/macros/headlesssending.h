#pragma once

#include "macros/macroplayer.h"
#include "platform/settingsstore.h"

#include <QString>
#include <QStringView>

class Waiter;
class X10Sender;

// Sending for a program that closes the port when it is done. After a frame
// the device repeats its radio signal about five times, 110 ms apart, powered
// by the control lines; closing the port lowers them and cuts that short. So
// the port is kept in standby for the settle time before the caller closes it.
namespace HeadlessSending {

inline constexpr SettingKey SettleKey{"FireCracker", "SettleSeconds", "0.6"};
// The setting in seconds; the default when it is no number from 0 to 60.
double settleSecondsFrom(const SettingsStore &store);

// One frame, as a unit panel button sends it (no wake or return pattern).
void sendAndSettle(X10Sender &sender, Waiter &waiter, QStringView dataBits, double settleSeconds);
// The macro with the run-macro window's timing.
PlayResult playAndSettle(const QString &path, X10Sender &sender, Waiter &waiter, double settleSeconds);

} // namespace HeadlessSending
