// The runner over Pascal-shaped trees. Steps follow the same rules as Pascal's (docs/steps.md); only what an
// operation gives, and what stops a run, depend on the semantics.
#include "machine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kumir {
namespace {

constexpr std::int64_t kMaxWidth = 1000;
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UWide;

struct Fault {
    Pos pos;
    std::string message;
};
struct OutOfSteps {};
enum class Flow : std::uint8_t { Next, Break, Continue, Exit };

bool Fits32(Wide v) { return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max(); }
bool Fits64(Wide v) { return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max(); }
std::int64_t Wrap64(Wide v) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<UWide>(v))); }
std::int64_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

std::string Text(Wide v) {
    if (v == 0) return "0";
    const bool negative = v < 0;
    UWide u = negative ? static_cast<UWide>(-(v + 1)) + 1 : static_cast<UWide>(v);
    std::string digits;
    while (u > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return (negative ? "−" : "") + digits;
}

bool StartsBlock(StmtKind kind) {
    switch (kind) {
    case StmtKind::If: case StmtKind::For: case StmtKind::While: case StmtKind::Repeat:
    case StmtKind::Compound: case StmtKind::Case: return true;
    default: return false;
    }
}

// How a language writes the operator of a division.
std::string DivWord(Language language, bool mod) {
    switch (language) {
    case Language::Pascal: return mod ? " mod " : " div ";
    case Language::Python: return mod ? " % " : " // ";
    case Language::Cpp: return mod ? " % " : " / ";
    case Language::Basic: return mod ? " MOD " : " \\ ";
    case Language::Kumir: return mod ? "mod" : "div";
    }
    return "";
}

std::string DivText(Language language, bool mod, Wide a, Wide b, Wide r) {
    if (language == Language::Kumir) return DivWord(language, mod) + "(" + Text(a) + ", " + Text(b) + ") = " + Text(r);
    return Text(a) + DivWord(language, mod) + Text(b) + " = " + Text(r);
}

// The quotient and remainder as a language computes them; nothing when it stops or cannot say.
struct Quotient {
    Wide value = 0;
    std::string fault;  // why the run stops here
};

Quotient Divide(const Semantics& s, bool mod, Wide a, Wide b) {
    Quotient q;
    if (s.division == Division::FloorPositive && b <= 0) {
        q.fault = std::string("Деление на не натуральное число: ") + (mod ? "mod(" : "div(") + Text(a) + ", " + Text(b) + ")";
        return q;
    }
    if (b == 0) {
        q.fault = s.language == Language::Cpp ? "в C++ деление на ноль: поведение программы не определено" : "деление на ноль";
        return q;
    }
    Wide d = a / b, m = a % b;
    if (s.division != Division::Truncate && m != 0 && ((m < 0) != (b < 0))) {
        d -= 1;
        m += b;
    }
    q.value = mod ? m : d;
    return q;
}

class Machine {
public:
    Machine(const Program& program, const std::vector<std::string>& listing, const MemoryLayout& layout,
            const std::vector<int>& initialBlock, const Semantics& target, const Semantics* reference,
            const RunOptions& options)
        : program_(program), s_(target), ref_(reference), limit_(options.stepLimit),
          cells_(static_cast<std::size_t>(layout.CellCount()), 0),
          known_(static_cast<std::size_t>(layout.CellCount()), false),
          input_(options.input), builder_(listing, WithWords(layout, target.words), initialBlock) {}

    ModelRun Run() {
        ModelRun model;
        RunResult& result = model.run;
        try {
            for (const auto& s : program_.body) {
                EnterTopLevel(*s);
                if (Execute(*s) == Flow::Exit) break;
            }
            Flush();
            builder_.EndRun();
        } catch (const Fault& f) {
            EndWithMessage(f.message);
            result.end = RunEnd::RuntimeError;
            result.error = {f.pos, f.message};
        } catch (const OutOfSteps&) {
            const std::string message = StepLimitMessage(limit_);
            EndWithMessage(message);
            result.end = RunEnd::StepLimit;
            result.error = {{step_.line, 1}, message};
        }
        result.output = std::move(output_);
        result.trace = builder_.Finish();
        model.notes = std::move(notes_);
        return model;
    }

private:
    static MemoryLayout WithWords(MemoryLayout layout, ValueWords words) {
        layout.SetWords(words);
        return layout;
    }

    void EnterTopLevel(const Stmt& s) {
        block_.clear();
        if (!StartsBlock(s.kind)) return;
        for (int l = s.pos.line; l <= s.lastLine; ++l) block_.push_back(l);
    }

    // --- steps ------------------------------------------------------------------------------------------------
    // A step is recorded when the next one begins, so that a statement marked sameStep can still add to it.
    void BeginStep(const Stmt& s) { BeginStep(s, s.sameStep); }
    void BeginStep(const Stmt& s, bool join) {
        if (pending_ && join) {
            pending_ = false;
            return;
        }
        Flush();
        step_.Clear();
        step_.line = s.stepLine;
        step_.block = block_;
        if (steps_ >= limit_) throw OutOfSteps{};
    }
    void EndStep() { pending_ = true; }
    void Flush() {
        if (!pending_) return;
        builder_.Add(step_);
        ++steps_;
        pending_ = false;
    }
    // A note is a sentence: its first word capitalised. It belongs to the step's line, or to the statement given.
    void AddNote(std::string text, int line = 0) {
        if (!ref_) return;
        if (line == 0) line = step_.line;
        if (text.starts_with("в ")) text.replace(0, std::string("в ").size(), "В ");
        for (const auto& n : notes_)
            if (n.line == line && n.text == text) return;
        notes_.push_back({steps_ + 1, line, std::move(text)});
    }
    void MarkRead(int cell) {
        for (const auto& m : step_.marks)
            if (m.cell == cell) return;
        step_.marks.push_back({cell, Mark::Read});
    }
    void Store(int cell, std::int64_t value, Type type) {
        cells_[static_cast<std::size_t>(cell)] = value;
        known_[static_cast<std::size_t>(cell)] = true;
        step_.writes.push_back({cell, type == Type::Boolean ? CellValue::Bool(value != 0) : CellValue::Int(value)});
        for (auto& m : step_.marks) {
            if (m.cell == cell) {
                m.mark = Mark::Written;
                return;
            }
        }
        step_.marks.push_back({cell, Mark::Written});
    }
    void Print(std::string_view text) {
        output_ += text;
        step_.printed += text;
    }
    // The failing step ends the run; its message goes with it, apart from what the program printed.
    void EndWithMessage(const std::string& message) {
        step_.fault = true;
        step_.writes.clear();
        step_.message = message;
        builder_.Add(step_);
    }

    // --- values -----------------------------------------------------------------------------------------------
    const Symbol& SymbolOf(const Expr& e) const { return program_.symbols[static_cast<std::size_t>(e.symbol)]; }

    bool Is64(Type t) const { return t == Type::Int64 && s_.has64Bits; }

    // The value a variable of the given type may hold after an assignment.
    std::int64_t Fit(Wide value, Type type, Pos pos) {
        if (type == Type::Boolean) return static_cast<std::int64_t>(value);
        const bool fits = Is64(type) ? Fits64(value) : Fits32(value);
        if (ref_ && ref_->overflow == Overflow::Pascal && type == Type::Integer && !Fits32(value) && s_.overflow == Overflow::Unbounded)
            AddNote("В Паскале " + Text(value) + " не помещается в integer и программа остановится с ошибкой, а " +
                 InLanguage(s_.language) + " числа не ограничены");
        if (fits) return static_cast<std::int64_t>(value);
        switch (s_.overflow) {
        case Overflow::Pascal: throw Fault{pos, "значение " + std::to_string(static_cast<std::int64_t>(value)) + " вне диапазона integer"};
        case Overflow::Error: throw Fault{pos, OverflowMessage(value)};
        case Overflow::Undefined: throw Fault{pos, OverflowMessage(value)};
        case Overflow::Unbounded:
            if (Fits64(value)) return static_cast<std::int64_t>(value);
            throw Fault{pos, "число " + Text(value) + " больше 64 бит: дальше модель не считает"};
        }
        return 0;
    }

    std::string OverflowMessage(Wide value) const {
        switch (s_.language) {
        case Language::Kumir: return "Целочисленное переполнение: " + Text(value) + " не помещается в цел";
        case Language::Basic: return "Переполнение: " + Text(value) + " не помещается в целое число Бейсика";
        case Language::Cpp: return "в C++ " + Text(value) + " не помещается в int: поведение программы не определено";
        default: return "переполнение: " + Text(value);
        }
    }

    // An arithmetic result of an expression of the given width.
    Wide Arith(Wide exact, Type type, Pos pos, std::string_view what) {
        if (ref_ && ref_->overflow == Overflow::Pascal && s_.overflow != Overflow::Pascal && !Fits64(exact))
            AddNote("В Паскале " + std::string(what) + " переполняет 64 бита и даёт другое число");
        switch (s_.overflow) {
        case Overflow::Pascal: return Wrap64(exact);
        case Overflow::Unbounded:
            if (!Fits64(exact)) throw Fault{pos, "число " + Text(exact) + " больше 64 бит: дальше модель не считает"};
            return exact;
        case Overflow::Error:
        case Overflow::Undefined:
            if (Is64(type) ? Fits64(exact) : Fits32(exact)) return exact;
            throw Fault{pos, OverflowMessage(exact)};
        }
        return exact;
    }

    // Whether C++ computes an expression in 64 bits (long long): an int64 variable or constant in it.
    bool Wide64(const Expr& e) const {
        if (e.constant) return e.type != Type::Boolean && !Fits32(e.value);
        switch (e.kind) {
        case ExprKind::Name:
        case ExprKind::Index: return SymbolOf(e).type == Type::Int64;
        case ExprKind::Number: return !Fits32(e.value);
        case ExprKind::Unary: return Wide64(*e.left);
        case ExprKind::Binary: return Wide64(*e.left) || Wide64(*e.right);
        case ExprKind::Call: return !e.args.empty() && Wide64(*e.args[0]);
        default: return false;
        }
    }
    // The width an operation computes in, for the languages that have widths.
    Type WidthOf(const Expr& e) const {
        if (s_.overflow == Overflow::Pascal) return e.type == Type::Integer ? Type::Integer : Type::Int64;
        return Wide64(e) ? Type::Int64 : Type::Integer;
    }

    std::int64_t CheckedIndex(const Expr& index, std::int32_t low, std::int32_t high, const Symbol& s, const char* which) {
        const std::int64_t i = Eval(index, true);
        if (i < low || i > high) {
            if (!s_.boundsChecked)
                throw Fault{index.pos, "в C++ индекс " + std::to_string(i) + " за пределами массива " + s.name +
                                           ": поведение программы не определено"};
            if (s_.language == Language::Kumir) throw Fault{index.pos, "Выход за границу таблицы " + s.name + ": индекс " + std::string(which) + std::to_string(i)};
            std::string bounds = "[" + std::to_string(s.low) + ".." + std::to_string(s.high);
            if (s.kind == SymbolKind::Grid) bounds += ", " + std::to_string(s.low2) + ".." + std::to_string(s.high2);
            throw Fault{index.pos, "индекс " + std::string(which) + std::to_string(i) + " вне границ массива " + s.name + bounds + "]"};
        }
        return i - low;
    }

    int CellOf(const Expr& e) {
        const Symbol& s = SymbolOf(e);
        if (e.kind == ExprKind::Name) return s.firstCell;
        if (s.kind == SymbolKind::Array) return s.firstCell + static_cast<int>(CheckedIndex(*e.right, s.low, s.high, s, ""));
        const std::int64_t row = CheckedIndex(*e.right, s.low, s.high, s, "строки ");
        const std::int64_t column = CheckedIndex(*e.args[0], s.low2, s.high2, s, "столбца ");
        return s.firstCell + static_cast<int>(row * (static_cast<std::int64_t>(s.high2) - s.low2 + 1) + column);
    }

    std::int64_t Load(const Expr& e, int cell) {
        if (!known_[static_cast<std::size_t>(cell)]) {
            const bool element = e.kind == ExprKind::Index;
            const Unassigned rule = element ? s_.elements : s_.scalars;
            const Unassigned refRule = ref_ ? (element ? ref_->elements : ref_->scalars) : rule;
            if (rule != refRule && rule == Unassigned::Zero)
                AddNote(std::string("Здесь читается ") + (element ? "элемент " : "величина ") + e.text +
                     ", которой ничего не присвоено: " + InLanguage(s_.language) + " это 0");
            if (rule == Unassigned::Error)
                throw Fault{e.pos, s_.language == Language::Python
                                       ? "NameError: имя " + e.text + " не определено"
                                       : element ? "Значение элемента таблицы не определено: " + e.text
                                                 : "Нет значения у величины " + e.text};
            if (rule == Unassigned::Undefined)
                throw Fault{e.pos, "в C++ у " + e.text + " нет начального значения: результат не определён"};
        }
        return cells_[static_cast<std::size_t>(cell)];
    }

    // A truth value as the language holds it: 1, or Basic's -1.
    std::int64_t Truth(bool b) const { return b ? (s_.basicTruth ? -1 : 1) : 0; }

    // Pascal folds constant expressions as Free Pascal does (even "x or true" without computing x); the other
    // languages compute them by their own rules, so only a constant's leaves are taken as they are: a literal or a
    // named constant, not a variable Free Pascal leaves uncomputed (a case over a truth with one arm for both).
    bool Leaf(const Expr& e) const {
        if (e.kind == ExprKind::Name) return e.symbol >= 0 && SymbolOf(e).kind == tree::SymbolKind::Constant;
        return e.kind == ExprKind::Number || e.kind == ExprKind::Boolean || e.kind == ExprKind::String;
    }

    std::int64_t Eval(const Expr& e, bool forIndex) {
        if (e.constant && (s_.language == Language::Pascal || Leaf(e))) return e.type == Type::Boolean ? Truth(e.value != 0) : e.value;
        switch (e.kind) {
        case ExprKind::Name:
        case ExprKind::Index: {
            const int cell = CellOf(e);
            if (!forIndex) MarkRead(cell);
            return Load(e, cell);
        }
        case ExprKind::Unary: {
            const std::int64_t v = Eval(*e.left, forIndex);
            if (e.op == Op::Neg) return static_cast<std::int64_t>(Arith(-static_cast<Wide>(v), WidthOf(e), e.pos, "−" + Text(v)));
            if (e.op == Op::Not) return e.type == Type::Boolean ? Truth(v == 0) : ~v;
            return v;
        }
        case ExprKind::Binary: return Binary(e, forIndex);
        case ExprKind::Call: return Call(e, forIndex);
        default: return e.value;
        }
    }

    std::int64_t Call(const Expr& e, bool forIndex) {
        const std::int64_t v = Eval(*e.args[0], forIndex);
        if (e.text == "odd") return Truth((v & 1) != 0);
        const Wide exact = e.text == "abs" ? (v < 0 ? -static_cast<Wide>(v) : static_cast<Wide>(v)) : static_cast<Wide>(v) * v;
        if (s_.overflow == Overflow::Pascal) {
            const std::int64_t r = Wrap64(exact);
            return e.type == Type::Integer ? Wrap32(r) : r;
        }
        return static_cast<std::int64_t>(Arith(exact, WidthOf(e), e.pos, e.text + "(" + Text(v) + ")"));
    }

    // Free Pascal folds x mod 1, x * 0, x and 0, x and false and x or true to a constant without computing x (unless
    // x calls a routine); a Pascal source's checker has marked these already, a translation's tree is looked at here.
    std::optional<std::int64_t> DroppedByPascal(const Expr& e) const {
        const auto is = [this](const Expr& x, std::int64_t v) { return Literal(x) == v; };
        const Expr& l = *e.left;
        const Expr& r = *e.right;
        if ((e.op == Op::Mod || e.op == Op::FloorMod) && is(r, 1)) return 0;
        if (l.type == Type::Boolean) {
            const bool isAnd = e.op == Op::And || e.op == Op::AndThen;
            const bool isOr = e.op == Op::Or || e.op == Op::OrElse;
            if (isAnd && ((is(r, 0) && !HasCall(l)) || (is(l, 0) && !HasCall(r)))) return 0;
            if (isOr && ((is(r, 1) && !HasCall(l)) || (is(l, 1) && !HasCall(r)))) return 1;
            return std::nullopt;
        }
        if (e.op != Op::Mul && e.op != Op::And) return std::nullopt;
        if ((is(r, 0) && !HasCall(l)) || (is(l, 0) && !HasCall(r))) return 0;
        return std::nullopt;
    }
    // The value of an expression of literals and named constants alone, which Free Pascal folds before the rest:
    // sums, products, comparisons and logic (nothing that can fail).
    std::optional<std::int64_t> Literal(const Expr& e) const {
        if (e.constant && (e.kind != ExprKind::Name || Leaf(e))) return e.value;
        if (e.kind == ExprKind::Name && e.symbol >= 0 && SymbolOf(e).kind == tree::SymbolKind::Constant) return SymbolOf(e).value;
        if (e.kind == ExprKind::Unary) {
            const auto v = Literal(*e.left);
            if (!v) return std::nullopt;
            if (e.op == Op::Neg) return *v == std::numeric_limits<std::int64_t>::min() ? std::nullopt : std::optional(-*v);
            if (e.op == Op::Plus) return v;
            if (e.op == Op::Not && e.type == Type::Boolean) return *v == 0 ? 1 : 0;
            return std::nullopt;
        }
        if (e.kind != ExprKind::Binary) return std::nullopt;
        const auto a = Literal(*e.left);
        const auto b = a ? Literal(*e.right) : std::nullopt;
        if (!a || !b) return std::nullopt;
        Wide exact = 0;
        switch (e.op) {
        case Op::Add: exact = static_cast<Wide>(*a) + *b; break;
        case Op::Sub: exact = static_cast<Wide>(*a) - *b; break;
        case Op::Mul: exact = static_cast<Wide>(*a) * *b; break;
        case Op::AndThen: case Op::OrElse:
            return e.op == Op::AndThen ? (*a != 0 && *b != 0) : (*a != 0 || *b != 0);
        case Op::And: case Op::Or:
            if (e.type == Type::Boolean) return e.op == Op::And ? (*a != 0 && *b != 0) : (*a != 0 || *b != 0);
            return CompareOrCombine(e.op, *a, *b);
        case Op::Eq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: return CompareOrCombine(e.op, *a, *b);
        default: return std::nullopt;
        }
        if (exact < std::numeric_limits<std::int64_t>::min() || exact > std::numeric_limits<std::int64_t>::max()) return std::nullopt;
        return static_cast<std::int64_t>(exact);
    }
    static bool HasCall(const Expr& e) {
        if (e.constant) return false;  // folded, as sqr(10)
        if (e.kind == ExprKind::Call && e.text != "abs") return true;
        if ((e.left && HasCall(*e.left)) || (e.right && HasCall(*e.right))) return true;
        return std::any_of(e.args.begin(), e.args.end(), [](const auto& a) { return HasCall(*a); });
    }

    std::int64_t Binary(const Expr& e, bool forIndex) {
        if (s_.language == Language::Pascal)
            if (const auto folded = DroppedByPascal(e)) return e.type == Type::Boolean ? Truth(*folded != 0) : *folded;
        const bool logical = e.op == Op::And || e.op == Op::Or || e.op == Op::AndThen || e.op == Op::OrElse;
        if (e.type == Type::Boolean && logical && !s_.basicTruth) {
            const bool l = Eval(*e.left, forIndex) != 0;
            const bool isAnd = e.op == Op::And || e.op == Op::AndThen;
            if (isAnd ? !l : l) return l;
            return Eval(*e.right, forIndex) != 0;
        }
        std::int64_t a = 0, b = 0;
        if (e.rightFirst && s_.overflow == Overflow::Pascal) {
            b = Eval(*e.right, forIndex);
            a = Eval(*e.left, forIndex);
        } else {
            a = Eval(*e.left, forIndex);
            b = Eval(*e.right, forIndex);
        }
        const Type width = WidthOf(e);
        switch (e.op) {
        case Op::Add: return static_cast<std::int64_t>(Arith(static_cast<Wide>(a) + b, width, e.pos, Text(a) + " + " + Text(b)));
        case Op::Sub: return static_cast<std::int64_t>(Arith(static_cast<Wide>(a) - b, width, e.pos, Text(a) + " − " + Text(b)));
        case Op::Mul: return static_cast<std::int64_t>(Arith(static_cast<Wide>(a) * b, width, e.pos, Text(a) + " * " + Text(b)));
        case Op::Div: case Op::Mod: case Op::FloorDiv: case Op::FloorMod: return DivideOp(e, a, b, width);
        case Op::AndThen: return a & b;
        case Op::OrElse: return a | b;
        case Op::And: case Op::Or: return CompareOrCombine(e.op, a, b).value_or(0);
        default: return Truth(CompareOrCombine(e.op, a, b).value_or(0) != 0);
        }
    }

    std::int64_t DivideOp(const Expr& e, std::int64_t a, std::int64_t b, Type width) {
        const bool mod = e.op == Op::Mod || e.op == Op::FloorMod;
        if (s_.overflow == Overflow::Pascal && b == -1 && a == std::numeric_limits<std::int64_t>::min() &&
            !(e.op == Op::Div && e.right->constant))
            throw Fault{e.pos, "переполнение при делении"};
        const Quotient q = Divide(s_, mod, a, b);
        if (ref_) {
            const Quotient r = Divide(*ref_, mod, a, b);
            if (q.fault.empty() && r.fault.empty() && q.value != r.value)
                AddNote(InLanguage(s_.language) + " " + DivText(s_.language, mod, a, b, q.value) + ", а " +
                     InLanguage(ref_->language) + " " +
                     DivText(ref_->language, mod, a, b, r.value));
        }
        if (!q.fault.empty()) throw Fault{e.pos, q.fault};
        return static_cast<std::int64_t>(Arith(q.value, width, e.pos, Text(a) + DivWord(s_.language, mod) + Text(b)));
    }

    // --- statements -------------------------------------------------------------------------------------------
    Flow Execute(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty:
        case StmtKind::Pass: return Flow::Next;
        case StmtKind::Assign: Assign(s); return Flow::Next;
        case StmtKind::Write: Write(s); return Flow::Next;
        case StmtKind::Read: Read(s); return Flow::Next;
        case StmtKind::Call: IncDec(s); return Flow::Next;
        case StmtKind::Compound: return List(s.list);
        case StmtKind::If:
            if (Test(s)) return Execute(*s.body);
            return s.elseBody ? Execute(*s.elseBody) : Flow::Next;
        case StmtKind::Case: return Case(s);
        case StmtKind::While:
            while (Test(s)) {
                const Flow f = Execute(*s.body);
                if (f == Flow::Break) break;
                if (f == Flow::Exit) return f;
            }
            return Flow::Next;
        case StmtKind::Repeat:
            do {
                const Flow f = List(s.list);
                if (f == Flow::Break) break;
                if (f == Flow::Exit) return f;
            } while (!Test(s));
            return Flow::Next;
        case StmtKind::For: return s.variable ? For(s) : Times(s);
        case StmtKind::Break: return Jump(s, Flow::Break);
        case StmtKind::Continue: return Jump(s, Flow::Continue);
        case StmtKind::Exit: return Jump(s, Flow::Exit);
        case StmtKind::ForEach: break;
        }
        throw std::logic_error("a statement the model does not run");
    }

    Flow List(const std::vector<std::unique_ptr<Stmt>>& list) {
        for (const auto& inner : list) {
            const Flow f = Execute(*inner);
            if (f != Flow::Next) return f;
        }
        return Flow::Next;
    }

    Flow Jump(const Stmt& s, Flow flow) {
        BeginStep(s);
        EndStep();
        return flow;
    }

    bool Test(const Stmt& s) {
        BeginStep(s);
        const bool result = Eval(*s.expr, false) != 0;
        EndStep();
        return result;
    }

    void Assign(const Stmt& s) {
        BeginStep(s);
        const Type type = s.target->type;
        int cell = -1;
        if (!s.valueFirst) cell = CellOf(*s.target);
        const std::int64_t value = Fit(Eval(*s.expr, false), type, s.target->pos);
        if (s.valueFirst) cell = CellOf(*s.target);
        Store(cell, value, type);
        EndStep();
    }

    void IncDec(const Stmt& s) {
        BeginStep(s);
        const Expr& target = *s.callArgs[0];
        auto amount = [&] { return s.callArgs.size() > 1 ? Eval(*s.callArgs[1], false) : 1; };
        const std::int64_t first = s.valueFirst ? amount() : 0;
        const int cell = CellOf(target);
        const std::int64_t by = s.valueFirst ? first : amount();
        MarkRead(cell);
        const std::int64_t old = Load(target, cell);
        const Wide exact = s.name == "inc" ? static_cast<Wide>(old) + by : static_cast<Wide>(old) - by;
        const Wide value = s_.overflow == Overflow::Pascal ? Wrap64(exact) : exact;
        Store(cell, Fit(value, target.type, target.pos), target.type);
        EndStep();
    }

    void Read(const Stmt& s) {
        BeginStep(s);
        const std::size_t from = at_;
        for (const auto& target : s.targets) {
            while (at_ < input_.size() && (input_[at_] == ' ' || input_[at_] == '\t' || input_[at_] == '\n' || input_[at_] == '\r')) ++at_;
            if (at_ >= input_.size()) {
                step_.input = input_.substr(from, at_ - from);
                if (!s_.zeroAtEnd) throw Fault{target->pos, "ввод закончился, а программа ждёт ещё число"};
                Store(CellOf(*target), 0, target->type);
                continue;
            }
            const std::size_t start = at_;
            while (at_ < input_.size() && input_[at_] != ' ' && input_[at_] != '\t' && input_[at_] != '\n' && input_[at_] != '\r') ++at_;
            const std::string word = input_.substr(start, at_ - start);
            step_.input = input_.substr(from, at_ - from);
            Wide value = 0;
            std::size_t k = word[0] == '-' || word[0] == '+' ? 1 : 0;
            bool good = k < word.size();
            for (; k < word.size() && good; ++k) {
                if (word[k] < '0' || word[k] > '9') good = false;
                else if (value < (Wide(1) << 70)) value = value * 10 + (word[k] - '0');
            }
            if (!good) throw Fault{target->pos, "во вводе «" + word + "» — не целое число"};
            if (word[0] == '-') value = -value;
            const int cell = CellOf(*target);
            Store(cell, Fit(value, target->type, target->pos), target->type);
        }
        const bool skip = s_.rest == ReadLine::Always || (s_.rest == ReadLine::AsWritten && s.newline) || (s.newline && s.targets.empty());
        if (skip) SkipLine();
        else if (s.newline && ref_ && ref_->rest != ReadLine::Never) NoteRestOfLine();
        step_.input = input_.substr(from, at_ - from);
        EndStep();
    }

    void SkipLine() {
        while (at_ < input_.size() && input_[at_] != '\n') ++at_;
        if (at_ < input_.size()) ++at_;
    }
    // A readln whose translation leaves the rest of its line for the next read.
    void NoteRestOfLine() {
        std::size_t end = at_;
        while (end < input_.size() && input_[end] != '\n') ++end;
        const std::string rest = input_.substr(at_, end - at_);
        const std::size_t from = rest.find_first_not_of(" \t\r");
        if (from != std::string::npos)
            AddNote(InLanguage(s_.language) + " после чтения не пропускается остаток строки, а " + InLanguage(ref_->language) +
                    " пропускается: следующее число берётся из «" + rest.substr(from) + "»");
    }

    Flow Case(const Stmt& s) {
        BeginStep(s);
        const std::int64_t v = Eval(*s.expr, false);
        EndStep();
        for (const auto& arm : s.arms) {
            for (const auto& label : arm.labels) {
                const std::int64_t low = Eval(*label.low, true);
                const std::int64_t high = label.high ? Eval(*label.high, true) : low;
                if (v >= low && v <= high) return Execute(*arm.body);
            }
        }
        return s.elseBody ? Execute(*s.elseBody) : Flow::Next;
    }

    void Write(const Stmt& s) {
        BeginStep(s);
        for (const auto& arg : s.args) {
            std::string text;
            if (arg.value->type == Type::String) {
                text = arg.value->text;
            } else if (arg.value->type == Type::Boolean && !s_.basicNumbers) {
                text = Eval(*arg.value, false) ? s_.trueText : s_.falseText;
            } else {
                std::int64_t v = Eval(*arg.value, false);
                if (arg.value->type == Type::Boolean) v = Truth(v != 0);
                text = std::to_string(v);
                if (s_.basicNumbers) text = (v < 0 ? "" : " ") + text + " ";
            }
            // a language without widths: its translation sets the value apart by a blank instead (Basic's PRINT
            // sets numbers apart by itself)
            if (arg.width && !s_.widths && !s_.basicNumbers) text += " ";
            if (arg.width && s_.widths) {
                const std::int64_t width = Eval(*arg.width, false);
                if (width > kMaxWidth)
                    throw Fault{arg.width->pos, "ширина " + std::to_string(width) + " больше " + std::to_string(kMaxWidth)};
                if (width > static_cast<std::int64_t>(text.size()))
                    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
            }
            Print(text);
        }
        if (s.newline) Print("\n");
        EndStep();
    }

    // As Pascal's: a step when the variable is set and after every pass. Past the bound, C++ and Basic leave the
    // variable one step further (and set it even when there is no pass).
    Flow For(const Stmt& s) {
        BeginStep(s, false);  // a loop that fills a list (sameStep) joins its passes to this first step
        const Type type = s.variable->type;
        const std::int64_t from = Fit(Eval(*s.from, false), type, s.from->pos);
        const std::int64_t to = Fit(Eval(*s.to, false), type, s.to->pos);
        std::int64_t by = s.step ? Eval(*s.step, false) : (s.downto ? -1 : 1);
        if (by == 0) by = 1;
        const int cell = CellOf(*s.variable);
        const bool pastBound = s_.loopEnd == LoopEnd::PastBound;
        if (by > 0 ? from > to : from < to) {
            if (pastBound) Store(cell, from, type);
            EndStep();
            return Flow::Next;
        }
        Store(cell, from, type);
        EndStep();
        for (std::int64_t value = from;;) {
            const Flow f = Execute(*s.body);
            if (f == Flow::Break) return Flow::Next;
            if (f == Flow::Exit) return f;
            BeginStep(s, s.sameStep || (s.lastPassJoins && LastPass(s, value, by, to)));
            const std::int64_t bound = s_.boundEachPass ? BoundAgain(s, to) : to;
            const Wide next = static_cast<Wide>(value) + by;
            if (by > 0 ? next > bound : next < bound) {
                if (pastBound) {
                    if (ref_ && ref_->loopEnd != LoopEnd::PastBound) LoopEndNote(s, value, next);
                    Store(cell, Fit(next, type, s.variable->pos), type);
                } else {
                    MarkRead(cell);
                }
                EndStep();
                return Flow::Next;
            }
            value = static_cast<std::int64_t>(next);
            Store(cell, value, type);
            EndStep();
        }
    }

    // Whether the pass just made was the last, looked at before the check's own step: the bound computed quietly
    // (no reads marked, no notes kept; the check itself computes it again and says what it finds).
    bool LastPass(const Stmt& s, std::int64_t value, std::int64_t by, std::int64_t to) {
        std::int64_t bound = to;
        if (s_.boundEachPass) {
            const std::size_t notes = notes_.size();
            try {
                bound = Eval(*s.to, true);
            } catch (const Fault&) {
                notes_.resize(notes);
                return false;  // the check's own step stops the run
            }
            notes_.resize(notes);
        }
        const Wide next = static_cast<Wide>(value) + by;
        return by > 0 ? next > bound : next < bound;
    }

    // The bound as C++ finds it after a pass, noted where it is no longer the one the loop started with.
    std::int64_t BoundAgain(const Stmt& s, std::int64_t first) {
        const std::int64_t bound = Fit(Eval(*s.to, false), s.variable->type, s.to->pos);
        if (bound != first && ref_ && !ref_->boundEachPass)
            AddNote(InLanguage(s_.language) + " граница цикла вычисляется заново после каждого шага и стала равна " + Text(bound) +
                    ", а " + InLanguage(ref_->language) + " она вычислена один раз и равна " + Text(first));
        return bound;
    }

    void LoopEndNote(const Stmt& s, std::int64_t last, Wide next) {
        // the loop's own line, also where its last check is part of the body's last step
        AddNote("После цикла " + InLanguage(s_.language) + " " + s.variable->text + " = " + Text(next) + ", а " +
                    InLanguage(ref_->language) + " " + s.variable->text + " = " + Text(last),
                s.stepLine);
    }

    // нц N раз: the count is found once; a step on the header when it is, and after every pass.
    Flow Times(const Stmt& s) {
        BeginStep(s);
        const std::int64_t count = Eval(*s.to, false);
        EndStep();
        for (std::int64_t pass = 1; pass <= count; ++pass) {
            const Flow f = Execute(*s.body);
            if (f == Flow::Break) return Flow::Next;
            if (f == Flow::Exit) return f;
            BeginStep(s);
            EndStep();
        }
        return Flow::Next;
    }

    const Program& program_;
    const Semantics& s_;
    const Semantics* ref_;
    const int limit_;
    std::vector<std::int64_t> cells_;
    std::vector<bool> known_;
    std::string input_;
    std::size_t at_ = 0;
    TraceBuilder builder_;
    StepRecord step_;
    std::vector<int> block_;
    std::string output_;
    std::vector<kumir::Note> notes_;
    int steps_ = 0;
    bool pending_ = false;
};

}  // namespace

