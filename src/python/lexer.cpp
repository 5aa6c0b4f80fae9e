// Python's tokenizer: logical lines, indentation with CPython's tab rules, literals and its error messages.
#include "lexer.h"

#include <gmpxx.h>

#include <array>
#include <cstdio>

namespace python {
namespace {

constexpr int kMaxIndentLevels = 100;  // CPython's limit
constexpr int kMaxBracketDepth = 200;  // CPython's limit

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters of the alphabets pupils name variables in; other non-ASCII characters are not part of names.
bool IsNameCodePoint(char32_t c) {
    if (c == 0xD7 || c == 0xF7) return false;
    return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c <= 0x2FF) || (c >= 0x370 && c <= 0x3FF && c != 0x37E && c != 0x387) ||
           (c >= 0x400 && c <= 0x52F && (c < 0x482 || c > 0x482)) || (c >= 0x1E00 && c <= 0x1FFF) ||
           (c >= 0x4E00 && c <= 0x9FFF);
}

// Decodes one UTF-8 sequence; length 0 for a malformed one.
char32_t Decode(std::string_view s, std::size_t i, int& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    length = 0;
    if (b < 0x80) {
        length = 1;
        return b;
    }
    int n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) return 0;
    char32_t c = b & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((t & 0xC0) != 0x80) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    length = n;
    return c;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const std::array<std::string_view, 35> kKeywords = {
    "False", "None",   "True",  "and",    "as",       "assert", "async", "await",  "break",
    "class", "continue", "def", "del",    "elif",     "else",   "except", "finally", "for",
    "from",  "global", "if",    "import", "in",       "is",     "lambda", "nonlocal", "not",
    "or",    "pass",   "raise", "return", "try",      "while",  "with",  "yield"};

// Longest first, so the first match is the longest.
const std::array<std::string_view, 47> kOperators = {
    "**=", "//=", ">>=", "<<=", "...", "->", ":=", "**", "//", "<<", ">>", "<=", ">=", "==", "!=", "+=",
    "-=",  "*=",  "/=",  "%=",  "&=",  "|=", "^=", "@=", "+",  "-",  "*",  "/",  "%",  "@",  "&",  "|",
    "^",   "~",   "<",   ">",   "(",   ")",  "[",  "]",  "{",  "}",  ",",  ":",  ".",  ";",  "="};

class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    Tokens Run() {
        try {
            Scan();
        } catch (const LexError& e) {
            Token t;
            t.kind = Tok::Error;
            t.pos = e.diagnostic.pos;
            out_.tokens.push_back(std::move(t));
            out_.error = e;
        }
        return std::move(out_);
    }

private:
    char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }
    bool AtEnd() const { return i_ >= s_.size(); }
    Pos Here() const { return {line_, col_}; }

    [[noreturn]] void Fail(Pos pos, std::string message, bool unclosed = false) {
        throw LexError{{pos, std::move(message)}, unclosed};
    }

    // Moves one character (a whole UTF-8 sequence) forward on the current line.
    void Advance() {
        int length = 0;
        Decode(s_, i_, length);
        i_ += static_cast<std::size_t>(length > 0 ? length : 1);
        ++col_;
    }
    void NewLine() {
        lastCol_ = col_;
        ++i_;
        ++line_;
        col_ = 1;
    }

    void Emit(Tok kind, Pos pos, std::string text = {}) {
        Token t;
        t.kind = kind;
        t.pos = pos;
        t.text = std::move(text);
        out_.tokens.push_back(std::move(t));
    }

    bool LineHasTokens() const { return !out_.tokens.empty() && out_.tokens.back().kind != Tok::Newline &&
                                        out_.tokens.back().kind != Tok::Indent && out_.tokens.back().kind != Tok::Dedent; }

    void Scan() {
        bool lineStart = true;
        while (true) {
            if (lineStart && brackets_.empty()) {
                if (!Indentation()) break;
                lineStart = false;
            }
            while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\f')) Advance();
            if (AtEnd()) break;
            const char c = s_[i_];
            if (c == '#') {
                while (!AtEnd() && s_[i_] != '\n') Advance();
                continue;
            }
            if (c == '\n') {
                if (brackets_.empty()) {
                    if (LineHasTokens()) Emit(Tok::Newline, Here());
                    lineStart = true;
                }
                NewLine();
                continue;
            }
            if (c == '\\') {
                const Pos at = Here();
                if (At(i_ + 1) == '\n') {
                    Advance();
                    NewLine();
                    if (AtEnd()) Fail(at, "SyntaxError: неожиданный конец программы после «\\»");
                    continue;
                }
                if (i_ + 1 >= s_.size()) Fail({line_, col_ + 1}, "SyntaxError: неожиданный конец программы после «\\»");
                Fail({line_, col_ + 1}, "SyntaxError: после «\\», продолжающего строку, не может быть других символов");
            }
            OneToken();
        }
        End();
    }

    // Measures a line's indentation and emits INDENT/DEDENT; false at the end of the text.
    bool Indentation() {
        while (true) {
            int col = 0;
            int alt = 0;
            while (!AtEnd()) {
                const char c = s_[i_];
                if (c == ' ') {
                    ++col;
                    ++alt;
                } else if (c == '\t') {
                    col = (col / 8 + 1) * 8;
                    ++alt;
                } else if (c == '\f') {
                    col = alt = 0;
                } else {
                    break;
                }
                Advance();
            }
            if (AtEnd()) return false;
            if (s_[i_] == '#') {
                while (!AtEnd() && s_[i_] != '\n') Advance();
                if (AtEnd()) return false;
            }
            if (s_[i_] == '\n') {  // a blank line or only a comment: no tokens, no indentation
                NewLine();
                continue;
            }
            if (s_[i_] == '\\' && At(i_ + 1) == '\n') return true;  // a continued blank start: CPython treats it as text
            Indent(col, alt);
            return true;
        }
    }

    void Indent(int col, int alt) {
        const Pos at{line_, 1};
        if (col == indents_.back()) {
            if (alt != alts_.back()) Fail(at, "TabError: отступы сделаны то табуляцией, то пробелами");
        } else if (col > indents_.back()) {
            if (alt <= alts_.back()) Fail(at, "TabError: отступы сделаны то табуляцией, то пробелами");
            if (static_cast<int>(indents_.size()) >= kMaxIndentLevels)
                Fail(at, "IndentationError: слишком много уровней отступа");
            indents_.push_back(col);
            alts_.push_back(alt);
            Emit(Tok::Indent, Here());
        } else {
            while (indents_.size() > 1 && col < indents_.back()) {
                indents_.pop_back();
                alts_.pop_back();
                Emit(Tok::Dedent, Here());
            }
            if (col != indents_.back())
                Fail({line_, col_}, "IndentationError: отступ не совпадает ни с одним из внешних уровней");
            if (alt != alts_.back()) Fail(at, "TabError: отступы сделаны то табуляцией, то пробелами");
        }
    }

    void End() {
        if (!brackets_.empty()) {
            const Bracket& b = brackets_.back();
            Fail(b.pos, std::string("SyntaxError: скобка «") + b.c + "» не закрыта", true);
        }
        // The end sits after the last character of the last line, as CPython places it.
        const Pos end = !s_.empty() && s_.back() == '\n' ? Pos{line_ - 1, lastCol_} : Here();
        if (LineHasTokens()) Emit(Tok::Newline, end);
        while (indents_.size() > 1) {
            indents_.pop_back();
            Emit(Tok::Dedent, end);
        }
        Emit(Tok::End, end);
    }

    void OneToken() {
        const char c = s_[i_];
        if (IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80) {
            NameOrString();
        } else if (IsDigit(c) || (c == '.' && IsDigit(At(i_ + 1)))) {
            Number();
        } else if (c == '\'' || c == '"') {
            String({}, Here());
        } else {
            Operator();
        }
    }

    void NameOrString() {
        const Pos at = Here();
        const std::size_t from = i_;
        while (!AtEnd()) {
            const char c = s_[i_];
            if (IsAsciiLetter(c) || IsDigit(c)) {
                Advance();
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x80) break;
            int length = 0;
            const char32_t cp = Decode(s_, i_, length);
            if (length == 0) Fail(Here(), "SyntaxError: текст программы не в кодировке UTF-8");
            if (!IsNameCodePoint(cp)) {
                if (i_ == from) {
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
                    Fail(Here(), "SyntaxError: недопустимый символ «" + std::string(s_.substr(i_, static_cast<std::size_t>(length))) +
                                     "» (" + code + ")");
                }
                break;
            }
            Advance();
        }
        std::string word(s_.substr(from, i_ - from));
        if (!AtEnd() && (s_[i_] == '\'' || s_[i_] == '"') && word.size() <= 2) {
            std::string prefix;
            for (char ch : word) prefix += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
            static const std::array<std::string_view, 10> kPrefixes = {"r", "u", "b", "f", "br", "rb", "fr", "rf", "ur", ""};
            for (std::string_view p : kPrefixes) {
                if (p == prefix && prefix != "ur") {
                    String(prefix, at);
                    return;
                }
            }
        }
        bool keyword = false;
        for (std::string_view k : kKeywords) keyword = keyword || k == word;
        Emit(keyword ? Tok::Keyword : Tok::Name, at, std::move(word));
    }

    void Digits(bool (*valid)(char), const char* kind, Pos at) {
        bool any = false;
        while (!AtEnd()) {
            if (valid(s_[i_])) {
                any = true;
                Advance();
            } else if (s_[i_] == '_' && any && valid(At(i_ + 1))) {
                Advance();
            } else {
                break;
            }
        }
        if (!any) Fail(at, std::string("SyntaxError: неверная запись ") + kind + " числа");
    }

    void Number() {
        const Pos at = Here();
        const std::size_t from = i_;
        Token t;
        t.kind = Tok::Number;
        t.pos = at;
        int base = 10;
        const char second = static_cast<char>(At(i_ + 1) | 0x20);
        if (s_[i_] == '0' && (second == 'x' || second == 'o' || second == 'b')) {
            Advance();
            Advance();
            base = second == 'x' ? 16 : second == 'o' ? 8 : 2;
            if (At(i_) == '_') Advance();
            if (base == 16) Digits([](char ch) { return HexValue(ch) >= 0; }, "шестнадцатеричного", at);
            if (base == 8) Digits([](char ch) { return ch >= '0' && ch <= '7'; }, "восьмеричного", at);
            if (base == 2) Digits([](char ch) { return ch == '0' || ch == '1'; }, "двоичного", at);
        } else {
            if (s_[i_] != '.') Digits(IsDigit, "десятичного", at);
            const bool intPart = i_ > from;
            if (At(i_) == '.' ) {
                t.real = true;
                Advance();
                if (IsDigit(At(i_))) Digits(IsDigit, "десятичного", at);
            }
            if ((At(i_) | 0x20) == 'e' && (IsDigit(At(i_ + 1)) || ((At(i_ + 1) == '+' || At(i_ + 1) == '-') && IsDigit(At(i_ + 2))))) {
                t.real = true;
                Advance();
                if (At(i_) == '+' || At(i_) == '-') Advance();
                Digits(IsDigit, "десятичного", at);
            }
            if ((At(i_) | 0x20) == 'j') {
                t.real = true;
                Advance();
            }
            if (!t.real && intPart && s_[from] == '0') {
                for (std::size_t k = from; k < i_; ++k)
                    if (s_[k] != '0' && s_[k] != '_')
                        Fail(at, "SyntaxError: десятичное число не может начинаться с нуля (для восьмеричных пишут 0o)");
            }
        }
        if (!AtEnd() && (IsAsciiLetter(s_[i_]) || IsDigit(s_[i_]) || static_cast<unsigned char>(s_[i_]) >= 0x80))
            Fail(at, "SyntaxError: неверная запись числа");
        std::string text;
        for (std::size_t k = from; k < i_; ++k)
            if (s_[k] != '_') text += s_[k];
        t.text = text;
        if (!t.real) {
            const mpz_class v(base == 10 ? text : text.substr(2), base);
            if (v.fits_slong_p()) {
                t.value = v.get_si();
            } else {
                t.big = true;
                t.digits = v.get_str();
            }
        }
        out_.tokens.push_back(std::move(t));
    }

    void String(const std::string& prefix, Pos at) {
        Token t;
        t.kind = Tok::String;
        t.pos = at;
        t.prefix = prefix;
        const bool raw = prefix.find('r') != std::string::npos;
        const char quote = s_[i_];
        t.triple = At(i_ + 1) == quote && At(i_ + 2) == quote;
        const int open = t.triple ? 3 : 1;
        for (int k = 0; k < open; ++k) Advance();
        std::string value;
        while (true) {
            if (AtEnd()) {
                Fail(at, std::string(t.triple ? "SyntaxError: не закончена строка в тройных кавычках"
                                               : "SyntaxError: не закончена строка") +
                             " (замечено в строке " + std::to_string(line_) + ")");
            }
            const char c = s_[i_];
            if (c == quote && (!t.triple || (At(i_ + 1) == quote && At(i_ + 2) == quote))) {
                for (int k = 0; k < open; ++k) Advance();
                break;
            }
            if (c == '\n') {
                if (!t.triple) Fail(at, "SyntaxError: не закончена строка (замечено в строке " + std::to_string(line_) + ")");
                value += '\n';
                NewLine();
                continue;
            }
            if (c == '\\') {
                Escape(raw, at, value);
                continue;
            }
            const std::size_t from = i_;
            Advance();
            value.append(s_.substr(from, i_ - from));
        }
        t.text = std::move(value);
        out_.tokens.push_back(std::move(t));
    }

    void Escape(bool raw, Pos at, std::string& value) {
        const char next = At(i_ + 1);
        if (next == '\n') {  // a backslash at the end of a line continues the literal
            if (raw) value += "\\\n";
            Advance();
            NewLine();
            return;
        }
        if (raw || next == '\0') {
            value += '\\';
            Advance();
            if (i_ < s_.size() && (s_[i_] == '\\' || s_[i_] == '\'' || s_[i_] == '"')) {
                value += s_[i_];
                Advance();
            }
            return;
        }
        Advance();  // the backslash
        switch (next) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case '\\': value += '\\'; break;
        case '\'': value += '\''; break;
        case '"': value += '"'; break;
        case 'a': value += '\a'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'v': value += '\v'; break;
        case 'x': case 'u': case 'U': {
            const int count = next == 'x' ? 2 : next == 'u' ? 4 : 8;
            char32_t code = 0;
            for (int k = 1; k <= count; ++k) {
                const int h = HexValue(At(i_ + static_cast<std::size_t>(k)));
                if (h < 0) Fail(at, std::string("SyntaxError: неполная запись \\") + next + " в строке");
                code = code * 16 + static_cast<char32_t>(h);
            }
            if (code > 0x10FFFF) Fail(at, "SyntaxError: неверная запись \\U в строке");
            for (int k = 0; k <= count; ++k) Advance();
            Encode(code, value);
            return;
        }
        case 'N': Fail(at, "SyntaxError: запись \\N{...} в строке не поддерживается");
        default:
            if (next >= '0' && next <= '7') {
                char32_t code = 0;
                int k = 0;
                while (k < 3 && At(i_) >= '0' && At(i_) <= '7') {
                    code = code * 8 + static_cast<char32_t>(At(i_) - '0');
                    Advance();
                    ++k;
                }
                Encode(code, value);
                return;
            }
            value += '\\';  // an unknown escape keeps its backslash
            return;
        }
        Advance();
    }

    void Operator() {
        const Pos at = Here();
        for (std::string_view op : kOperators) {
            if (s_.substr(i_, op.size()) != op) continue;
            for (std::size_t k = 0; k < op.size(); ++k) Advance();
            if (op == "(" || op == "[" || op == "{") {
                if (static_cast<int>(brackets_.size()) >= kMaxBracketDepth)
                    Fail(at, "SyntaxError: слишком много вложенных скобок");
                brackets_.push_back({op[0], at});
            } else if (op == ")" || op == "]" || op == "}") {
                if (brackets_.empty()) Fail(at, "SyntaxError: лишняя закрывающая скобка «" + std::string(op) + "»");
                const Bracket open = brackets_.back();
                const char expected = open.c == '(' ? ')' : open.c == '[' ? ']' : '}';
                if (op[0] != expected) {
                    std::string where = open.pos.line != at.line ? " в строке " + std::to_string(open.pos.line) : "";
                    Fail(at, "SyntaxError: скобка «" + std::string(op) + "» не подходит к открывающей «" +
                                 std::string(1, open.c) + "»" + where);
                }
                brackets_.pop_back();
            }
            Emit(Tok::Op, at, std::string(op));
            return;
        }
        const auto byte = static_cast<unsigned char>(s_[i_]);
        if (byte < 0x20 || byte == 0x7F) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(byte));
            Fail(at, std::string("SyntaxError: недопустимый непечатаемый символ ") + code);
        }
        // '$', '?', '!', '`': CPython's parser calls these invalid syntax where it meets them.
        const std::size_t from = i_;
        Advance();
        Token t;
        t.kind = Tok::Op;
        t.pos = at;
        t.text = std::string(s_.substr(from, i_ - from));
        out_.tokens.push_back(std::move(t));
    }

    struct Bracket {
        char c;
        Pos pos;
    };

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    int col_ = 1;
    int lastCol_ = 1;  // where the line before the current one ended
    std::vector<int> indents_{0};
    std::vector<int> alts_{0};
    std::vector<Bracket> brackets_;
    Tokens out_;
};

}  // namespace

int CharCount(std::string_view text) {
    int n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

Tokens Tokenize(std::string_view source) { return Lexer(source).Run(); }

std::string Describe(const Token& t) {
    switch (t.kind) {
    case Tok::End: return "конец программы";
    case Tok::Newline: return "конец строки";
    case Tok::Indent: return "отступ";
    case Tok::Dedent: return "конец блока";
    case Tok::Name: return "имя " + t.text;
    case Tok::Number: return "число";
    case Tok::String: return "строка";
    case Tok::Keyword:
    case Tok::Op: return "«" + t.text + "»";
    case Tok::Error: return "ошибка";
    }
    return "?";
}

}  // namespace python
