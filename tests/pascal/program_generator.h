// Random valid programs of the subset: bounded size, indices in range by construction, loops that end.
#pragma once

#include <random>
#include <string>

std::string GenerateProgram(std::mt19937_64& rng);
