// КуМир's tokens. Columns count characters, not bytes, so that a message points where the eye looks.
#include "lexer.h"

#include <array>
#include <limits>
#include <utility>

namespace kumir {
namespace {

constexpr std::array<std::pair<std::string_view, Tok>, 30> kWords{{
    {"алг", Tok::Alg},     {"нач", Tok::Nach},    {"кон", Tok::Kon},       {"цел", Tok::Cel},
    {"лог", Tok::Log},     {"таб", Tok::Tab},     {"нц", Tok::Nc},         {"кц", Tok::Kc},
    {"кц_при", Tok::KcPri}, {"для", Tok::Dlya},   {"от", Tok::Ot},         {"до", Tok::Do},
    {"шаг", Tok::Shag},    {"пока", Tok::Poka},   {"раз", Tok::Raz},       {"если", Tok::Esli},
    {"то", Tok::To},       {"иначе", Tok::Inache}, {"все", Tok::Vse},      {"выбор", Tok::Vybor},
    {"при", Tok::Pri},     {"ввод", Tok::Vvod},   {"вывод", Tok::Vyvod},   {"нс", Tok::Ns},
    {"выход", Tok::Vyhod}, {"и", Tok::And},       {"или", Tok::Or},        {"не", Tok::Not},
    {"да", Tok::Yes},      {"нет", Tok::No},
}};

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Cyrillic letters in UTF-8: D0 80..D1 9F, Ё and ё included.
bool IsCyrillicLead(unsigned char c) { return c == 0xD0 || c == 0xD1; }

class Lexer {
public:
    Lexer(std::string_view source, std::vector<Diagnostic>& errors) : s_(source), errors_(errors) {
        if (s_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    }

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        while (true) {
            SkipBlanks();
            Token t;
            t.pos = {line_, column_};
            if (at_ >= s_.size()) {
                t.kind = Tok::End;
                tokens.push_back(t);
                return tokens;
            }
            const auto c = static_cast<unsigned char>(s_[at_]);
            if (c == '\n' || c == '\r') {
                if (c == '\r' && at_ + 1 < s_.size() && s_[at_ + 1] == '\n') ++at_;
                ++at_;
                ++line_;
                column_ = 1;
                t.kind = Tok::Newline;
            } else if (c == '|') {
                while (at_ < s_.size() && s_[at_] != '\n' && s_[at_] != '\r') Advance();
                continue;
            } else if (IsAsciiLetter(c) || IsCyrillicLead(c)) {
                Word(t);
            } else if (IsDigit(c)) {
                Number(t);
            } else if (c == '"' || c == '\'') {
                String(t, static_cast<char>(c));
            } else if (!Symbol(t)) {
                errors_.push_back({t.pos, "непонятный символ «" + std::string(CharAt(at_)) + "»"});
                Advance();
                continue;
            }
            tokens.push_back(std::move(t));
        }
    }

private:
    std::string_view CharAt(std::size_t i) const {
        const auto c = static_cast<unsigned char>(s_[i]);
        const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        return s_.substr(i, std::min(n, s_.size() - i));
    }
    // One character forward (a whole UTF-8 sequence).
    void Advance() {
        at_ += CharAt(at_).size();
        ++column_;
    }
    void SkipBlanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) Advance();
    }