Semantics SemanticsOf(Language language) {
    Semantics s;
    s.language = language;
    switch (language) {
    case Language::Pascal: s.zeroAtEnd = true; break;
    case Language::Python:
        s.overflow = Overflow::Unbounded;
        s.division = Division::Floor;
        s.scalars = Unassigned::Error;
        s.words = kPythonWords;
        s.widths = false;
        s.trueText = "True";
        s.falseText = "False";
        break;
    case Language::Kumir:
        s.overflow = Overflow::Error;
        s.division = Division::FloorPositive;
        s.scalars = s.elements = Unassigned::Error;
        s.has64Bits = false;
        s.widths = false;
        s.rest = ReadLine::Never;
        s.words = ValueWords{"да", "нет"};
        s.trueText = "да";
        s.falseText = "нет";
        break;
    case Language::Cpp:
        s.overflow = Overflow::Undefined;
        s.scalars = s.elements = Unassigned::Undefined;
        s.loopEnd = LoopEnd::PastBound;
        s.boundEachPass = true;
        s.rest = ReadLine::Never;
        s.boundsChecked = false;
        s.trueText = "1";
        s.falseText = "0";
        break;
    case Language::Basic:
        s.overflow = Overflow::Error;
        s.loopEnd = LoopEnd::PastBound;
        s.has64Bits = false;
        s.widths = false;
        s.basicNumbers = true;
        s.basicTruth = true;
        s.rest = ReadLine::Always;
        s.trueText = "-1";
        s.falseText = "0";
        break;
    }
    return s;
}

