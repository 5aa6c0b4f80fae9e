// Wrapping a fragment: the lexer finds the names, the declarations give arrays their bounds, and the compiled
// program's lines are shifted back onto the fragment's.
#include "fragment.h"

#include "lexer.h"
#include "parser.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pascal {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

std::string TypeWord(Type t) { return t == Type::Int64 ? "int64" : t == Type::Boolean ? "boolean" : "integer"; }

// Cyrillic capitals and small letters drawn like Latin ones, as a task's text may spell an array's name.
constexpr std::array<std::pair<std::string_view, char>, 19> kLookAlikes = {{
    {"А", 'A'}, {"В", 'B'}, {"Е", 'E'}, {"К", 'K'}, {"М", 'M'}, {"Н", 'H'}, {"О", 'O'}, {"Р", 'P'}, {"С", 'C'},
    {"Т", 'T'}, {"Х", 'X'}, {"У", 'Y'}, {"а", 'a'}, {"е", 'e'}, {"о", 'o'}, {"р", 'p'}, {"с", 'c'}, {"у", 'y'},
    {"х", 'x'},
}};

// The text with look-alike letters made Latin, "…" made "..", and the minus sign "−" made "-".
std::string Latinized(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [cyrillic, latin] : kLookAlikes) {
            if (text.substr(i, cyrillic.size()) == cyrillic) {
                out += latin;
                i += cyrillic.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        if (text.substr(i, 3) == "…") {
            out += "..";
            i += 3;
        } else if (text.substr(i, 3) == "−") {
            out += '-';
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A declaration's tokens: Name [ a .. b (, c .. d)? ] (of type)?, Name : type, or Name = number.
class DeclarationReader {
public:
    explicit DeclarationReader(std::vector<Token> tokens) : toks_(std::move(tokens)) {}

    std::optional<Declaration> Read() {
        Declaration d;
        if (!At(Tok::Name)) return std::nullopt;
        d.name = toks_[at_++].spelling;
        if (Accept(Tok::Equal)) {
            auto v = Integer();
            if (!v) return std::nullopt;
            d.kind = Declaration::Kind::Constant;
            d.value = *v;
        } else if (Accept(Tok::Colon)) {
            auto t = TypeName();
            if (!t) return std::nullopt;
            d.type = *t;
        } else if (Accept(Tok::LBracket)) {
            if (!Range(d.low, d.high)) return std::nullopt;
            d.kind = Declaration::Kind::Array;
            if (Accept(Tok::Comma)) {
                if (!Range(d.low2, d.high2)) return std::nullopt;
                d.kind = Declaration::Kind::Grid;
            }
            if (!Accept(Tok::RBracket)) return std::nullopt;
            if (Accept(Tok::Of)) {
                auto t = TypeName();
                if (!t) return std::nullopt;
                d.type = *t;
            }
        } else {
            return std::nullopt;
        }
        return At(Tok::End) ? std::optional(d) : std::nullopt;
    }

private:
    bool At(Tok kind) const { return toks_[std::min(at_, toks_.size() - 1)].kind == kind; }
    bool Accept(Tok kind) {
        if (!At(kind)) return false;
        ++at_;
        return true;
    }
    std::optional<std::int64_t> Integer() {
        const bool negative = Accept(Tok::Minus);
        if (!At(Tok::Number)) return std::nullopt;
        const std::int64_t v = toks_[at_++].value;
        return negative ? -v : v;
    }
    bool Range(std::int32_t& low, std::int32_t& high) {
        const auto a = Integer();
        if (!a || !Accept(Tok::DotDot)) return false;
        const auto b = Integer();
        if (!b || *a > *b || *a < INT32_MIN || *b > INT32_MAX) return false;
        low = static_cast<std::int32_t>(*a);
        high = static_cast<std::int32_t>(*b);
        return true;
    }
    std::optional<Type> TypeName() {
        if (!At(Tok::Name)) return std::nullopt;
        const std::string& t = toks_[at_++].text;
        if (t == "integer" || t == "longint") return Type::Integer;
        if (t == "int64") return Type::Int64;
        if (t == "boolean") return Type::Boolean;
        return std::nullopt;
    }

    std::vector<Token> toks_;
    std::size_t at_ = 0;
};

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// How the fragment uses a name: with an index (one or two) or without.
struct Use {
    std::string spelling;
    Pos pos;
    bool indexed = false;
    bool twoIndexes = false;
};

// After "[" at index: whether the element has a second index (a comma at the bracket's own level, or "][").
bool HasSecondIndex(const std::vector<Token>& toks, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < toks.size(); ++i) {
        const Tok k = toks[i].kind;
        if (k == Tok::LBracket || k == Tok::LParen) ++depth;
        if (k == Tok::RBracket || k == Tok::RParen) {
            if (--depth == 0) return k == Tok::RBracket && i + 1 < toks.size() && toks[i + 1].kind == Tok::LBracket;
        }
        if (k == Tok::Comma && depth == 1) return true;
        if (k == Tok::End) break;
    }
    return false;
}

std::vector<Use> NamesUsed(std::string_view fragment) {
    std::vector<Diagnostic> ignored;  // lexical errors are the compiler's to report
    const std::vector<Token> toks = Tokenize(fragment, ignored);
    std::vector<Use> uses;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.kind != Tok::Name || IsBuiltinWord(t.text) || !UnsupportedWord(t.text).empty()) continue;
        const bool indexed = i + 1 < toks.size() && toks[i + 1].kind == Tok::LBracket;
        auto found = std::find_if(uses.begin(), uses.end(), [&](const Use& u) { return Lower(u.spelling) == t.text; });
        if (found == uses.end()) {
            uses.push_back({t.spelling, t.pos, false, false});
            found = uses.end() - 1;
        }
        if (indexed && !found->indexed) {
            found->indexed = true;
            found->pos = t.pos;
        }
        if (indexed && HasSecondIndex(toks, i + 1)) found->twoIndexes = true;
    }
    return uses;
}

