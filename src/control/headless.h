#pragma once

#include <QStringList>

#include <optional>

class QTextStream;

// TRB's commands for scripts and cron: --send, --play, --help, --version.
// They need no display and open no window, and leave a running TRB alone:
// no single-instance hand-over, and settings and database are only read.

// For main(), before it makes its QApplication: nothing when the arguments
// are for TRB's windows, else the exit code of the command, run under a
// QCoreApplication of its own (unless one exists already).
std::optional<int> runHeadless(int argc, char *argv[]);

// Runs a headless command line (program name first): results and the
// simulated device's decoded commands go to out, messages to err.
int runHeadless(const QStringList &arguments, QTextStream &out, QTextStream &err);
