// What the modes that draw nothing do: --run, --trace and --help, with every output checked. No GUI toolkit.
#pragma once

#include "command_line.h"
#include "trace.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace cli {

// Exit codes, as the README and --help list them.
inline constexpr int kDone = 0;
inline constexpr int kNotRun = 1;      // the source could not be read or compiled, or an output could not be written
inline constexpr int kRunFailed = 2;   // a run-time error or the step limit; also a command line that makes no sense
inline constexpr int kTranslationDiffers = 3;  // --translate: the translation runs otherwise, or part cannot be said

// Standard input a program may read, at most this much.
inline constexpr std::size_t kMaxInputBytes = 16 << 20;

// Writes a trace as PDF to a path; returns why it could not. Given only where Qt may be loaded.
using PdfWriter = std::function<std::optional<std::string>(const Trace& trace, const std::string& path)>;

// Makes sure descriptors 0, 1 and 2 are open, so that no file this process opens takes their place. A closed
// standard output becomes /dev/null opened read-only: writing to it then fails and is reported, never lost.
void GuardStandardStreams();

// Runs a parsed command that draws nothing (not Mode::Window); the exit code.
int Execute(const Command& command, const PdfWriter& writePdf = {});

// A wrong command line: the message and the usage on standard error; kRunFailed.
int UsageError(const std::string& message);

}  // namespace cli