namespace {

bool IsElement(const std::unique_ptr<Expr>& e) { return e && e->kind == ExprKind::Index; }

bool WritesTable(const Stmt& s) {
    if (s.kind == StmtKind::Assign && IsElement(s.target)) return true;
    if (s.kind == StmtKind::Read && std::any_of(s.targets.begin(), s.targets.end(), IsElement)) return true;
    if (s.body && WritesTable(*s.body)) return true;
    if (s.elseBody && WritesTable(*s.elseBody)) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return WritesTable(*inner); });
}

}  // namespace

MemoryLayout PlaceSymbols(Program& p, ValueWords words, int maxCells, std::vector<Diagnostic>& errors) {
    MemoryLayout layout;
    layout.SetWords(words);
    long cells = 0;
    for (Symbol& s : p.symbols) {
        if (s.kind != SymbolKind::Scalar) continue;
        s.firstCell = layout.CellCount();
        layout.AddScalar(s.name);
        ++cells;
    }
    for (Symbol& s : p.symbols) {
        if (s.kind != SymbolKind::Array && s.kind != SymbolKind::Grid) continue;
        const long rows = static_cast<long>(s.high) - s.low + 1;
        const long columns = s.kind == SymbolKind::Grid ? static_cast<long>(s.high2) - s.low2 + 1 : 1;
        cells += rows * columns;
        if (cells > maxCells) {
            errors.push_back({s.pos, "все величины вместе занимают больше " + std::to_string(maxCells) + " ячеек"});
            return layout;
        }
        s.firstCell = layout.CellCount();
        if (s.kind == SymbolKind::Grid) layout.AddGrid(s.name, s.low, s.high, s.low2, s.high2);
        else layout.AddArray(s.name, s.low, s.high);
    }
    return layout;
}

