// The lexer: positions count lines from 1 and characters (not bytes) from 1. Comments nest as in Free Pascal's
// objfpc mode: "{" inside "{ }" and "(*" inside "(* *)" open a deeper level, each kind counting only its own.
#include "lexer.h"

#include <array>
#include <utility>

namespace pascal {
namespace {

constexpr std::array<std::pair<std::string_view, Tok>, 26> kKeywords = {{
    {"program", Tok::Program}, {"const", Tok::Const}, {"var", Tok::Var},     {"array", Tok::Array},
    {"of", Tok::Of},           {"begin", Tok::Begin}, {"end", Tok::EndKw},   {"if", Tok::If},
    {"then", Tok::Then},       {"else", Tok::Else},   {"for", Tok::For},     {"to", Tok::To},
    {"downto", Tok::Downto},   {"do", Tok::Do},       {"while", Tok::While}, {"repeat", Tok::Repeat},
    {"until", Tok::Until},     {"div", Tok::Div},     {"mod", Tok::Mod},     {"and", Tok::And},
    {"or", Tok::Or},           {"not", Tok::Not},     {"true", Tok::True},   {"false", Tok::False},
    {"case", Tok::Case},       {"otherwise", Tok::Otherwise},
}};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

class Lexer {
public:
    Lexer(std::string_view source, std::vector<Diagnostic>& errors) : src_(source), errors_(errors) {
        if (src_.starts_with(kUtf8Bom)) at_ = kUtf8Bom.size();  // Windows editors write one; it is not a column
    }

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        tokens.reserve(src_.size() / 4 + 16);  // about a token per few characters: few regrowth copies of long sources
        for (;;) {
            SkipBlanksAndComments();
            Token t;
            t.pos = Here();
            if (at_ >= src_.size()) {
                tokens.push_back(std::move(t));
                return tokens;
            }
            if (Lex(t)) tokens.push_back(std::move(t));
        }
    }

private:
    Pos Here() const { return {line_, column_}; }
    char Peek(std::size_t ahead = 0) const { return at_ + ahead < src_.size() ? src_[at_ + ahead] : '\0'; }

    // Moves one character on; a UTF-8 sequence counts as one column.
    void Step() {
        const char c = src_[at_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
            return;
        }
        while (at_ < src_.size() && (static_cast<unsigned char>(src_[at_]) & 0xC0) == 0x80) ++at_;
        ++column_;
    }

    void Error(Pos pos, std::string message) { errors_.push_back({pos, std::move(message)}); }

