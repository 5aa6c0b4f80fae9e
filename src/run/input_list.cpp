// Reading pasted lists of runs: a small tokenizer over UTF-8 that knows the exam's typography, then one of three
// shapes (parenthesised runs, runs by line, a range).
#include "input_list.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

enum class TokenKind { Number, Open, Close, Semicolon, Comma, Newline, Range, Stop, Other, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a number in ASCII; an unexpected word as written
    int line = 1;
    int column = 1;
};

// Code points by meaning.
bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F; }
bool IsMinus(char32_t c) { return c == '-' || c == 0x2212 || c == 0x2013; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsOpen(char32_t c) { return c == '(' || c == 0xFF08; }
bool IsClose(char32_t c) { return c == ')' || c == 0xFF09; }
bool IsComma(char32_t c) { return c == ',' || c == 0xFF0C; }
bool IsSemicolon(char32_t c) { return c == ';' || c == 0xFF1B; }

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    }

    Token Next() {
        while (at_ < text_.size() && IsBlank(Peek())) Advance();
        Token t;
        t.line = line_;
        t.column = column_;
        if (at_ >= text_.size()) return t;
        const char32_t c = Peek();
        if (c == '\n') {
            Advance();
            t.kind = TokenKind::Newline;
        } else if (IsOpen(c) || IsClose(c) || IsComma(c) || IsSemicolon(c)) {
            Advance();
            t.kind = IsOpen(c) ? TokenKind::Open : IsClose(c) ? TokenKind::Close : IsComma(c) ? TokenKind::Comma : TokenKind::Semicolon;
        } else if (c == '.' || c == 0x2026) {
            t.kind = Dots();
        } else if (IsDigit(c) || IsMinus(c) || c == '+') {
            Word(t, true);
        } else {
            Word(t, false);
        }
        return t;
    }

private:
    // The code point at the cursor (a malformed byte stands for itself).
    char32_t Peek(std::size_t* length = nullptr) const {
        const auto b = static_cast<unsigned char>(text_[at_]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (at_ + n > text_.size()) n = 1;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(text_[at_ + i]) & 0x3F);
        if (length) *length = n;
        return c;
    }
    void Advance() {
        std::size_t n = 1;
        const char32_t c = Peek(&n);
        at_ += n;
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }
    // ".." or "..." or "…" is a range; one "." ends a list.
    TokenKind Dots() {
        if (Peek() == 0x2026) {
            Advance();
            return TokenKind::Range;
        }
        int dots = 0;
        while (at_ < text_.size() && Peek() == '.') {
            Advance();
            ++dots;
        }
        return dots == 1 ? TokenKind::Stop : dots <= 3 ? TokenKind::Range : TokenKind::Other;
    }
    // Everything up to the next blank or punctuation: a number when it is a sign and digits.
    void Word(Token& t, bool maybeNumber) {
        const std::size_t start = at_;
        bool number = maybeNumber, digits = false;
        while (at_ < text_.size()) {
            std::size_t n = 1;
            const char32_t c = Peek(&n);
            if (IsBlank(c) || c == '\n' || IsOpen(c) || IsClose(c) || IsComma(c) || IsSemicolon(c) || c == 0x2026) break;
            // "5." ends a list and "1..5" is a range, but "1.5" is a word of its own.
            if (c == '.' && !(at_ + 1 < text_.size() && IsDigit(static_cast<unsigned char>(text_[at_ + 1])))) break;
            if (IsDigit(c)) {
                digits = true;
                t.text += static_cast<char>(c);
            } else if (at_ == start && IsMinus(c)) {
                t.text += '-';
            } else if (at_ != start || c != '+') {
                number = false;
            }
            at_ += n;
            ++column_;
        }
        t.kind = number && digits ? TokenKind::Number : TokenKind::Other;
        if (t.kind == TokenKind::Other) t.text = std::string(text_.substr(start, at_ - start));
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
};

std::vector<Token> Tokens(std::string_view text) {
    std::vector<Token> tokens;
    Tokenizer tokenizer(text);
    do {
        tokens.push_back(tokenizer.Next());
    } while (tokens.back().kind != TokenKind::End);
    return tokens;
}