std::vector<std::string> ListingLines(std::string_view source) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < source.size()) {
        std::size_t nl = source.find_first_of("\r\n", from);
        if (nl == std::string_view::npos) nl = source.size();
        lines.emplace_back(source.substr(from, nl - from));
        if (nl + 1 < source.size() && source[nl] == '\r' && source[nl + 1] == '\n') ++nl;
        from = nl + 1;
    }
    return lines;
}

std::vector<int> InitialBlock(const Program& p) {
    std::vector<int> lines;
    for (const Symbol& s : p.symbols)
        if (s.kind == SymbolKind::Array || s.kind == SymbolKind::Grid)
            for (int l = s.firstLine; l <= s.lastLine; ++l) lines.push_back(l);
    for (const auto& s : p.body)
        if (WritesTable(*s))
            for (int l = s->pos.line; l <= s->lastLine; ++l) lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::string InLanguage(Language language) {
    switch (language) {
    case Language::Pascal: return "в Паскале";
    case Language::Python: return "в Python";
    case Language::Cpp: return "в C++";
    case Language::Kumir: return "в КуМире";
    case Language::Basic: return "в Бейсике";
    }
    return "";
}

ModelRun RunModel(const Program& program, const std::vector<std::string>& listing, const MemoryLayout& layout,
                  const std::vector<int>& initialBlock, const Semantics& target, const Semantics* reference,
                  const RunOptions& options) {
    return Machine(program, listing, layout, initialBlock, target, reference, options).Run();
}

}  // namespace kumir
