/*
 * Sends each character as one held line state and then a held standby, both timed by the pacer.
 */
#include "linesignaller.h"

#include "x10/controllines.h"

void sendBits(QStringView bits, ControlLines &lines, LinePacer &pacer)
{
    for (const QChar bit : bits) {
        // Starting from standby, either order below lowers only one line.
        if (bit == u'1') {
            lines.setRts(true);
            lines.setDtr(false);
        } else {
            lines.setRts(false);
            lines.setDtr(true);
        }
        pacer.holdState();
        enterStandby(lines);
        pacer.holdState();
    }
}

void enterStandby(ControlLines &lines)
{
    lines.setRts(true);
    lines.setDtr(true);
}
