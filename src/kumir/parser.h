// Builds the program tree from КуМир tokens and checks it as it goes: КуМир declares every name before its use,
// so names, types and table bounds are known where they are read. Errors are collected with their positions.
#pragma once

#include "lexer.h"

namespace kumir {

// Deeper nesting of commands or expressions is refused, so no input can exhaust the stack.
inline constexpr int kMaxNesting = 100;

Program Parse(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors);

}  // namespace kumir
