// Cells addressed by the names the memory layout gives them: "i", "A[3]", "G[2,-1]".
#pragma once

#include "trace.h"

#include <string_view>

// The cell a name denotes in layout, -1 when there is none (an unknown variable, an index out of bounds, bad text).
int CellNamed(const MemoryLayout& layout, std::string_view name);
