// The writer every language shares.
#include "emitter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <utility>

namespace translate {

Emitter::Emitter(const Program& program, Language language, Translation& out)
    : program_(program), language_(language), out_(out) {
    out_.language = language;
}

void Emitter::Run() {
    NameVariables();
    Header();
    Statements(program_.body);
    Footer();
    int last = program_.endLine;
    for (int l : out_.sourceOf) last = std::max(last, l);
    for (const auto& [source, line] : also_) last = std::max(last, source);
    out_.linesOf.resize(static_cast<std::size_t>(last) + 1);
    for (std::size_t line = 1; line < out_.sourceOf.size(); ++line)
        if (out_.sourceOf[line] > 0) out_.linesOf[static_cast<std::size_t>(out_.sourceOf[line])].push_back(static_cast<int>(line));
    for (const auto& [source, line] : also_) out_.linesOf[static_cast<std::size_t>(source)].push_back(line);
}

void Emitter::Line(const std::string& text, int sourceLine) {
    if (out_.sourceOf.empty()) out_.sourceOf.push_back(0);
    out_.lines.push_back(text.empty() ? text : std::string(static_cast<std::size_t>(depth_ * IndentWidth()), ' ') + text);
    out_.sourceOf.push_back(sourceLine);
}

void Emitter::Emit(const Stmt& s) {
    const int first = static_cast<int>(out_.lines.size()) + 1;
    Statement(s);
    const int last = static_cast<int>(out_.lines.size());
    if (last >= first) out_.ranges.push_back({s.pos.line, s.lastLine, first, last});
}

void Emitter::Statements(const std::vector<std::unique_ptr<Stmt>>& list) {
    for (const auto& s : list) Emit(*s);
}

std::vector<const Stmt*> Emitter::BodyOf(const Stmt* body) const {
    std::vector<const Stmt*> list;
    if (!body) return list;
    if (body->kind != StmtKind::Compound) {
        if (body->kind != StmtKind::Empty) list.push_back(body);
        return list;
    }
    for (const auto& s : body->list)
        if (s->kind != StmtKind::Empty) list.push_back(s.get());
    return list;
}

void Emitter::Body(const Stmt* body) {
    In();
    for (const Stmt* s : BodyOf(body)) Emit(*s);
    Out();
}

// --- names --------------------------------------------------------------------------------------------------

std::string Transliterate(const std::string& name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 33> kLetters{{
        {"а", "a"}, {"б", "b"}, {"в", "v"}, {"г", "g"}, {"д", "d"}, {"е", "e"}, {"ё", "e"}, {"ж", "zh"},
        {"з", "z"}, {"и", "i"}, {"й", "y"}, {"к", "k"}, {"л", "l"}, {"м", "m"}, {"н", "n"}, {"о", "o"},
        {"п", "p"}, {"р", "r"}, {"с", "s"}, {"т", "t"}, {"у", "u"}, {"ф", "f"}, {"х", "h"}, {"ц", "c"},
        {"ч", "ch"}, {"ш", "sh"}, {"щ", "sch"}, {"ъ", ""}, {"ы", "y"}, {"ь", ""}, {"э", "e"}, {"ю", "yu"},
        {"я", "ya"},
    }};
    static const std::array<std::pair<std::string_view, std::string_view>, 33> kCapitals{{
        {"А", "A"}, {"Б", "B"}, {"В", "V"}, {"Г", "G"}, {"Д", "D"}, {"Е", "E"}, {"Ё", "E"}, {"Ж", "Zh"},
        {"З", "Z"}, {"И", "I"}, {"Й", "Y"}, {"К", "K"}, {"Л", "L"}, {"М", "M"}, {"Н", "N"}, {"О", "O"},
        {"П", "P"}, {"Р", "R"}, {"С", "S"}, {"Т", "T"}, {"У", "U"}, {"Ф", "F"}, {"Х", "H"}, {"Ц", "C"},
        {"Ч", "Ch"}, {"Ш", "Sh"}, {"Щ", "Sch"}, {"Ъ", ""}, {"Ы", "Y"}, {"Ь", ""}, {"Э", "E"}, {"Ю", "Yu"},
        {"Я", "Ya"},
    }};
    std::string latin;
    for (std::size_t i = 0; i < name.size();) {
        bool found = false;
        for (const auto* table : {&kLetters, &kCapitals}) {
            for (const auto& [from, to] : *table) {
                if (name.compare(i, from.size(), from) == 0) {
                    latin += to;
                    i += from.size();
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) latin += name[i++];
    }
    if (latin.empty() || std::isdigit(static_cast<unsigned char>(latin[0]))) latin = "v" + latin;
    return latin;
}

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string Emitter::FreshName(const std::string& wanted) {
    const std::set<std::string> reserved = Reserved();
    for (int n = 0;; ++n) {
        const std::string candidate = Spell(n == 0 ? wanted : wanted + std::to_string(n));
        const std::string key = IgnoresCase() ? Lower(candidate) : candidate;
        if (reserved.count(key) || taken_.count(key)) continue;
        taken_.insert(key);
        return candidate;
    }
}

void Emitter::NameVariables() {
    for (const Symbol& s : program_.symbols) {
        const std::string base = language_ == Language::Kumir ? s.name : Transliterate(s.name);
        names_.push_back(FreshName(base));
        out_.names[s.name] = names_.back();
    }
}

// --- expressions --------------------------------------------------------------------------------------------

bool IsSimple(const Expr& e) {
    return e.kind == ExprKind::Name || e.kind == ExprKind::Number ||
           (e.kind == ExprKind::Index && IsSimple(*e.right) && (e.args.empty() || IsSimple(*e.args[0])));
}

namespace {
bool IsComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }
}  // namespace

std::string Emitter::Text(const Expr& e, int context, bool right) const {
    auto wrap = [&](std::string s, int precedence) {
        return precedence < context || (right && precedence == context) ? "(" + s + ")" : s;
    };
    switch (e.kind) {
    case ExprKind::Number: {
        const std::string s = e.text.empty() ? std::to_string(e.value) : e.text;
        return e.value < 0 && context > 0 ? "(" + s + ")" : s;
    }
    case ExprKind::Boolean: return BooleanText(e.value != 0);
    case ExprKind::String: return StringText(e.text);
    case ExprKind::Name: return e.symbol >= 0 ? NameOf(e.symbol) : e.text;
    case ExprKind::Index: return Element(e);
    case ExprKind::Unary: {
        if (e.op == Op::Plus) return Text(*e.left, context, right);
        const Operator o = UnaryOperator(e.op, e);
        const std::string s = o.text + Text(*e.left, o.precedence);
        if (e.op == Op::Neg && context > 0) return "(" + s + ")";
        return wrap(s, o.precedence);
    }
    case ExprKind::Binary: {
        if (std::string call = CallText(e); !call.empty()) return call;
        const Operator o = BinaryOperator(e.op, e);
        const int p = IsComparison(e.op) ? ComparisonPrecedence() : o.precedence;
        const int leftContext = IsComparison(e.op) ? p + 1 : p;
        return wrap(Text(*e.left, leftContext) + " " + o.text + " " + Text(*e.right, p, true), p);
    }
    case ExprKind::Call: return wrap(CallText(e), CallPrecedence(e));
    default: return "?";
    }
}

int Emitter::CallPrecedence(const Expr& e) const {
    constexpr int kAtom = 100;
    if (e.kind != ExprKind::Call) return kAtom;
    if (e.text == "sqr") return BinaryOperator(Op::Mul, e).precedence;
    if (e.text == "odd") return BinaryOperator(Op::Ne, e).precedence;
    return kAtom;
}

std::string Emitter::Shifted(const Expr& index, std::int32_t offset) const {
    if (offset == 0) return Text(index);
    if (index.kind == ExprKind::Number) return std::to_string(index.value + offset);
    const Operator plus = BinaryOperator(Op::Add, index);
    return Text(index, plus.precedence) + (offset > 0 ? " + " : " - ") + std::to_string(offset > 0 ? offset : -static_cast<std::int64_t>(offset));
}

bool Emitter::ContinueIsLast(const Stmt& s) const {
    if (s.kind != StmtKind::If || s.elseBody) return false;
    const auto body = BodyOf(s.body.get());
    return !body.empty() && body.back()->kind == StmtKind::Continue;
}

void Emitter::SeriesWithoutContinue(const std::vector<const Stmt*>& list, bool inLoop, const BranchWords& words) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Stmt& s = *list[i];
        if (!inLoop || !ContinueIsLast(s)) {
            Emit(s);
            continue;
        }
        auto before = BodyOf(s.body.get());
        before.pop_back();
        std::vector<const Stmt*> rest(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end());
        const std::string test = before.empty() ? words.notWord + " " + Text(*s.expr, 3) : Text(*s.expr);
        Line(words.ifWord + " " + test + " " + words.thenWord, s.stepLine);
        AlsoShows(BodyOf(s.body.get()).back()->stepLine);
        In();
        SeriesWithoutContinue(before.empty() ? rest : before, inLoop, words);
        Out();
        if (!before.empty()) {
            Line(words.elseWord);
            In();
            SeriesWithoutContinue(rest, inLoop, words);
            Out();
        }
        Line(words.endWord);
        return;
    }
}

