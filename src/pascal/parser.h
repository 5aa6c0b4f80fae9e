// Builds the syntax tree; syntax errors are collected with their positions and parsing goes on after them.
#pragma once

#include "ast.h"
#include "lexer.h"

namespace pascal {

// Deeper nesting of statements or expressions is refused, so no input can exhaust the stack.
inline constexpr int kMaxNesting = 100;

Program Parse(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors);

// The message for a word of Pascal this subset leaves out, or "" when the word is not one.
std::string UnsupportedWord(std::string_view lowerName);
// The types and built-in routines the subset knows by name (lower case); a program may not declare them.
bool IsBuiltinWord(std::string_view lowerName);

}  // namespace pascal