    void Word(Token& t) {
        const std::size_t from = at_;
        while (at_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[at_]);
            if (!(IsAsciiLetter(c) || IsDigit(c) || (IsCyrillicLead(c) && at_ + 1 < s_.size()))) break;
            Advance();
        }
        t.text = std::string(s_.substr(from, at_ - from));
        t.kind = Tok::Name;
        for (const auto& [word, kind] : kWords)
            if (t.text == word) t.kind = kind;
        // "кц при" is the same as "кц_при".
        if (t.kind == Tok::Kc) {
            std::size_t look = at_;
            while (look < s_.size() && (s_[look] == ' ' || s_[look] == '\t')) ++look;
            const std::string_view pri = "при";
            if (s_.substr(look, pri.size()) == pri &&
                (look + pri.size() >= s_.size() || !(IsAsciiLetter(static_cast<unsigned char>(s_[look + pri.size()])) ||
                                                     IsCyrillicLead(static_cast<unsigned char>(s_[look + pri.size()])) ||
                                                     IsDigit(static_cast<unsigned char>(s_[look + pri.size()]))))) {
                while (at_ < look) Advance();
                for (int k = 0; k < 3; ++k) Advance();
                t.kind = Tok::KcPri;
            }
        }
    }

    void Number(Token& t) {
        t.kind = Tok::Number;
        const std::size_t from = at_;
        bool tooBig = false;
        while (at_ < s_.size() && IsDigit(static_cast<unsigned char>(s_[at_]))) {
            const int digit = s_[at_] - '0';
            if (t.value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) tooBig = true;
            else t.value = t.value * 10 + digit;
            Advance();
        }
        t.text = std::string(s_.substr(from, at_ - from));
        if (tooBig) errors_.push_back({t.pos, "слишком большое число " + t.text});
        if (at_ < s_.size() && (s_[at_] == '.' || IsAsciiLetter(static_cast<unsigned char>(s_[at_])))) {
            errors_.push_back({t.pos, "вещественные числа не поддерживаются: только целые"});
            while (at_ < s_.size() && (s_[at_] == '.' || IsDigit(static_cast<unsigned char>(s_[at_])) ||
                                       IsAsciiLetter(static_cast<unsigned char>(s_[at_]))))
                Advance();
        }
    }

    void String(Token& t, char quote) {
        t.kind = Tok::String;
        Advance();
        const std::size_t from = at_;
        while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n' && s_[at_] != '\r') Advance();
        t.text = std::string(s_.substr(from, at_ - from));
        if (at_ >= s_.size() || s_[at_] != quote) {
            errors_.push_back({t.pos, "строка не закрыта кавычкой"});
            return;
        }
        Advance();
    }

    bool Symbol(Token& t) {
        const std::string_view rest = s_.substr(at_);
        static constexpr std::array<std::pair<std::string_view, Tok>, 24> kSymbols{{
            {":=", Tok::Assign}, {"<>", Tok::NotEqual}, {"<=", Tok::LessEqual}, {">=", Tok::GreaterEqual},
            {"**", Tok::Power}, {"≠", Tok::NotEqual}, {"≤", Tok::LessEqual}, {"≥", Tok::GreaterEqual},
            {"+", Tok::Plus}, {"-", Tok::Minus}, {"*", Tok::Star}, {"/", Tok::Slash}, {"=", Tok::Equal},
            {"<", Tok::Less}, {">", Tok::Greater}, {":", Tok::Colon}, {";", Tok::Semicolon}, {",", Tok::Comma},
            {"(", Tok::LParen}, {")", Tok::RParen}, {"[", Tok::LBracket}, {"]", Tok::RBracket},
            {"−", Tok::Minus}, {"×", Tok::Star},
        }};
        for (const auto& [text, kind] : kSymbols) {
            if (!rest.starts_with(text)) continue;
            t.kind = kind;
            t.text = std::string(text);
            const std::size_t end = at_ + text.size();
            while (at_ < end) Advance();
            return true;
        }
        return false;
    }

    std::string_view s_;
    std::vector<Diagnostic>& errors_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

std::string Describe(Tok kind) {
    for (const auto& [word, k] : kWords)
        if (k == kind) return "«" + std::string(word) + "»";
    switch (kind) {
    case Tok::End: return "конец текста";
    case Tok::Newline: return "конец строки";
    case Tok::Name: return "имя";
    case Tok::Number: return "число";
    case Tok::String: return "строка";
    case Tok::Plus: return "«+»";
    case Tok::Minus: return "«-»";
    case Tok::Star: return "«*»";
    case Tok::Power: return "«**»";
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
    case Tok::LParen: return "«(»";
    case Tok::RParen: return "«)»";
    case Tok::LBracket: return "«[»";
    case Tok::RBracket: return "«]»";
    default: return "слово";
    }
}

std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors) {
    return Lexer(source, errors).Run();
}

}  // namespace kumir
