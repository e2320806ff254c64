#include "windowedtrb.h"

#include "control/headless.h"

#include <optional>

int main(int argc, char *argv[])
{
    // trb --send/--play/--help/--version: no window, no display, no hand-over to a running TRB.
    if (const std::optional<int> exitCode = runHeadless(argc, argv))
        return *exitCode;
    return runWithWindows(argc, argv);
}
