#pragma once

class QWidget;

// Start-up measurement for bench/startup.sh. Everything here does nothing
// unless TORLUND_EXIT_WHEN_SHOWN=1 is set in the environment. Then, after a
// watched window's first paint, a line such as
//   torlund-startup: window=main ms=84.2 peak_kib=41236
// goes to standard output: the milliseconds since the process started
// (since TORLUND_START_NS, nanoseconds of the realtime clock, when set) and
// the peak resident memory so far.
namespace StartupProbe {

inline constexpr char EnableVariable[] = "TORLUND_EXIT_WHEN_SHOWN";
inline constexpr char StartVariable[] = "TORLUND_START_NS";

bool isEnabled();

// Reports "window=first" once, for the first window of the run (the
// splash); the program goes on.
void firstWindowShown(QWidget *window);

// Call once for the main window, before or right after its first show().
// Reports "window=main" (and "window=first" if nothing was reported yet),
// then ends the process at once.
void windowShown(QWidget *mainWindow);

} // namespace StartupProbe
