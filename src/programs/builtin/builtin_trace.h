// The built-in program's run, recorded once from the step table.
#pragma once

#include "program_description.h"
#include "trace.h"

#include <memory>
#include <string>
#include <vector>

// The 18 listing lines, line 1 first.
std::vector<std::string> BuiltinListing();
// i, then A[0..10].
MemoryLayout BuiltinLayout();
// The whole run: 87 frames, the last one ending it.
std::shared_ptr<const Trace> RecordBuiltinTrace();
// The program as the window opens with it: its title, and the question of its array and its printed rows.
ProgramDescription BuiltinProgram();