std::string Quoted(std::string_view s) { return "«" + std::string(s) + "»"; }

InputList Refused(const Token& at, std::string message) {
    InputList list;
    list.error = InputListError{at.line, at.column, std::move(message)};
    return list;
}

std::string Unexpected(const Token& t) {
    switch (t.kind) {
    case TokenKind::Other:
        return t.text.find_first_of("0123456789") != std::string::npos ? Quoted(t.text) + " — не целое число"
                                                                         : "ожидалось число, а встретилось " + Quoted(t.text);
    case TokenKind::Open: return "скобка внутри скобок";
    case TokenKind::Close: return "лишняя закрывающая скобка";
    case TokenKind::Range: return "диапазон пишется один, без других чисел: 1..100";
    case TokenKind::Stop: return "точка может стоять только в конце списка";
    default: return "пропущено число";
    }
}

bool IsSeparator(TokenKind k) { return k == TokenKind::Comma || k == TokenKind::Semicolon; }

// One final "." after the last run, as a sentence ends; nothing may follow it.
std::optional<InputList> CheckStop(const std::vector<Token>& tokens, std::size_t i) {
    for (std::size_t j = i + 1; j < tokens.size(); ++j)
        if (tokens[j].kind != TokenKind::Newline && tokens[j].kind != TokenKind::End) return Refused(tokens[i], Unexpected(tokens[i]));
    return std::nullopt;
}

InputList NoRuns() { return Refused(Token{}, "нет ни одного запуска"); }

// "(1, 2); (8, 4)": each run in parentheses.
InputList Parenthesised(const std::vector<Token>& tokens) {
    InputList list;
    for (std::size_t i = 0; i < tokens.size() && tokens[i].kind != TokenKind::End; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Stop) {
            if (auto refused = CheckStop(tokens, i)) return *refused;
            break;
        }
        if (IsSeparator(t.kind) || t.kind == TokenKind::Newline) continue;
        if (t.kind == TokenKind::Number) return Refused(t, "число вне скобок: в этом списке каждый запуск записан в скобках");
        if (t.kind != TokenKind::Open) return Refused(t, Unexpected(t));
        const Token& open = t;
        RunInput run;
        bool wantNumber = true;
        for (++i;; ++i) {
            const Token& u = tokens[i];
            if (u.kind == TokenKind::End) return Refused(open, "скобка не закрыта");
            if (u.kind == TokenKind::Newline) continue;
            if (u.kind == TokenKind::Close) {
                if (run.numbers.empty()) return Refused(open, "пустые скобки: в запуске нет ни одного числа");
                if (wantNumber) return Refused(u, "пропущено число");
                break;
            }
            if (u.kind == TokenKind::Number) {
                run.numbers.push_back(u.text);
                wantNumber = false;
            } else if (IsSeparator(u.kind) && !wantNumber) {
                wantNumber = true;
            } else {
                return Refused(u, Unexpected(u));
            }
        }
        list.runs.push_back(std::move(run));
    }
    return list.runs.empty() ? NoRuns() : list;
}

// "5; 7" or one run a line: ";" and line ends separate runs, "," and blanks the numbers of one run.
InputList ByLine(const std::vector<Token>& tokens) {
    InputList list;
    RunInput run;
    bool afterComma = false;
    const Token* comma = nullptr;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const bool ends = t.kind == TokenKind::End || t.kind == TokenKind::Newline || t.kind == TokenKind::Semicolon ||
                          t.kind == TokenKind::Stop;
        if (ends) {
            if (afterComma) return Refused(*comma, "пропущено число");
            if (!run.numbers.empty()) list.runs.push_back(std::move(run));
            run = {};
            if (t.kind == TokenKind::Stop) {
                if (auto refused = CheckStop(tokens, i)) return *refused;
                break;
            }
            if (t.kind == TokenKind::End) break;
        } else if (t.kind == TokenKind::Number) {
            run.numbers.push_back(t.text);
            afterComma = false;
        } else if (t.kind == TokenKind::Comma && !run.numbers.empty() && !afterComma) {
            afterComma = true;
            comma = &t;
        } else {
            return Refused(t, Unexpected(t));
        }
    }
    return list.runs.empty() ? NoRuns() : list;
}

