#pragma once

#include <QStringView>

class ControlLines;
class LinePacer;

// Clocks a bit string out on RTS and DTR. A "1" drops DTR while RTS stays up,
// anything else drops RTS while DTR stays up, and both lines return up after
// every bit. Both lines are never down together: that resets the device.
// Processes no events and allocates nothing, so a frame is never interrupted.
void sendBits(QStringView bits, ControlLines &lines, LinePacer &pacer);

// Both lines up: the idle state that powers the device between frames.
void enterStandby(ControlLines &lines);
