// Splits Pascal source into tokens: keywords and names case-insensitive, three kinds of comments.
#pragma once

#include "ast.h"

#include <string>
#include <string_view>
#include <vector>

namespace pascal {

enum class Tok : std::uint8_t {
    End, Name, Number, String, Real,
    Program, Const, Var, Array, Of, Begin, EndKw, If, Then, Else, For, To, Downto, Do, While, Repeat, Until,
    Div, Mod, And, Or, Not, True, False, Case, Otherwise,
    Plus, Minus, Star, Slash, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Assign, Colon, Semicolon, Comma, Dot, DotDot, LParen, RParen, LBracket, RBracket,
};

struct Token {
    Tok kind = Tok::End;
    Pos pos;
    std::string text;        // a name in lower case, or a string literal's bytes
    std::string spelling;    // a name as written
    std::int64_t value = 0;  // a number
};

// How a token kind is named in a message: «;», «then», имя, число.
std::string Describe(Tok kind);

// Tokens up to and including End; lexical errors are added to errors and the offending text skipped.
std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors);

}  // namespace pascal