std::optional<std::int64_t> ToInt64(const std::string& ascii) {
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return v;
}

// The tokens of "LOW..HIGH" without line ends; anything else is refused where it starts.
struct RangeRead {
    std::optional<NumberRange> range;
    std::optional<InputListError> error;
};

RangeRead ReadRange(const std::vector<Token>& all) {
    std::vector<Token> tokens;
    for (const Token& t : all)
        if (t.kind != TokenKind::Newline && t.kind != TokenKind::End) tokens.push_back(t);
    const auto refuse = [](const Token& t, std::string message) {
        return RangeRead{std::nullopt, InputListError{t.line, t.column, std::move(message)}};
    };
    const TokenKind shape[] = {TokenKind::Number, TokenKind::Range, TokenKind::Number};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i >= 3) return refuse(tokens[i], "после диапазона ничего не должно быть");
        if (tokens[i].kind != shape[i]) return refuse(tokens[i], "диапазон пишется так: 1..100");
    }
    if (tokens.size() < 3) return refuse(tokens.empty() ? Token{} : tokens.back(), "диапазон пишется так: 1..100");
    const auto low = ToInt64(tokens[0].text), high = ToInt64(tokens[2].text);
    if (!low) return refuse(tokens[0], "слишком большое число");
    if (!high) return refuse(tokens[2], "слишком большое число");
    if (*low > *high) return refuse(tokens[0], "начало диапазона больше конца");
    return {NumberRange{*low, *high}, std::nullopt};
}

}  // namespace

std::string InputListError::Text() const {
    return "строка " + std::to_string(line) + ", позиция " + std::to_string(column) + ": " + message;
}

std::optional<NumberRange> ParseRange(std::string_view text) {
    return ReadRange(Tokens(text)).range;
}

InputList ParseInputList(std::string_view text) {
    const std::vector<Token> tokens = Tokens(text);
    bool range = false, parentheses = false;
    for (const Token& t : tokens) {
        range = range || t.kind == TokenKind::Range;
        parentheses = parentheses || t.kind == TokenKind::Open;
    }
    if (!range) return parentheses ? Parenthesised(tokens) : ByLine(tokens);
    const RangeRead read = ReadRange(tokens);
    if (read.error) {
        InputList refused;
        refused.error = read.error;
        return refused;
    }
    // Both ends fit 64 bits, so the size may not: compare without overflow.
    const NumberRange r = *read.range;
    if (r.high - kMaxListedRuns >= r.low)
        return Refused(tokens.front(), "в диапазоне больше " + ExamNumber(kMaxListedRuns) + " чисел");
    InputList list;
    for (std::int64_t v = r.low;; ++v) {
        list.runs.push_back({{std::to_string(v)}});
        if (v == r.high) break;
    }
    return list;
}

std::string ExamNumber(std::string_view ascii) {
    if (ascii.starts_with('-')) return "−" + std::string(ascii.substr(1));
    return std::string(ascii);
}

std::string ExamNumber(std::int64_t value) { return ExamNumber(std::to_string(value)); }

namespace {

std::string Parenthesised(const RunInput& run) {
    std::string text = "(";
    for (std::size_t i = 0; i < run.numbers.size(); ++i) text += (i ? ", " : "") + ExamNumber(run.numbers[i]);
    return text + ")";
}

}  // namespace

std::string ExamText(const RunInput& run) {
    return run.numbers.size() == 1 ? ExamNumber(run.numbers.front()) : Parenthesised(run);
}

// A list with pairs in it writes every run in parentheses, so that it reads back the same.
std::string ExamText(const std::vector<RunInput>& runs) {
    const bool pairs = std::any_of(runs.begin(), runs.end(), [](const RunInput& r) { return r.numbers.size() != 1; });
    std::string text;
    for (const RunInput& run : runs) text += (text.empty() ? "" : "; ") + (pairs ? Parenthesised(run) : ExamText(run));
    return text;
}

std::string StandardInput(const RunInput& run, InputLayout layout) {
    std::string input;
    for (std::size_t i = 0; i < run.numbers.size(); ++i) {
        if (i > 0) input += layout == InputLayout::OneLine ? ' ' : '\n';
        input += run.numbers[i];
    }
    return input + '\n';
}
