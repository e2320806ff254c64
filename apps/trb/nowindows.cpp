/*
 * Built without windows, the windowed start prints advice and returns 2.
 */
#include "windowedtrb.h"

#include <cstdio>

int runWithWindows(int, char *[])
{
    std::fputs("This trb was built without windows: use trb --send or trb --play (trb --help).\n", stderr);
    return 2;
}
