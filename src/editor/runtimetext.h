#pragma once

#include <QString>

// A plain decimal number of seconds, as the running totals are listed: 1,
// 1.5, 3.25.
QString totalText(double seconds);

// A macro's running time as the editor shows and prints it: the plain decimal
// and " sec." under a minute ("59.5 sec."), else minutes and seconds
// ("1m 15.50s"), from an hour on with the hours in front ("1h 2m 05.00s").
QString runtimeText(double seconds);
