// Stands in for trb's main(), which hands its arguments to runHeadless()
// before it makes a QApplication, so the commands for scripts run as a
// process of their own.
#include "control/headless.h"

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = runHeadless(argc, argv))
        return *exitCode;
    return 99; // TRB's windows would start here
}