const Declaration* Find(const std::vector<Declaration>& declarations, const std::string& name) {
    const std::string key = Lower(name);
    for (const Declaration& d : declarations)
        if (Lower(d.name) == key) return &d;
    return nullptr;
}

std::string Example(const Use& use) { return use.spelling + (use.twoIndexes ? "[1..10, 1..10]" : "[1..10]"); }

int CountLines(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void ShiftLines(Expr& e, int by) {
    e.pos.line -= by;
    if (e.left) ShiftLines(*e.left, by);
    if (e.right) ShiftLines(*e.right, by);
    for (auto& a : e.args) ShiftLines(*a, by);
}

void ShiftLines(Stmt& s, int by) {
    s.pos.line -= by;
    s.lastLine -= by;
    s.stepLine -= by;
    for (Expr* e : {s.target.get(), s.expr.get(), s.variable.get(), s.from.get(), s.to.get(), s.step.get()})
        if (e) ShiftLines(*e, by);
    for (auto& arg : s.args) {
        ShiftLines(*arg.value, by);
        if (arg.width) ShiftLines(*arg.width, by);
    }
    for (auto* list : {&s.targets, &s.values, &s.callArgs})
        for (auto& e : *list) ShiftLines(*e, by);
    for (auto& arm : s.arms) {
        for (auto& label : arm.labels) {
            ShiftLines(*label.low, by);
            if (label.high) ShiftLines(*label.high, by);
        }
        ShiftLines(*arm.body, by);
    }
    for (auto& inner : s.list) ShiftLines(*inner, by);
    if (s.body) ShiftLines(*s.body, by);
    if (s.elseBody) ShiftLines(*s.elseBody, by);
}

}  // namespace

std::string Declaration::Pascal() const {
    switch (kind) {
    case Kind::Constant: return name + " = " + std::to_string(value);
    case Kind::Scalar: return name + ": " + TypeWord(type);
    case Kind::Array:
        return name + ": array[" + std::to_string(low) + ".." + std::to_string(high) + "] of " + TypeWord(type);
    case Kind::Grid:
        return name + ": array[" + std::to_string(low) + ".." + std::to_string(high) + ", " + std::to_string(low2) + ".." +
               std::to_string(high2) + "] of " + TypeWord(type);
    }
    return name;
}

std::optional<Declaration> ParseDeclaration(std::string_view text) {
    std::vector<Diagnostic> errors;
    std::vector<Token> tokens = Tokenize(Latinized(text), errors);
    if (!errors.empty()) return std::nullopt;
    return DeclarationReader(std::move(tokens)).Read();
}

std::vector<Declaration> ArraysInTaskText(std::string_view text) {
    const std::string latin = Latinized(text);
    std::vector<Declaration> found;
    for (std::size_t open = latin.find('['); open != std::string::npos; open = latin.find('[', open + 1)) {
        std::size_t start = open;
        while (start > 0 && IsIdentifierChar(latin[start - 1])) --start;
        if (start == open || (latin[start] >= '0' && latin[start] <= '9')) continue;
        const std::size_t close = latin.find(']', open);
        if (close == std::string::npos) break;
        auto d = ParseDeclaration(std::string_view(latin).substr(start, close - start + 1));
        if (!d || Find(found, d->name)) continue;
        found.push_back(std::move(*d));
    }
    return found;
}