    void SkipBlanksAndComments() {
        for (;;) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                Step();
            } else if (c == '{') {
                SkipBraceComment();
            } else if (c == '(' && Peek(1) == '*') {
                SkipParenComment();
            } else if (c == '/' && Peek(1) == '/') {
                while (at_ < src_.size() && Peek() != '\n') Step();
            } else {
                return;
            }
        }
    }

    void SkipBraceComment() {
        const Pos start = Here();
        Step();
        for (int level = 1; level > 0; Step()) {
            if (at_ >= src_.size()) return Error(start, "комментарий «{» не закрыт");
            if (Peek() == '{') ++level;
            if (Peek() == '}') --level;
        }
    }

    // Free Pascal's own reading of "(* *)": a "(*" that a ")" follows at once closes a level rather than opening
    // one, so "(*(*)" is a whole comment and "(*)" opens one.
    void SkipParenComment() {
        const Pos start = Here();
        Step();
        Step();
        int level = 1;
        enum { None, Star, Paren, ParenStar } seen = None;
        while (level > 0) {
            if (at_ >= src_.size()) return Error(start, "комментарий «(*» не закрыт");
            const char c = Peek();
            if (seen == ParenStar && c != ')') ++level;
            if (c == '*') {
                seen = seen == Paren ? ParenStar : Star;
            } else if (c == ')' && (seen == Star || seen == ParenStar)) {
                --level;
                seen = None;
            } else {
                seen = c == '(' ? Paren : None;
            }
            Step();
        }
    }

    bool Lex(Token& t) {
        const char c = Peek();
        if (IsLetter(c)) return LexName(t);
        if (IsDigit(c)) return LexNumber(t);
        if (c == '\'' || c == '#') return LexString(t);
        return LexSymbol(t);
    }

    bool LexName(Token& t) {
        while (IsLetter(Peek()) || IsDigit(Peek())) {
            t.spelling += Peek();
            t.text += Lower(Peek());
            Step();
        }
        t.kind = Tok::Name;
        for (const auto& [word, kind] : kKeywords) {
            if (word == t.text) t.kind = kind;
        }
        return true;
    }

    bool LexNumber(Token& t) {
        bool tooBig = false;
        std::uint64_t v = 0;
        while (IsDigit(Peek())) {
            v = v * 10 + static_cast<std::uint64_t>(Peek() - '0');
            if (v > static_cast<std::uint64_t>(INT64_MAX)) tooBig = true;
            Step();
        }
        if ((Peek() == '.' && IsDigit(Peek(1))) || Lower(Peek()) == 'e') {
            while (IsDigit(Peek()) || Peek() == '.' || Lower(Peek()) == 'e') Step();
            t.kind = Tok::Real;
            return true;
        }
        if (tooBig) Error(t.pos, "слишком большое число");
        t.kind = Tok::Number;
        t.value = tooBig ? 0 : static_cast<std::int64_t>(v);
        return true;
    }

    // 'text' with '' for a quote; #65 adds the character with that code; pieces may follow each other.
    bool LexString(Token& t) {
        t.kind = Tok::String;
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '#') {
                Step();
                if (!IsDigit(Peek())) {
                    Error(Here(), "после «#» ожидался код символа");
                    return false;
                }
                int code = 0;
                while (IsDigit(Peek())) {
                    code = code < 1000 ? code * 10 + (Peek() - '0') : code;
                    Step();
                }
                if (code > 255) {
                    Error(t.pos, "код символа больше 255");
                    return false;
                }
                t.text += static_cast<char>(code);
                continue;
            }
            Step();
            for (;;) {
                if (at_ >= src_.size() || Peek() == '\n') {
                    Error(t.pos, "строка не закрыта: нет «'»");
                    return false;
                }
                if (Peek() == '\'') {
                    if (Peek(1) != '\'') break;
                    Step();
                }
                const std::size_t from = at_;
                Step();
                t.text.append(src_.substr(from, at_ - from));
            }
            Step();
        }
        return true;
    }

    bool LexSymbol(Token& t) {
        const char c = Peek();
        const char n = Peek(1);
        auto two = [&](Tok kind) {
            Step();
            Step();
            t.kind = kind;
            return true;
        };
        auto one = [&](Tok kind) {
            Step();
            t.kind = kind;
            return true;
        };
        if (c == ':' && n == '=') return two(Tok::Assign);
        if (c == '<' && n == '>') return two(Tok::NotEqual);
        if (c == '<' && n == '=') return two(Tok::LessEqual);
        if (c == '>' && n == '=') return two(Tok::GreaterEqual);
        if (c == '.' && n == '.') return two(Tok::DotDot);
        switch (c) {
        case '+': return one(Tok::Plus);
        case '-': return one(Tok::Minus);
        case '*': return one(Tok::Star);
        case '/': return one(Tok::Slash);
        case '=': return one(Tok::Equal);
        case '<': return one(Tok::Less);
        case '>': return one(Tok::Greater);
        case ':': return one(Tok::Colon);
        case ';': return one(Tok::Semicolon);
        case ',': return one(Tok::Comma);
        case '.': return one(Tok::Dot);
        case '(': return one(Tok::LParen);
        case ')': return one(Tok::RParen);
        case '[': return one(Tok::LBracket);
        case ']': return one(Tok::RBracket);
        default: break;
        }
        const std::size_t from = at_;
        Step();
        Error(t.pos, "недопустимый символ «" + std::string(src_.substr(from, at_ - from)) + "»");
        return false;
    }

    std::string_view src_;
    std::vector<Diagnostic>& errors_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

std::string Describe(Tok kind) {
    switch (kind) {
    case Tok::End: return "конец текста";
    case Tok::Name: return "имя";
    case Tok::Number: return "число";
    case Tok::String: return "строка";
    case Tok::Real: return "вещественное число";
    case Tok::Plus: return "«+»";
    case Tok::Minus: return "«-»";
    case Tok::Star: return "«*»";
    case Tok::Slash: return "«/»";
    case Tok::Equal: return "«=»";
    case Tok::NotEqual: return "«<>»";
    case Tok::Less: return "«<»";
    case Tok::LessEqual: return "«<=»";
    case Tok::Greater: return "«>»";
    case Tok::GreaterEqual: return "«>=»";
    case Tok::Assign: return "«:=»";
    case Tok::Colon: return "«:»";
    case Tok::Semicolon: return "«;»";
    case Tok::Comma: return "«,»";
    case Tok::Dot: return "«.»";
    case Tok::DotDot: return "«..»";
    case Tok::LParen: return "«(»";
    case Tok::RParen: return "«)»";
    case Tok::LBracket: return "«[»";
    case Tok::RBracket: return "«]»";
    default: break;
    }
    for (const auto& [word, k] : kKeywords) {
        if (k == kind) return "«" + std::string(word) + "»";
    }
    return "?";
}

std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors) {
    return Lexer(source, errors).Run();
}

}  // namespace pascal
