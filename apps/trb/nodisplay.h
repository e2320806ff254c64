#pragma once

#include <QByteArray>

#include <memory>

class QApplication;

// TRB's windows need a display. Started without one (an ssh session on the
// box), TRB says so and points to what works there, instead of letting Qt
// abort with advice about reinstalling.
namespace NoDisplay {

// Whether the environment names a display, or a Qt platform that needs none.
bool displayNamed(const QByteArray &display, const QByteArray &waylandDisplay, const QByteArray &platform);
// What TRB says, and exits 1 with, when no display can be had: that none is
// named, or that the one named cannot be opened.
[[noreturn]] void exitWithoutDisplay(const QByteArray &namedDisplay);
// The application, or the exit above when the environment names no display
// or the one it names cannot be opened.
std::unique_ptr<QApplication> makeApplication(int &argc, char *argv[]);

} // namespace NoDisplay
