// Names, types and constants: what Free Pascal refuses at compile time is refused here, with positions.
#pragma once

#include "ast.h"

namespace pascal {

// All of the program's cells together: every array is shown cell by cell, and a trace keeps periodic copies.
inline constexpr int kMaxCells = 1000;

// Resolves names, gives every expression a type, folds constant expressions, places the variables in
// memory (scalars first, then arrays, each in declaration order) and checks what a compiler would.
void Check(Program& program, std::vector<Diagnostic>& errors);

}  // namespace pascal
