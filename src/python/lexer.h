// Splits Python source into tokens as CPython's tokenizer does: indentation as INDENT/DEDENT, logical lines,
// brackets joining lines, string and number literals. The first error ends the tokens.
#pragma once

#include "syntax.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace python {

enum class Tok : std::uint8_t { End, Newline, Indent, Dedent, Name, Keyword, Number, String, Op, Error };

struct Token {
    Tok kind = Tok::End;
    Pos pos;
    std::string text;        // a name, keyword or operator as written; a string literal's value (escapes done)
    std::int64_t value = 0;  // a number that fits 64 bits
    std::string digits;      // a number's decimal digits when it does not fit 64 bits
    bool big = false;
    bool real = false;       // a float or imaginary literal
    std::string prefix;      // a string literal's prefix letters in lower case ("", "r", "f", "b", ...)
    bool triple = false;
};

// A tokenizer error: a SyntaxError, IndentationError or TabError at a position.
struct LexError {
    Diagnostic diagnostic;
    // An unclosed bracket at the end of the text: it wins over a parser error only on a later line.
    bool unclosedBracket = false;
};

struct Tokens {
    std::vector<Token> tokens;  // ending with End, or with Error when error is set
    std::optional<LexError> error;
};

// The text must already have its line ends made '\n'.
Tokens Tokenize(std::string_view source);

// "строка «...»", "имя x", "«+=»": how a token is named in a message.
std::string Describe(const Token& token);

// The number of characters (code points) in UTF-8 text.
int CharCount(std::string_view text);

}  // namespace python
