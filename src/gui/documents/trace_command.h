// array-demo --trace [FILE.csv|FILE.html|FILE.pdf]: the built-in run's trace table without a window.
#pragma once

#include "trace.h"

#include <QString>
#include <iosfwd>
#include <optional>

// Whether the command line asks for a trace table instead of the window.
bool IsTraceCommand(int argc, char* argv[]);
// Parses the arguments after --trace, writes the table and returns the exit code. PDF output gets an offscreen
// QGuiApplication of its own, so no display is needed.
int RunTraceCommand(int argc, char* argv[]);
// Writes a trace to a file (or CSV to out when there is no file); a failure is one line on err naming the file
// and the reason. Returns the exit code: 0 written, 1 not.
int WriteTraceOutput(const Trace& trace, const std::optional<QString>& file, std::ostream& out, std::ostream& err);
// Writes a trace as the command line asks (the format from the file's ending, CSV to standard output without a
// file); an unknown ending is a usage error (2). A PDF gets an offscreen QGuiApplication when none runs.
int ExportTrace(const Trace& trace, const std::optional<QString>& file, int argc, char* argv[]);
