// Splits КуМир source into tokens: Russian key words, names, numbers, strings in either quotes, line ends (a
// command ends with its line or a ";"), comments from "|" to the end of the line.
#pragma once

#include "tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kumir {

using namespace tree;

enum class Tok : std::uint8_t {
    End, Newline, Name, Number, String,
    Alg, Nach, Kon, Cel, Log, Tab, Nc, Kc, KcPri, Dlya, Ot, Do, Shag, Poka, Raz,
    Esli, To, Inache, Vse, Vybor, Pri, Vvod, Vyvod, Ns, Vyhod, And, Or, Not, Yes, No,
    Plus, Minus, Star, Power, Slash, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Assign, Colon, Semicolon, Comma, LParen, RParen, LBracket, RBracket,
};

struct Token {
    Tok kind = Tok::End;
    Pos pos;
    std::string text;        // a name as written, a string literal's bytes
    std::int64_t value = 0;  // a number
};

// How a token kind is named in a message: «кц», «:=», имя, число.
std::string Describe(Tok kind);

// Tokens up to and including End; lexical errors are added to errors and the offending text skipped.
std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors);

}  // namespace kumir
