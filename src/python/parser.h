// Builds the program tree from Python tokens. Constructs outside the played subset are parsed far enough to find
// real syntax errors after them, and refused with a message naming them.
#pragma once

#include "lexer.h"

#include <optional>
#include <vector>

namespace python {

struct Parsed {
    Program program;
    // The one syntax error CPython would report (the tokenizer's errors later in the text can win over the
    // parser's, as in CPython); nothing else is reported with it.
    std::optional<Diagnostic> syntaxError;
    // Errors CPython finds after a whole parse ('break' outside a loop, 'return' outside a function), in order.
    std::vector<Diagnostic> compileErrors;
    // Constructs outside the subset, each naming itself.
    std::vector<Diagnostic> refusals;
};

Parsed Parse(const Tokens& tokens);

}  // namespace python