bool IsFragment(std::string_view source) {
    std::vector<Diagnostic> ignored;
    const std::vector<Token> toks = Tokenize(source, ignored);
    if (toks.empty()) return false;
    if (toks.front().kind == Tok::Program) return false;
    const std::size_t n = toks.size();  // the last token is End
    return !(n >= 3 && toks[n - 2].kind == Tok::Dot && toks[n - 3].kind == Tok::EndKw);
}

std::vector<FragmentName> NamesInFragment(std::string_view fragment) {
    std::vector<FragmentName> names;
    for (const Use& use : NamesUsed(fragment))
        names.push_back({use.spelling, use.indexed ? (use.twoIndexes ? 2 : 1) : 0, use.pos});
    return names;
}

WrappedFragment WrapFragment(std::string_view fragment, const std::vector<Declaration>& declarations) {
    WrappedFragment w;
    for (const Use& use : NamesUsed(fragment)) {
        const Declaration* d = Find(declarations, use.spelling);
        const bool array = d && (d->kind == Declaration::Kind::Array || d->kind == Declaration::Kind::Grid);
        if (use.indexed && !array) {
            w.errors.push_back({use.pos, "не известны границы массива «" + use.spelling + "»: укажите их, например " + Example(use)});
            continue;
        }
        if (use.indexed && use.twoIndexes != (d->kind == Declaration::Kind::Grid)) {
            w.errors.push_back({use.pos, "массив «" + use.spelling + "» объявлен " +
                                             (use.twoIndexes ? "одномерным, а во фрагменте у него два индекса"
                                                             : "двумерным, а во фрагменте у него один индекс")});
            continue;
        }
        Declaration taken = d ? *d : Declaration{};
        if (!d) taken.name = use.spelling;
        w.declared.push_back(std::move(taken));
    }
    // Constants first, then the variables: scalars of one type on one line, then the arrays, in order of first use.
    std::string text = "program fragment;\n";
    auto is = [](Declaration::Kind kind) { return [kind](const Declaration& d) { return d.kind == kind; }; };
    if (std::any_of(w.declared.begin(), w.declared.end(), is(Declaration::Kind::Constant))) text += "const\n";
    for (const Declaration& d : w.declared)
        if (d.kind == Declaration::Kind::Constant) text += "  " + d.Pascal() + ";\n";
    if (std::any_of(w.declared.begin(), w.declared.end(), [](const Declaration& d) { return d.kind != Declaration::Kind::Constant; }))
        text += "var\n";
    for (Type type : {Type::Integer, Type::Int64, Type::Boolean}) {
        std::string names;
        for (const Declaration& d : w.declared)
            if (d.kind == Declaration::Kind::Scalar && d.type == type) names += (names.empty() ? "" : ", ") + d.name;
        if (!names.empty()) text += "  " + names + ": " + TypeWord(type) + ";\n";
    }
    for (const Declaration& d : w.declared)
        if (d.kind == Declaration::Kind::Array || d.kind == Declaration::Kind::Grid) text += "  " + d.Pascal() + ";\n";
    text += "begin\n";
    w.firstLine = CountLines(text) + 1;
    std::string body(fragment.starts_with("\xEF\xBB\xBF") ? fragment.substr(3) : fragment);
    if (!body.empty() && body.back() != '\n') body += '\n';
    w.fragmentLines = CountLines(body);
    w.program = text + body + "end.\n";
    return w;
}

Compilation CompileFragment(const WrappedFragment& wrapped) {
    Compilation c = Compile(wrapped.program);
    const int shift = wrapped.firstLine - 1;
    for (Diagnostic& d : c.errors) {
        const int line = wrapped.FragmentLine(d.pos.line);
        d.pos = line > 0 ? Pos{line, d.pos.column} : Pos{std::min(std::max(1, d.pos.line - shift), wrapped.fragmentLines), 1};
    }
    const auto from = c.listing.begin() + std::min<std::ptrdiff_t>(shift, static_cast<std::ptrdiff_t>(c.listing.size()));
    c.listing = std::vector<std::string>(from, from + std::min<std::ptrdiff_t>(wrapped.fragmentLines, c.listing.end() - from));
    if (!c.Ok()) return c;
    for (auto& s : c.program->body) ShiftLines(*s, shift);
    std::vector<int> block;
    for (int line : c.initialBlock)
        if (wrapped.FragmentLine(line) > 0) block.push_back(wrapped.FragmentLine(line));
    c.initialBlock = block;
    return c;
}

}  // namespace pascal