// --- the translation ----------------------------------------------------------------------------------------

std::string Translation::Text() const {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

int Translation::LineFor(int sourceLine) const {
    if (sourceLine <= 0 || static_cast<std::size_t>(sourceLine) >= linesOf.size()) return 0;
    const auto& lines = linesOf[static_cast<std::size_t>(sourceLine)];
    return lines.empty() ? 0 : lines.front();
}

// The statements with a lit line, without the statements inside them that have none: a block with a gap (a branch
// not taken) keeps that gap in every language.
std::vector<int> Translation::BlockFor(const std::vector<int>& sourceLines) const {
    if (sourceLines.empty()) return {};
    const std::set<int> lit(sourceLines.begin(), sourceLines.end());
    const int first = *lit.begin(), last = *lit.rbegin();
    std::set<int> block, dark;
    for (const Range& r : ranges) {
        if (r.sourceFirst < first || r.sourceLast > last) continue;
        const auto firstLit = lit.lower_bound(r.sourceFirst);
        std::set<int>& into = firstLit != lit.end() && *firstLit <= r.sourceLast ? block : dark;
        for (int l = r.first; l <= r.last; ++l) into.insert(l);
    }
    std::vector<int> lines;
    std::set_difference(block.begin(), block.end(), dark.begin(), dark.end(), std::back_inserter(lines));
    return lines;
}

std::string Translation::CellName(const MemoryLayout& layout, int cell) const {
    const Variable& v = layout.VariableOf(cell);
    const auto found = names.find(v.name);
    const std::string name = found == names.end() ? v.name : found->second;
    if (!v.IsArray()) return name;
    // Python's lists and C++'s arrays start at 0: a row from a negative bound is shifted, as the writers shift it
    const auto shift = [&](std::int32_t index, std::int32_t low) {
        const bool zeroBased = language == Language::Python || language == Language::Cpp;
        return std::to_string(zeroBased && low < 0 && v.shape != Shape::List ? index - low : index);
    };
    const std::int32_t row = layout.IndexOf(cell);
    if (v.shape == Shape::Grid) {
        const std::int32_t column = layout.ColumnOf(cell);
        if (language == Language::Cpp) return name + "[" + shift(row, v.low) + "][" + shift(column, v.low2) + "]";
        if (language == Language::Python) return name + "[" + std::to_string((row - v.low) * v.Columns() + (column - v.low2)) + "]";
        // as the layout writes a grid's cell: no blank after the comma
        if (language == Language::Basic) return name + "(" + std::to_string(row) + "," + std::to_string(column) + ")";
        return name + "[" + std::to_string(row) + "," + std::to_string(column) + "]";
    }
    if (language == Language::Basic) return name + "(" + std::to_string(row) + ")";
    return name + "[" + shift(row, v.low) + "]";
}

}  // namespace translate
