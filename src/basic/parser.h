// Builds the program tree from Basic tokens and checks it as it goes: every variable is declared by DIM (or CONST)
// before its use, so names, array bounds and loop kinds are known where they are read.
#pragma once

#include "lexer.h"

namespace basic {

// Deeper nesting of statements or expressions is refused, so no input can exhaust the stack.
inline constexpr int kMaxNesting = 100;

Program Parse(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors);

}  // namespace basic
