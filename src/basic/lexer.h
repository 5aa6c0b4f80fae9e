// Splits Basic source into tokens: key words in any case, names, whole numbers, strings in double quotes, line
// ends (a statement ends with its line), comments from REM or ' to the end of the line.
#pragma once

#include "tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

using namespace tree;

enum class Tok : std::uint8_t {
    End, Newline, Name, Number, String,
    Dim, As, Integer, Long, Const, Print, Input, If, Then, Else, ElseIf, EndWord, For, To, Step, Next, While, Wend,
    Do, Loop, Until, Select, Case, Exit, Mod, And, Or, Not, Abs,
    Plus, Minus, Star, Backslash, Slash, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    LParen, RParen, Comma, Semicolon, Colon,
};

struct Token {
    Tok kind = Tok::End;
    Pos pos;
    std::string text;        // a name in capitals, a string literal's bytes
    std::int64_t value = 0;  // a number
};

// How a token kind is named in a message: «NEXT», «=», имя, число.
std::string Describe(Tok kind);

// Tokens up to and including End; lexical errors are added to errors and the offending text skipped.
std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors);

}  // namespace basic
