// The command-line modes that need no window: --run FILE.pas and --trace [OUT] FILE.pas.
#pragma once

#include "trace.h"

#include <functional>
#include <string>

// Writes a run's trace to a file (standard output when the name is empty); returns 0, or the exit code of a failure.
using TraceWriter = std::function<int(const Trace& trace, const std::string& file)>;

// handled is false when the arguments are not one of these modes; the caller then goes on as usual.
// Exit codes: 0 done, 1 unreadable file, compile errors or an unwritable trace, 2 runtime error or step limit.
// Without a writer the trace is written as CSV.
int RunPascalCommandLine(int argc, char** argv, bool& handled, const TraceWriter& writeTrace = {});
