// Random programs of the Python subset, with their input, as translation sources.
#pragma once

#include "real_runs.h"

#include <random>
#include <vector>

std::vector<SourceProgram> PythonRandomSources(unsigned long long seed, int count);
