// Basic's words are caseless: names are kept in capitals, as the translations write them.
#include "lexer.h"

#include <array>
#include <cctype>
#include <limits>
#include <utility>

namespace basic {
namespace {

constexpr std::array<std::pair<std::string_view, Tok>, 33> kWords{{
    {"DIM", Tok::Dim}, {"AS", Tok::As}, {"INTEGER", Tok::Integer}, {"LONG", Tok::Long}, {"CONST", Tok::Const},
    {"PRINT", Tok::Print}, {"INPUT", Tok::Input}, {"IF", Tok::If}, {"THEN", Tok::Then}, {"ELSE", Tok::Else},
    {"ELSEIF", Tok::ElseIf}, {"END", Tok::EndWord}, {"FOR", Tok::For}, {"TO", Tok::To}, {"STEP", Tok::Step},
    {"NEXT", Tok::Next}, {"WHILE", Tok::While}, {"WEND", Tok::Wend}, {"DO", Tok::Do}, {"LOOP", Tok::Loop},
    {"UNTIL", Tok::Until}, {"SELECT", Tok::Select}, {"CASE", Tok::Case}, {"EXIT", Tok::Exit}, {"MOD", Tok::Mod},
    {"AND", Tok::And}, {"OR", Tok::Or}, {"NOT", Tok::Not}, {"ABS", Tok::Abs}, {"REM", Tok::End},
    {"LET", Tok::End}, {"GOTO", Tok::End}, {"GOSUB", Tok::End},
}};

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::string Describe(Tok kind) {
    switch (kind) {
    case Tok::End: return "конец программы";
    case Tok::Newline: return "конец строки";
    case Tok::Name: return "имя";
    case Tok::Number: return "число";
    case Tok::String: return "строка";
    case Tok::Plus: return "«+»";
    case Tok::Minus: return "«-»";
    case Tok::Star: return "«*»";
    case Tok::Backslash: return "«\\»";
    case Tok::Slash: return "«/»";
    case Tok::Equal: return "«=»";
    case Tok::NotEqual: return "«<>»";
    case Tok::Less: return "«<»";
    case Tok::LessEqual: return "«<=»";
    case Tok::Greater: return "«>»";
    case Tok::GreaterEqual: return "«>=»";
    case Tok::LParen: return "«(»";
    case Tok::RParen: return "«)»";
    case Tok::Comma: return "«,»";
    case Tok::Semicolon: return "«;»";
    case Tok::Colon: return "«:»";
    default: break;
    }
    for (const auto& [word, tok] : kWords)
        if (tok == kind) return "«" + std::string(word) + "»";
    return "?";
}

std::vector<Token> Tokenize(std::string_view src, std::vector<Diagnostic>& errors) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t lineStart = 0;
    auto pos = [&](std::size_t at) { return Pos{line, static_cast<int>(at - lineStart) + 1}; };
    auto add = [&](Tok kind, std::size_t at) {
        tokens.push_back({kind, pos(at), "", 0});
        return &tokens.back();
    };
    auto skipComment = [&](std::size_t& i) {
        while (i < src.size() && src[i] != '\n' && src[i] != '\r') ++i;
    };
    for (std::size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (c == '\n' || c == '\r') {
            if (tokens.empty() || tokens.back().kind != Tok::Newline) add(Tok::Newline, i);
            if (c == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
            ++i;
            ++line;
            lineStart = i;
            continue;
        }
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '\'') {
            skipComment(i);
            continue;
        }
        if (IsNameStart(c)) {
            const std::size_t from = i;
            while (i < src.size() && IsNamePart(src[i])) ++i;
            std::string word(src.substr(from, i - from));
            for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (word == "REM") {
                skipComment(i);
                continue;
            }
            Tok kind = Tok::Name;
            for (const auto& [w, tok] : kWords)
                if (w == word) kind = tok;
            if (kind == Tok::End) {  // LET, GOTO, GOSUB: not in the exam's programs
                errors.push_back({pos(from), "оператор " + word + " не поддерживается"});
                continue;
            }
            if (i < src.size() && (src[i] == '%' || src[i] == '&' || src[i] == '$' || src[i] == '!' || src[i] == '#')) {
                errors.push_back({pos(i), "имена с суффиксом типа (A%, S$) не поддерживаются: тип задаёт DIM … AS INTEGER"});
                ++i;
            }
            Token* t = add(kind, from);
            t->text = std::move(word);
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t from = i;
            std::int64_t value = 0;
            bool tooLarge = false;
            while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i]))) {
                const int d = src[i] - '0';
                if (value > (std::numeric_limits<std::int64_t>::max() - d) / 10) tooLarge = true;
                else value = value * 10 + d;
                ++i;
            }
            if (i < src.size() && (src[i] == '.' || IsNameStart(src[i]))) {
                errors.push_back({pos(i), "в программе только целые числа"});
                while (i < src.size() && (IsNamePart(src[i]) || src[i] == '.')) ++i;
            }
            if (tooLarge) errors.push_back({pos(from), "число слишком большое"});
            add(Tok::Number, from)->value = value;
            continue;
        }
        if (c == '"') {
            const std::size_t from = i++;
            std::string text;
            while (i < src.size() && src[i] != '"' && src[i] != '\n' && src[i] != '\r') text += src[i++];
            if (i >= src.size() || src[i] != '"') errors.push_back({pos(from), "строка не закрыта кавычкой"});
            else ++i;
            add(Tok::String, from)->text = std::move(text);
            continue;
        }
        const std::size_t from = i;
        const char n = i + 1 < src.size() ? src[i + 1] : '\0';
        Tok kind = Tok::End;
        std::size_t length = 1;
        switch (c) {
        case '+': kind = Tok::Plus; break;
        case '-': kind = Tok::Minus; break;
        case '*': kind = Tok::Star; break;
        case '\\': kind = Tok::Backslash; break;
        case '/': kind = Tok::Slash; break;
        case '=': kind = Tok::Equal; break;
        case '(': kind = Tok::LParen; break;
        case ')': kind = Tok::RParen; break;
        case ',': kind = Tok::Comma; break;
        case ';': kind = Tok::Semicolon; break;
        case ':': kind = Tok::Colon; break;
        case '<':
            kind = n == '>' ? Tok::NotEqual : n == '=' ? Tok::LessEqual : Tok::Less;
            length = n == '>' || n == '=' ? 2 : 1;
            break;
        case '>':
            kind = n == '=' ? Tok::GreaterEqual : Tok::Greater;
            length = n == '=' ? 2 : 1;
            break;
        default: break;
        }
        if (kind == Tok::End) {
            const auto byte = static_cast<unsigned char>(c);
            std::size_t width = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            errors.push_back({pos(from), "непонятный знак «" + std::string(src.substr(from, width)) + "»"});
            i += width;
            continue;
        }
        add(kind, from);
        i += length;
    }
    if (tokens.empty() || tokens.back().kind != Tok::Newline) add(Tok::Newline, src.size());
    add(Tok::End, src.size());
    return tokens;
}

}  // namespace basic
